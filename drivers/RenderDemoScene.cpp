/*
 * Builds a stretch of road with barriers, trees, buildings, moving cars and spinning pickups, and
 * animates it each frame. BuildRenderDemoScene sets the global look, creates the driver component,
 * the light and the camera, then lets the Build functions fill the scene. Road and scenery are
 * placed once and left alone; cars and pickups are also handed to the driver, whose Update moves
 * them and then the camera. The driver therefore has to exist before traffic and pickups are
 * built, and the first car in its list has to be the one the camera follows.
 */
#include "drivers/RenderDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "content/CarAssembly.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "content/PickupMeshes.h"
#include "engine/render/RenderSettings.h"
#include "content/RoadMeshes.h"
#include "content/SceneryMeshes.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <vector>

namespace {

using namespace engine;
using namespace content;

constexpr float kSegmentLength = 50.0f;
constexpr int kSegments = 24;
// Lane 0 is centred on x = 0 and further lanes go toward -x, so lane 3 lies at x = -10.5. The
// placement of cars, pickups and barriers below relies on it.
constexpr float kLaneWidth = 3.5f;
constexpr int kLanes = 4;
constexpr float kLoop = kSegmentLength * kSegments;  // cars wrap round this far ahead

// Drives the demo: cars roll along +z, the camera follows the first one, pickups spin.
class RenderDemoDriver : public Component {
public:
    struct Car {
        Ref<Transform> root;
        std::vector<Ref<Transform>> wheels;
        float speed;  // m/s
    };
    std::vector<Car> cars;
    std::vector<Ref<Transform>> pickups;
    Ref<Transform> cameraRig;

    void Update() override {
        float dt = Time::deltaTime();
        for (auto& c : cars) {
            if (!c.root) continue;
            Vector3 p = c.root->position();
            p.z += c.speed * dt;
            // Wraps at 1100 m, short of the road's end at 1200, and goes back 1050, so a car at
            // 1101 reappears at 51, with road behind it for the camera. Subtracting, rather than
            // setting a fixed z, keeps the metres a car ran past the limit.
            if (p.z > kLoop - 100.0f) p.z -= kLoop - 150.0f;
            c.root->SetPosition(p);
            // Rolling without slip: distance over a radius of 0.36 m gives radians, then degrees.
            // At 24 m/s that is about 67 radians, or 3820 degrees, a second.
            for (auto& w : c.wheels)
                if (w) w->Rotate(Vector3(1, 0, 0), c.speed * dt / 0.36f * Mathf::Rad2Deg);
        }
        // One turn in 3 s. World space keeps the axis vertical whatever the pickup's own rotation.
        for (auto& p : pickups)
            if (p) p->Rotate(Vector3(0, 1, 0), 120.0f * dt, Transform::Space::World);
        // Runs after the cars have moved, so the camera uses this frame's position and does not
        // lag. There is no smoothing, so it jumps along when the car wraps.
        if (cameraRig && !cars.empty() && cars[0].root) {
            Vector3 target = cars[0].root->position();
            cameraRig->SetPosition(target + Vector3(0.0f, 3.2f, -8.5f));
            // The aim point is 2 m lower than the camera and 20.5 m in front of it, which tilts
            // the view down by about 6 degrees.
            cameraRig->LookAt(target + Vector3(0.0f, 1.2f, 12.0f));
        }
    }
};

MaterialPtr Mat(const char* name, Color c, float gloss = 0.2f) {
    auto m = Material::Create(name, c);
    m->glossiness = gloss;
    return m;
}

// The slots pair slot names with materials, so the names given have to match those of the mesh.
// Layers 7 and 8 get their own cull distance in BuildRenderDemoScene.
MeshRenderer* Place(const char* name, const MeshPtr& mesh, MeshRenderer::SlotMaterials slots, const Vector3& at,
                    int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    return MeshRenderer::AddTo(o, mesh, slots);
}

void SetLook() {
    // These settings and the shader globals below belong to no object made here, so nothing in
    // this scene restores them.
    RenderSettings::skybox =
        Material::CreateSky("DaySky", Color(0.20f, 0.42f, 0.85f), Color(0.72f, 0.82f, 0.92f), Color(0.32f, 0.34f, 0.30f));
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0.72f, 0.80f, 0.88f);
    // Linear fog: none up to 60 m, half at 240 m, full from 420 m. Its colour is close to the
    // sky's (0.72, 0.82, 0.92), so far things fade into the sky.
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 420.0f;
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);
    // The curved world, stronger than a race sets it so the bend is plain to see: the
    // road turns left and climbs from 40 m on.
    Shader::SetGlobalVector("_Curvature", Vector4(-0.0010f, 0.00015f, 0, 0));
    Shader::SetGlobalFloat("_Distance", 40.0f);
    Shader::SetGlobalInt("_UseCurved", 1);
}

