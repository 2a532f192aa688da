/*
 * Checks that the road's bend reads the same from the shader globals and from the components that
 * move objects on the CPU. The fixture builds an engine, a bend component and a tagged camera; a
 * test then calls setters, runs frames so the components can act, and reads back globals,
 * positions or brightness. Two further tests put a render manager on the same camera and check
 * flare dimming and the cull distances per layer. The shader globals are shared state, so they are
 * reset after each test.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedBend.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Shader.h"
#include "race/camera/CameraRenderManager.h"
#include "race/camera/CurvedTrasform.h"
#include "race/camera/CurvedWorld.h"
#include "race/camera/LenFlareController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the engine must stay first: the world
// and the camera are created through GameObject::Create while it already exists.
struct Curved : ::testing::Test {
    Engine engine;
    CurvedWorld* world = GameObject::Create("CurvedWorld")->AddComponent<CurvedWorld>();
    GameObject* cam = GameObject::Create("MainCamera");
    Curved() {
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
    }
    void TearDown() override { Shader::ResetGlobals(); }
    static Vector4 Curvature() { return Shader::GetGlobalVector("_Curvature"); }
};

} // namespace

TEST_F(Curved, SettersWriteTheRenderersGlobals) {
    world->UseCurvedWorld(true);
    EXPECT_EQ(1, Shader::GetGlobalInt("_UseCurved"));
    world->SetCurvedValue(Vector2(40.0f, -80.0f));
    EXPECT_EQ(Vector2(40.0f, -80.0f), world->GetOldValue());
    // The global holds the set value divided by the default scale unit, 40 / 1000 = 0.04, while
    // GetOldValue keeps the 40.
    EXPECT_FLOAT_EQ(0.04f, Curvature().x);
    EXPECT_FLOAT_EQ(-0.08f, Curvature().y);
    EXPECT_FLOAT_EQ(0.04f, world->curvature.x);

    world->SetDistanceValue(5.0f);
    EXPECT_FLOAT_EQ(10.0f, world->Distance);  // the CPU never bends nearer than 10 m
    EXPECT_FLOAT_EQ(5.0f, Shader::GetGlobalFloat("_Distance"));
    world->SetDistanceValue(40.0f);
    EXPECT_FLOAT_EQ(40.0f, world->Distance);

    world->CurvatureScaleUnit = 0;
    world->SetCurvedValue(Vector2(0.08f, 0.04f));
    EXPECT_FLOAT_EQ(0.08f, Curvature().x);  // unscaled rather than divided by zero

    world->UseCurvedWorld(false);
    EXPECT_EQ(-1, Shader::GetGlobalInt("_UseCurved"));
    EXPECT_EQ(Vector4(0.0f), Curvature());
    EXPECT_FALSE(world->useCurved);
}

// The CPU bend must put an object where the world shader puts the vertices around it.
TEST_F(Curved, CpuBendMatchesTheShadersFormula) {
    world->UseCurvedWorld(true);
    world->SetCurvedValue(Vector2(0.08f, -0.04f));  // a random draw of the race flow
    world->SetDistanceValue(40.0f);
    cam->transform()->SetPosition(Vector3(0, 3, -20));
    std::vector<CurvedTrasform*> bent;
    // With the camera at z = -20 and a distance of 40 the bend starts past z = 20. So -30 lies
    // behind the camera, 19 falls 1 m short, and 25 is the first to bend, by 5 m worth.
    for (float z : {-30.0f, 0.0f, 19.0f, 25.0f, 80.0f, 200.0f, 400.0f}) {
        GameObject* o = GameObject::Create("Prop");
        o->transform()->SetPosition(Vector3(-4.0f, 1.0f, z));
        bent.push_back(o->AddComponent<CurvedTrasform>());
    }
    engine.RunFrames(2);
    const CurvedBend::Params shader = CurvedBend::FromGlobals();
    ASSERT_TRUE(shader.on);
    for (CurvedTrasform* t : bent) {
        // The depth comes from originalPos, the place before bending, so an already bent position
        // is never bent a second time in the expected value.
        Vector3 want = CurvedBend::Apply(Vector3(-4.0f, 1.0f, t->originalPos.z), -20.0f, shader);
        Vector3 got = t->transform()->position();
        EXPECT_NEAR(want.x, got.x, 1e-4f) << t->originalPos.z;
        EXPECT_NEAR(want.y, got.y, 1e-4f) << t->originalPos.z;
        EXPECT_FLOAT_EQ(t->originalPos.z, got.z);
    }
    // Nearer than the distance: untouched; far ahead: bent by curvature x d^2.
    EXPECT_EQ(Vector3(-4, 1, 0), bent[1]->transform()->position());
    // 420 m ahead of the camera, 380 m past the distance.
    EXPECT_NEAR(-4.0f + 8e-5f * 380.0f * 380.0f, bent[6]->transform()->position().x, 1e-3f);
    // Worked through: 0.04 / 1000 = 4e-5, times 380 squared (144400), is a drop of about 5.78 m.
    EXPECT_NEAR(1.0f - 4e-5f * 380.0f * 380.0f, bent[6]->transform()->position().y, 1e-3f);

    // While the bend is off the objects keep their last place.
    Vector3 last = bent[5]->transform()->position();
    world->UseCurvedWorld(false);
    engine.RunFrames(2);
    EXPECT_EQ(last, bent[5]->transform()->position());
}

TEST_F(Curved, FarFlaresGoDarkWhileTheBendIsOn) {
    auto* manager = cam->AddComponent<CameraRenderManager>();
    manager->useCurved = true;
    struct Case { float z; bool lit; };
    std::vector<std::pair<LensFlare*, Case>> flares;
    // The limit itself is dark: 79 stays lit and 80 does not. A flare behind the camera stays lit
    // however the bend is set.
    for (Case c : {Case{79.0f, true}, Case{80.0f, false}, Case{300.0f, false}, Case{-5.0f, true}}) {
        GameObject* o = GameObject::Create("Flare");
        o->transform()->SetPosition(Vector3(0, 20, c.z));
        auto* flare = o->AddComponent<LensFlare>();
        flare->brightness = 0.7f;
        o->AddComponent<LenFlareController>();
        flares.push_back({flare, c});
    }
    engine.RunFrames(2);
    for (auto& [flare, c] : flares) {
        EXPECT_FLOAT_EQ(80.0f, flare->GetComponent<LenFlareController>()->maxDistance);
        EXPECT_FLOAT_EQ(c.lit ? 0.7f : 0.0f, flare->brightness) << c.z;
    }
    // One frame brings back 0.7 even for flares that were at 0, so the original brightness has to
    // be remembered and not read from the dimmed flare.
    manager->useCurved = false;
    engine.RunFrames(1);
    for (auto& [flare, c] : flares) EXPECT_FLOAT_EQ(0.7f, flare->brightness) << c.z;
}

TEST_F(Curved, RaceCameraCullsNearPropsAndFarSceneryByLayer) {
    auto* manager = cam->AddComponent<CameraRenderManager>();
    engine.RunFrames(1);
    const auto& d = cam->GetComponent<Camera>()->layerCullDistances;
    // Going through all 32 layers also catches a distance set on a layer that should have none.
    for (int layer = 0; layer < 32; ++layer) {
        float want = layer == 7 ? 50.0f : (layer == 8 || layer == 9) ? 150.0f : 0.0f;
        EXPECT_FLOAT_EQ(want, d[layer]) << layer;
    }
    EXPECT_FLOAT_EQ(50.0f, manager->GetMiddleDistance());
}
