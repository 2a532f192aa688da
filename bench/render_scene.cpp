// The renderer's own CPU cost for a race-sized scene: 60 road segments, 40 cars of
// 13 parts, 200 props and 300 live particles, seen by the race camera with the curved
// world on. Each iteration moves the cars and draws one frame through the recording GL
// table (every GL call is a counted no-op), so the time is our culling, batching and
// submission alone, without a GPU or a software rasteriser.
//   draw_calls: GL draw calls in the frame; visible / culled: renderers.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "content/CarAssembly.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRecorder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "content/PickupMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "content/RoadMeshes.h"
#include "content/SceneryMeshes.h"
#include "engine/render/Shader.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;
using namespace content;

namespace {

// Segments sit 50 apart, so the 60 of them run from z 0 to 2950, well past the camera's far plane
// of 1000. The road therefore gives the culling work to do as well as the drawing.
constexpr float kSegment = 50.0f, kLane = 3.5f;

// Makes an unparented object holding one mesh. The layer matters beyond grouping: it selects which
// of the camera's layerCullDistances applies to the object, so moving a prop to another layer
// changes the visible and culled counts.
MeshRenderer* Place(const MeshPtr& mesh, MeshRenderer::SlotMaterials slots, const Vector3& at, int layer) {
    GameObject* o = GameObject::Create("prop");
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    return MeshRenderer::AddTo(o, mesh, slots);
}

// Fills the engine's global state from its constructor, so an Engine must already be alive when
// one is made. It keeps only plain pointers to the car transforms for the frame loop to move; the
// scene objects are not its to delete.
struct RaceScene {
    std::vector<Transform*> cars;