void BuildRoad() {
    RoadSettings rs;
    rs.laneCount = kLanes;
    rs.laneWidth = kLaneWidth;
    rs.length = kSegmentLength;
    // One mesh and one set of materials serve all 24 segments; only the objects are made anew.
    MeshPtr road = RoadMeshes::RoadSegment(rs);
    MeshPtr barrier = RoadMeshes::Barrier(kSegmentLength);
    auto asphalt = Mat("Asphalt", Color(0.22f, 0.22f, 0.24f), 0.05f);
    auto marks = Mat("LaneMarks", Color(0.95f, 0.95f, 0.9f), 0.1f);
    auto grass = Mat("Grass", Color(0.30f, 0.52f, 0.22f), 0.02f);
    auto metal = Mat("Rail", Color(0.7f, 0.72f, 0.75f), 0.7f);
    // Barriers stand 1.2 m outside the outer lane edges: right is 1.75 + 1.2 = 2.95, left is -10.5
    // - 1.75 - 1.2 = -13.45.
    float right = kLaneWidth * 0.5f + 1.2f, left = -(kLanes - 1) * kLaneWidth - kLaneWidth * 0.5f - 1.2f;
    for (int i = 0; i < kSegments; ++i) {
        float z = i * kSegmentLength;
        Place("Road", road, {{"asphalt", asphalt}, {"marks", marks}, {"shoulder", grass}}, Vector3(0, 0, z));
        Place("Barrier", barrier, {{"post", metal}, {"rail", metal}}, Vector3(right, 0, z), 7);
        // Turned round so its rail faces the road; it then runs back from its start.
        auto* l = Place("Barrier", barrier, {{"post", metal}, {"rail", metal}}, Vector3(left, 0, z + kSegmentLength), 7);
        l->transform()->SetEulerAngles(Vector3(0, 180, 0));
    }
    // A ground plane far and wide under everything.
    MeshBuilder ground("Ground");
    // The plane lies 5 cm below the road so the two surfaces do not flicker through each other,
    // and its 1600 m reach 200 m past both ends of the road.
    ground.Plane(Vector3(0, -0.05f, kLoop * 0.5f), 600.0f, kLoop + 400.0f, Vector4(0, 0, 1, 1), 30, 80);
    Place("Ground", ground.Build(), {{"main", grass}}, Vector3(0.0f));
}

