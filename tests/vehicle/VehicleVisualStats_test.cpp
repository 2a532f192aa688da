/*
 * Drives a car's visual component through a small engine at 50 frames a second and checks which
 * light and body objects are active. The tests write driver inputs or flags, or call the component
 * directly, and then read activeSelf on the plain objects the fixture handed over. The first three
 * tests begin by running 2.5 seconds, so that the flash at the start cannot disturb what they
 * count or time.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/car/LightVehicleTrigger.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A car with its lights as plain objects, a driver whose inputs the test writes, and a
// body to flicker. One physics step per 50 fps frame.
struct LitCar : ::testing::Test {
    // Members are initialised in declaration order, so the engine is there before any object is
    // created, and car before Part() parents anything to it.
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    KRT::VehicleStandardInput* driver = car->AddComponent<KRT::VehicleStandardInput>();
    VehicleVisualStats* visual = nullptr;
    GameObject* head = Part("Head");
    GameObject* brake = Part("Brake");
    GameObject* left = Part("Left");
    GameObject* right = Part("Right");
    GameObject* body = Part("Body");

    LitCar() {
        car->SetTag("Player");
        visual = car->AddComponent<VehicleVisualStats>();
        visual->lightFake = head;
        visual->lightBrake = brake;
        visual->lightTurnLeft = left;
        visual->lightTurnRight = right;
        visual->body = body;
    }
    GameObject* Part(const char* name) { return GameObject::Create(name, car->transform()); }
    void Run(float seconds) { engine.RunSeconds(seconds, 50.0f); }
    // Counts the times `light` comes on over `seconds`.
    int Blinks(GameObject* light, float seconds) {
        // Only changes from off to on count, so a light already on at the start must go out and
        // come back first.
        int n = 0;
        bool was = light->activeSelf();
        // The added half rounds to the nearest frame: 6 seconds gives 300.5, cut to 300 frames.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) {
            engine.RunFrame(0.02f);
            if (light->activeSelf() && !was) ++n;
            was = light->activeSelf();
        }
        return n;
    }
};

} // namespace

TEST_F(LitCar, HoldingASteerGivesThreeBlinksThenANewSeriesNeedsARelease) {
    Run(2.5f);  // past the start flash
    driver->steerInput = 0.7f;
    EXPECT_EQ(3, Blinks(right, 6.0f));
    EXPECT_FALSE(left->activeSelf());
    // None while the steer is still held shows that the series ended by its own count and not by a
    // release.
    EXPECT_EQ(TurnDirection::None, visual->currentTurnDir);
    driver->steerInput = 0;
    Run(0.1f);
    driver->steerInput = 1;
    EXPECT_EQ(3, Blinks(right, 6.0f));
    // Reversing mid-series starts a left series at once.
    driver->steerInput = 0.5f;
    Run(0.6f);
    driver->steerInput = -0.5f;
    EXPECT_EQ(3, Blinks(left, 6.0f));
}

TEST_F(LitCar, BrakeAndHeadLightsFollowTheDriverNightAndTunnels) {
    Run(2.5f);
    EXPECT_FALSE(head->activeSelf());
    driver->brakeInput = 0.3f;
    // Two frames, enough for the component to act on the new input.
    Run(0.04f);
    EXPECT_TRUE(brake->activeSelf());
    driver->brakeInput = 0;
    Run(0.04f);
    EXPECT_FALSE(brake->activeSelf());

    visual->onNightMap = true;
    Run(0.04f);
    EXPECT_TRUE(head->activeSelf());
    visual->onNightMap = false;
    Run(0.04f);
    EXPECT_FALSE(head->activeSelf());

    // Tunnel entry and exit triggers, by day; only race cars count.
    auto* entry = GameObject::Create("TunnelIn")->AddComponent<LightVehicleTrigger>();
    auto* exit = GameObject::Create("TunnelOut")->AddComponent<LightVehicleTrigger>();
    exit->isOn = false;
    // The collider sits on a child of the car, so the trigger has to find the visual component
    // from the part that touched it.
    GameObject* carBox = GameObject::Create("Box", car->transform());
    carBox->SetTag("Player");
    auto* box = carBox->AddComponent<BoxCollider>();
    auto* bot = GameObject::Create("Bot")->AddComponent<BoxCollider>();
    bot->gameObject()->SetTag("Bot");
    entry->OnTriggerEnter(bot);
    EXPECT_FALSE(visual->onTunnel);
    entry->OnTriggerEnter(box);
    Run(0.04f);
    EXPECT_TRUE(head->activeSelf());
    exit->OnTriggerEnter(box);
    Run(0.04f);
    EXPECT_FALSE(head->activeSelf());
    carBox->SetTag("AIPlayer");
    entry->OnTriggerEnter(box);
    // No frame runs in between, so the trigger must set the flag during the call itself.
    EXPECT_TRUE(visual->onTunnel);
}

TEST_F(LitCar, FlickerLastsItsPhasesAndEndsShown) {
    Run(2.5f);  // the start flash is over
    struct Case { bool fullTime; float seconds; };
    for (Case c : {Case{false, 0.75f}, Case{true, 2.25f}}) {
        visual->StartSequence(visual->FlickerEffect(c.fullTime));
        // Looks 0.1 seconds either side of the expected end: at 0.65 and 0.85 seconds for the
        // short form, 2.15 and 2.35 for the long one.
        Run(c.seconds - 0.1f);
        EXPECT_FALSE(body->activeSelf()) << c.seconds;  // in the last hide phase
        EXPECT_EQ(1u, visual->RunningSequenceCount()) << c.seconds;
        Run(0.2f);
        EXPECT_TRUE(body->activeSelf()) << c.seconds;
        EXPECT_EQ(0u, visual->RunningSequenceCount()) << c.seconds;
    }
}

TEST_F(LitCar, CameraInsideSwapsTheBodyAndStopsTheLean) {
    GameObject* inCar = Part("InCar");
    GameObject* outside = Part("Outside");
    visual->bodyInCar = inCar;
    visual->bodyDefault = outside;
    Run(0.1f);
    // No frame runs after either call, so the swap and canRoteZ must change at once.
    visual->OnCameraInside(true);
    EXPECT_TRUE(inCar->activeSelf());
    EXPECT_FALSE(outside->activeSelf());
    EXPECT_FALSE(driver->canRoteZ);
    visual->OnCameraInside(false);
    EXPECT_FALSE(inCar->activeSelf());
    EXPECT_TRUE(outside->activeSelf());
    EXPECT_TRUE(driver->canRoteZ);
}