    RaceScene() {
        RenderSettings::skybox = Material::CreateSky("sky", Color(0.2f, 0.4f, 0.9f), Color(0.7f, 0.8f, 0.9f), Color::gray);
        RenderSettings::fog = true;
        Shader::SetGlobalVector("_Curvature", Vector4(0.00008f, -0.00004f, 0, 0));
        Shader::SetGlobalFloat("_Distance", 40.0f);
        Shader::SetGlobalInt("_UseCurved", 1);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition(Vector3(-kLane, 3, -8));
        cam->transform()->LookAt(Vector3(-kLane, 1, 20));
        auto* c = cam->AddComponent<Camera>();
        c->farClipPlane = 1000;
        // Trees and barriers are on layer 7 and buildings on layer 8. As those props reach out to
        // z 796, limits of 50 and 150 leave most of them to be rejected by distance rather than
        // drawn.
        c->layerCullDistances[7] = 50;
        c->layerCullDistances[8] = c->layerCullDistances[9] = 150;
        GameObject::Create("sun")->AddComponent<Light>();
        // The lamps line the road from z 0 to 210, 30 apart, so they light the near part of the
        // scene and not its far end.
        for (int i = 0; i < 8; ++i) {
            auto* l = GameObject::Create("lamp")->AddComponent<Light>();
            l->type = LightType::Point;
            l->transform()->SetPosition(Vector3(4, 6, 30.0f * i));
        }

        RoadSettings rs;
        // Meshes and materials are made once, outside the loops, and reused for every placement.
        // Creating them per object would leave the batcher nothing to merge and change what is
        // measured.
        MeshPtr road = RoadMeshes::RoadSegment(rs), barrier = RoadMeshes::Barrier();
        auto asphalt = Material::Create("asphalt"), marks = Material::Create("marks"), grass = Material::Create("grass");
        auto metal = Material::Create("metal");
        for (int i = 0; i < 60; ++i)
            Place(road, {{"asphalt", asphalt}, {"marks", marks}, {"shoulder", grass}}, Vector3(0, 0, i * kSegment), 0);

        CarShape shape;
        CarMeshSet meshes = CarMeshes::Build(shape);
        std::vector<CarLook> looks;
        // Only the paint differs between the six looks, going from (0, 0.3, 0.9) to (0.75, 0.3,
        // 0.4). The 40 cars cycle through them, so cars 0, 6 and 12 share the same paint material.
        for (int i = 0; i < 6; ++i) looks.push_back(CarLook::WithPaint(Color(0.15f * i, 0.3f, 0.9f - 0.1f * i)));
        for (int i = 0; i < 40; ++i) {
            CarParts p = CarAssembly::Build(shape, meshes, looks[i % looks.size()]);
            // Cars cycle over four lanes at x 0, -3.5, -7 and -10.5, 12 apart along z, from 10 for
            // the first to 478 for the last.
            p.root->transform()->SetPosition(Vector3(-kLane * (i % 4), 0, 10.0f + i * 12.0f));
            cars.push_back(p.root->transform());
        }

        MeshPtr tree = SceneryMeshes::Tree(), building = SceneryMeshes::Building(), coin = PickupMeshes::Coin();
        auto bark = Material::Create("bark"), leaves = Material::Create("leaves"), wall = Material::Create("wall");
        auto window = Material::Create("window"), roof = Material::Create("roof"), gold = Material::Create("gold");
        // The four kinds alternate, 50 of each, one prop every 4 units. Coins go on layer 0 with
        // the road, so the short limits for layers 7 and 8 do not touch them.
        for (int i = 0; i < 200; ++i) {
            float z = i * 4.0f;
            switch (i % 4) {
            case 0: Place(tree, {{"trunk", bark}, {"leaves", leaves}}, Vector3(8, 0, z), 7); break;
            case 1: Place(building, {{"wall", wall}, {"window", window}, {"roof", roof}}, Vector3(-30, 0, z), 8); break;
            case 2: Place(barrier, {{"post", metal}, {"rail", metal}}, Vector3(3, 0, z), 7); break;
            default: Place(coin, {{"gold", gold}, {"edge", gold}}, Vector3(-kLane, 1, z), 0); break;
            }
        }

        // Six bursts of 50 make the 300 particles. Play on awake is off and the system is stopped
        // and cleared first, so the count comes from Emit alone, and the lifetime of 100 keeps the
        // burst from running out early.
        for (int i = 0; i < 6; ++i) {
            GameObject* fx = GameObject::Create("fx", cars[i]);
            fx->transform()->SetLocalPosition(Vector3(0.4f, 0.3f, -2.3f));
            auto* ps = fx->AddComponent<ParticleSystem>();
            ps->main.playOnAwake = false;
            ps->main.startLifetime = 100;
            ps->main.simulationSpace = ParticleSimulationSpace::World;
            ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
            ps->Emit(50);
        }
    }
};

// Order matters here: the engine comes before the scene, and the recorder is attached before the
// first RenderFrame, which would otherwise have no table to upload through. DetachGl runs at the
// end, while the table and the engine still exist.
void BM_RaceFrame(benchmark::State& state) {
    Engine engine;
    RaceScene scene;
    GlApi gl = GlRecorder::Api();
    RenderSystem& rs = RenderSystem::Get();
    rs.AttachGl(gl);
    rs.RenderFrame();  // first frame uploads meshes and textures
    float step = 0.3f;  // m per frame, back and forth so the scene stays put
    for (auto _ : state) {
        // The sign flips before the move, so cars go back 0.3, then forward 0.3, and are at most
        // one step from their start however many iterations run.
        step = -step;
        for (Transform* car : scene.cars) car->SetPosition(car->position() + Vector3(0, 0, step));
        // Resetting inside the loop makes the counters read after it those of the last frame
        // alone, not a sum that grows with the iteration count.
        GlRecorder::ResetCounts();
        rs.RenderFrame();
        benchmark::DoNotOptimize(rs.lastFrame().drawCalls);
    }
    state.counters["draw_calls"] = static_cast<double>(GlRecorder::drawCalls());
    state.counters["gl_calls"] = static_cast<double>(GlRecorder::totalCalls());
    state.counters["visible"] = rs.lastFrame().visibleRenderers;
    state.counters["culled"] = rs.lastFrame().culledRenderers;
    rs.DetachGl();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond);

} // namespace