void BuildScenery() {
    MeshPtr pine = SceneryMeshes::Tree(7.0f, false), oak = SceneryMeshes::Tree(6.0f, true);
    MeshPtr tower = SceneryMeshes::Building(14.0f, 14.0f, 36.0f), block = SceneryMeshes::Building(18.0f, 12.0f, 15.0f);
    auto bark = Mat("Bark", Color(0.35f, 0.24f, 0.15f));
    auto leaves = Mat("Leaves", Color(0.16f, 0.42f, 0.18f), 0.05f);
    auto wall = Mat("Wall", Color(0.78f, 0.74f, 0.68f), 0.1f);
    auto wall2 = Mat("Wall2", Color(0.55f, 0.60f, 0.68f), 0.1f);
    auto roof = Mat("Roof", Color(0.3f, 0.3f, 0.32f));
    auto window = Mat("Window", Color(0.2f, 0.3f, 0.45f), 0.9f);
    float roadRight = kLaneWidth * 0.5f, roadLeft = -(kLanes - 1) * kLaneWidth - kLaneWidth * 0.5f;
    for (int i = 0; i < 60; ++i) {
        float z = 15.0f + i * 19.0f;
        bool round = i % 3 == 0;
        // Odd trees go right, even ones left. Remainders vary the distance from the road without a
        // random draw, so the layout is the same every run: 6 to 10 m on the right, 6 or 8 m on
        // the left, where i % 4 can only be 0 or 2.
        float side = (i % 2) ? roadRight + 6.0f + (i % 5) : roadLeft - 6.0f - (i % 4);
        Place("Tree", round ? oak : pine, {{"trunk", bark}, {"leaves", leaves}}, Vector3(side, 0, z), 7);
    }
    for (int i = 0; i < 16; ++i) {
        float z = 60.0f + i * 70.0f;
        float side = (i % 2) ? roadRight + 30.0f : roadLeft - 30.0f;
        // Towers are buildings 1, 4, 7, 10 and 13; the other eleven are low blocks.
        bool tall = i % 3 == 1;
        Place("Building", tall ? tower : block,
              {{"wall", tall ? wall2 : wall}, {"roof", roof}, {"window", window}}, Vector3(side, 0, z), 8);
    }
}

void BuildTraffic(RenderDemoDriver* driver) {
    CarShape sport;
    sport.bodyHeight = 0.55f;
    sport.cabinHeight = 0.48f;
    CarShape van;
    van.length = 4.8f;
    van.bodyHeight = 0.9f;
    van.cabinHeight = 0.8f;
    van.cabinLength = 3.2f;
    van.cabinOffset = -0.5f;
    // Function statics: the meshes are built on the first call and reused if the scene is built
    // again, so both shapes have to stay the same from call to call.
    static const CarMeshSet sportMeshes = CarMeshes::Build(sport);
    static const CarMeshSet vanMeshes = CarMeshes::Build(van);
    const Color paints[] = {{0.85f, 0.08f, 0.06f}, {0.1f, 0.3f, 0.85f}, {0.95f, 0.75f, 0.1f},
                            {0.92f, 0.92f, 0.92f}, {0.1f, 0.6f, 0.3f},  {0.15f, 0.15f, 0.17f}};
    std::vector<CarLook> looks;
    for (const Color& c : paints) looks.push_back(CarLook::WithPaint(c));
    for (int i = 0; i < 16; ++i) {
        bool isVan = i % 4 == 3;
        // Car 0 is the player, in lane 1. For the rest the formula steps down through the lanes:
        // cars 1 to 4 get 3, 2, 1, 0. The vans, cars 3, 7, 11 and 15, all come out in lane 1.
        int lane = i == 0 ? 1 : (i * 7) % kLanes;
        float z = i == 0 ? 20.0f : 32.0f + i * 26.0f;
        CarParts p = CarAssembly::Build(isVan ? van : sport, isVan ? vanMeshes : sportMeshes, looks[i % looks.size()],
                                        i == 0 ? "Player" : "Traffic");
        p.root->transform()->SetPosition(Vector3(-lane * kLaneWidth, 0, z));
        // The player's 24 m/s is above the traffic's 14 to 22 m/s, so the camera keeps catching up
        // with other cars.
        RenderDemoDriver::Car car{p.root->transform(), {}, i == 0 ? 24.0f : 14.0f + (i % 5) * 2.0f};
        for (Transform* w : p.wheels) car.wheels.emplace_back(w);
        driver->cars.push_back(std::move(car));
        if (i == 0) {
            // Exhaust smoke behind the player's car.
            GameObject* fx = GameObject::Create("Exhaust", p.root->transform());
            // Local to the car's root, so the smoke source follows the car without the driver
            // knowing of it.
            fx->transform()->SetLocalPosition(Vector3(0.5f, 0.3f, -2.3f));
            fx->transform()->SetLocalEulerAngles(Vector3(0, 180, 0));
            auto* ps = fx->AddComponent<ParticleSystem>();
            ps->main.startLifetime = MinMaxFloat(0.6f, 1.0f);
            ps->main.startSpeed = MinMaxFloat(1.0f, 2.0f);
            ps->main.startSize = MinMaxFloat(0.3f, 0.5f);
            ps->main.startColor = Color(0.75f, 0.75f, 0.78f, 0.5f);
            // Puffs stay where they were released instead of riding along, which draws the trail:
            // at 24 m/s and 40 a second they start 0.6 m apart.
            ps->main.simulationSpace = ParticleSimulationSpace::World;
            ps->emission.rateOverTime = 40.0f;
            ps->shape.angle = 12.0f;
            ps->shape.radius = 0.05f;
            ps->sizeOverLifetimeEnabled = true;
            ps->sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 2.0f);
            ps->colorOverLifetimeEnabled = true;
            // Alpha falls from 1 to 0 over a puff's life, so it has faded out by the time it is
            // removed.
            ps->colorOverLifetime = Gradient({{Color::white, 0}, {Color::white, 1}}, {{1.0f, 0}, {0.0f, 1}});
        }
    }
}

void BuildPickups(RenderDemoDriver* driver) {
    MeshPtr coin = PickupMeshes::Coin(), diamond = PickupMeshes::Diamond(), nitro = PickupMeshes::NitroCan();
    auto gold = Mat("Gold", Color(1.0f, 0.78f, 0.15f), 0.8f);
    gold->emissionColor = Color(0.18f, 0.12f, 0.0f);
    auto goldEdge = Mat("GoldEdge", Color(0.9f, 0.6f, 0.1f), 0.8f);
    auto gem = Mat("Gem", Color(0.35f, 0.85f, 1.0f), 1.0f);
    gem->emissionColor = Color(0.05f, 0.15f, 0.25f);
    auto can = Mat("NitroBody", Color(0.1f, 0.35f, 0.95f), 0.7f);
    auto cap = Mat("NitroCap", Color(0.85f, 0.85f, 0.9f), 0.7f);
    for (int i = 0; i < 30; ++i) {
        // Five rows of six, alternating between lanes 2 and 0. Items are 6 m apart and each new
        // row adds 30 m: row 0 ends at z = 75, row 1 starts at 111. The sixth item is a diamond in
        // lane 2 and a nitro can in lane 0.
        int lane = (i / 6) % 2 == 0 ? 2 : 0;
        float z = 45.0f + i * 6.0f + (i / 6) * 30.0f;
        MeshRenderer* r = nullptr;
        if (i % 6 == 5 && (i / 6) % 2 == 0)
            r = Place("Diamond", diamond, {{"gem", gem}}, Vector3(-lane * kLaneWidth, 1.0f, z));
        else if (i % 6 == 5)
            r = Place("Nitro", nitro, {{"body", can}, {"cap", cap}}, Vector3(-lane * kLaneWidth, 0.9f, z));
        else
            r = Place("Coin", coin, {{"gold", gold}, {"edge", goldEdge}}, Vector3(-lane * kLaneWidth, 1.0f, z));
        driver->pickups.emplace_back(r->transform());
    }
}

} // namespace

void BuildRenderDemoScene(engine::Scene) {
    SetLook();
    GameObject* root = GameObject::Create("RenderDemo");
    auto* driver = root->AddComponent<RenderDemoDriver>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(35.0f, -25.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 1.0f;
    RenderSettings::SetSun(light);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 900.0f;
    // Near props go at 150 m, far scenery at 600 m, as the race camera does with its own values.
    camera->layerCullDistances[7] = 150.0f;
    // Buildings are cut only beyond 420 m, where the fog already covers them fully, so they do not
    // pop in.
    camera->layerCullDistances[8] = 600.0f;
    driver->cameraRig = cam->transform();

    BuildRoad();
    BuildScenery();
    BuildTraffic(driver);
    BuildPickups(driver);
}
