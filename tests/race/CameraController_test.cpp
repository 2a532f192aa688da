/*
 * Drives the race cameras around a car that stands still and checks which view each event shows
 * and what it does to the lens, the shake and the speed of time. The fixture builds the main
 * camera, the rig, the car and a race controller, then starts the camera controller as a race
 * would. The tests call that controller, step the engine and read the outcome from the rig's
 * animator, its virtual cameras and the global clock. Time scale and fixed step are shared by the
 * whole process, so they are put back after each test.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "race/camera/CameraBlur.h"
#include "race/camera/CameraController.h"
#include "race/camera/RaceCameraRig.h"
#include "race/core/GameRaceController.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/VehicleController.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// The race scene's rig around a parked car, started as the race start does, with a
// race controller whose live flag the test sets.
struct CameraRig : ::testing::Test {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // initialisers below already create game objects. It is also destroyed last.
    Engine engine;
    GameObject* mainCam = GameObject::Create("MainCamera");
    RaceCameraRig::Parts rig;
    GameObject* car = GameObject::Create("Car");
    KRT::VehicleController* vc = nullptr;
    GameRaceController* race = nullptr;

    // The main camera gets its tag and Camera before the rig is built on it, and the car gets its
    // look points before StartGame receives the car.
    CameraRig() {
        mainCam->SetTag("MainCamera");
        mainCam->AddComponent<Camera>();
        rig = RaceCameraRig::Build(mainCam);
        // There is no ground here; without gravity the car stays where a test puts it.
        car->AddComponent<Rigidbody>()->SetUseGravity(false);
        vc = car->AddComponent<KRT::VehicleController>();
        auto* visual = car->AddComponent<VehicleVisualStats>();
        visual->inCarLookAtPoint = GameObject::Create("Eye", car->transform())->transform();
        visual->outSideLookAtPoint = GameObject::Create("Centre", car->transform())->transform();
        GameObject* raceObject = GameObject::Create("Race");
        race = raceObject->AddComponent<GameRaceController>();
        race->SetEnabled(false);  // only its live flag is read here
        race->_isRacing = true;
        // StartGame returns the opening sequence and StartSequence runs it; the frames after it
        // let the sequence get under way before a test begins.
        rig.controller->StartSequence(rig.controller->StartGame(vc, race));
        engine.RunFrames(3);
    }
    // Runs even when a test stops at a failed assertion in the middle of slow motion, so the next
    // test starts at normal speed.
    void TearDown() override {
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
    }
    CameraController& cc() { return *rig.controller; }
    std::string Shown() const { return rig.animator->currentStateName(); }
};

} // namespace

TEST_F(CameraRig, TheButtonCyclesTheFourViewsAndTheirCameras) {
    EXPECT_EQ("Default", Shown());
    EXPECT_EQ(rig.chase, rig.stateCamera->LiveChild());
    EXPECT_EQ(car->transform(), rig.chase->Follow());
    struct Step { CameraState state; const char* name; VirtualCamera* cam; };
    for (Step s : {Step{CameraState::InCar, "InCar", rig.inCar}, Step{CameraState::InCar2, "InCar2", rig.bonnet},
                   Step{CameraState::OutSide, "OutSide", rig.outside}, Step{CameraState::Default, "Default", rig.chase}}) {
        cc().CameraSwitcher();
        // The state, the animator and the live camera change within the press, before any frame;
        // currentCam is checked only after a further quarter of a second.
        EXPECT_EQ(s.state, cc()._currentState);
        EXPECT_EQ(s.name, Shown());
        EXPECT_EQ(s.cam, rig.stateCamera->LiveChild());
        engine.RunSeconds(0.25f);
        EXPECT_EQ(s.cam, cc().currentCam.get()) << s.name;
    }
    // The in-car views look from the car's own points.
    VehicleVisualStats* visual = car->GetComponent<VehicleVisualStats>();
    EXPECT_EQ(visual->inCarLookAtPoint.get(), rig.inCar->Follow());
    EXPECT_EQ(visual->outSideLookAtPoint.get(), rig.bonnet->LookAt());
}

TEST_F(CameraRig, TheCrashShotRidesTheDollyAndAPressDuringItStartsFromTheSavedView) {
    cc().CameraSwitcher();  // InCar, saved
    // The shot is laid out from the car's place: the track starts at the car's z of 250 at a
    // height of 1.5, and the look-at point lies 50 m further on, at 300.
    car->transform()->SetPosition(Vector3(-3, 0.4f, 250));
    cc().OnDead();
    EXPECT_EQ("Dead", Shown());
    EXPECT_NEAR(250.0f, cc().deadTrack->position().z, 1e-4f);
    EXPECT_NEAR(1.5f, cc().deadTrack->position().y, 1e-4f);
    EXPECT_NEAR(300.0f, cc().deadPointLookAt->position().z, 1e-4f);
    const float length = cc().GetDolyLength();
    EXPECT_GT(length, 10.0f);
    // The dolly is under way after 1 s and at the end of its path by 2.1 s, when the view has
    // changed back as well.
    engine.RunSeconds(1.0f);
    float mid = rig.crash->trackedDolly()->pathPosition;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, length);
    engine.RunSeconds(1.1f);
    EXPECT_NEAR(length, rig.crash->trackedDolly()->pathPosition, 1e-3f);
    EXPECT_EQ("InCar", Shown());  // back to the saved view

    cc().OnDead();
    // The crash view is never the saved one, so the press steps on from InCar to InCar2 although
    // "Dead" is on screen.
    cc().CameraSwitcher();
    EXPECT_EQ("InCar2", Shown());
    EXPECT_EQ(CameraState::InCar2, cc()._currentState);
}

TEST_F(CameraRig, KnockAwaySlowsTimeWithTheStepAndRestoresBoth) {
    // Time and the callback must come back whether or not the race is still live; only the return
    // to the driving view depends on it.
    for (bool raceStops : {false, true}) {
        race->_isRacing = true;
        int done = 0;
        cc().OnDestroyBot(Vector3(-6, 0, 40), [&] { ++done; });
        EXPECT_EQ("DestroyBot", Shown());
        EXPECT_NEAR(1.0f, cc().fakeBotAnim->position().y, 1e-4f);
        EXPECT_NEAR(40.0f, cc().fakeBotAnim->position().z, 1e-4f);
        engine.RunSeconds(0.5f);
        float scale = Time::timeScale();
        EXPECT_GE(scale, 0.02f);
        EXPECT_LE(scale, 0.1f);
        // The physics step shrinks with the time scale, for example to 0.001 s at a scale of 0.05,
        // which keeps the number of steps per real second unchanged.
        EXPECT_NEAR(0.02f * scale, Time::fixedDeltaTime(), 1e-6f);
        EXPECT_EQ(0, done);
        if (raceStops) race->_isRacing = false;
        engine.RunSeconds(3.0f);
        EXPECT_EQ(1, done);
        EXPECT_FLOAT_EQ(1.0f, Time::timeScale());
        EXPECT_FLOAT_EQ(0.02f, Time::fixedDeltaTime());
        // Only a live race gets its camera back.
        EXPECT_EQ(raceStops ? "DestroyBot" : "Default", Shown()) << raceStops;
    }
}

TEST_F(CameraRig, KnockAwaySlowMotionLastsAboutTwoRealSecondsAtAnyFrameRate) {
    race->_isRacing = true;
    // The scale rises by 0.08 over 0.1 s of game time, but game time itself runs at that scale, so
    // in real time the growth is exponential. An easing stepped carelessly would therefore last
    // longer or shorter as the frame rate changes.
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        bool done = false;
        const double start = Time::realtimeAsDouble();
        double end = -1;
        cc().OnDestroyBot(Vector3(-6, 0, 40), [&] { done = true; });
        // One frame at a time, so the end is known to within a frame; the limit of ten seconds
        // ends the loop if the callback never comes.
        for (int frame = 0; frame < 10 * fps && !done; ++frame) engine.RunFrames(1, fps);
        end = Time::realtimeAsDouble();
        ASSERT_TRUE(done) << fps;
        // 0.02 to 0.1 over 0.1 s of game time: (1 / 0.8) ln 5 = 2.01 s of real time.
        EXPECT_NEAR(2.01, end - start, 1.5 / fps + 0.02) << fps << " fps";
        EXPECT_FLOAT_EQ(1.0f, Time::timeScale());
    }
}

// A scene swap during the shot used to leave the game slowed for good.
TEST_F(CameraRig, KnockAwayLeavesNormalTimeBehindWhenTheRigGoesAway) {
    struct Case {
        const char* how;
        std::function<void(RaceCameraRig::Parts&)> remove;
    };
    const Case cases[] = {
        {"rig destroyed", [](RaceCameraRig::Parts& r) { Destroy(r.rig); }},
        {"rig deactivated", [](RaceCameraRig::Parts& r) { r.rig->SetActive(false); }},
        {"tween killed", [](RaceCameraRig::Parts& r) { TweenManager::KillTarget(r.controller); }},
    };
    for (const Case& c : cases) {
        // Each case gets a rig of its own on the shared main camera, so removing it leaves the
        // fixture's rig in place.
        RaceCameraRig::Parts r = RaceCameraRig::Build(mainCam);
        Ref<GameObject> rigObject(r.rig);  // reads empty once the case destroyed it
        r.controller->StartSequence(r.controller->StartGame(vc, race));
        engine.RunFrames(3);
        bool called = false;
        r.controller->OnDestroyBot(Vector3(0, 0, 30), [&] { called = true; });
        engine.RunSeconds(0.5f);
        // Makes sure time really is slowed before the removal; otherwise the checks for normal
        // time would pass without proving anything.
        ASSERT_LT(Time::timeScale(), 0.2f) << c.how;
        c.remove(r);
        engine.RunFrames(2);
        EXPECT_FLOAT_EQ(1.0f, Time::timeScale()) << c.how;
        EXPECT_FLOAT_EQ(0.02f, Time::fixedDeltaTime()) << c.how;
        // Longer than the whole shot, so a callback that was merely late would have shown up by
        // now.
        engine.RunSeconds(3.0f);
        EXPECT_FALSE(called) << c.how;  // the shot never finished
        EXPECT_FLOAT_EQ(1.0f, Time::timeScale()) << c.how;
        // The deactivated rig and the one whose tween was killed still exist; they are removed
        // before the next case, with a frame for the destruction to happen.
        if (GameObject* left = rigObject.get()) Destroy(left);
        engine.RunFrames(1);
    }
}

TEST_F(CameraRig, NitroShowsOnlyOnTheDefaultViewAndFollowsTheSwitch) {
    CameraNoise* shake = rig.chase->noise();
    ASSERT_NE(nullptr, shake);
    cc().CameraSwitcher();  // InCar
    engine.RunSeconds(0.3f);
    // The flag records that nitro is in use even while another view is up, which is how switching
    // back to Default can start the effect later.
    cc().isUseNitroEffect = true;
    cc().StartNitroEffect();
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(rig.blur->isUse);
    EXPECT_FLOAT_EQ(65.0f, rig.inCar->lens.fieldOfView);

    // Three presses, through InCar2 and OutSide, complete the cycle.
    for (int i = 0; i < 3; ++i) cc().CameraSwitcher();  // ... back to Default
    engine.RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(0.0f, shake->amplitudeGain);  // not before the 0.2 s settle
    engine.RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(0.8f, shake->amplitudeGain);
    EXPECT_FLOAT_EQ(0.8f, shake->frequencyGain);
    engine.RunSeconds(1.0f);
    EXPECT_NEAR(70.0f, rig.chase->lens.fieldOfView, 0.1f);
    // The widened lens has to reach the real camera through the brain, not only the virtual one.
    EXPECT_NEAR(70.0f, mainCam->GetComponent<Camera>()->fieldOfView, 0.1f);

    cc().isUseNitroEffect = false;
    cc().StopNitroEffect();
    // Stopping cuts the shake at once, while the field of view eases back toward 60 over about a
    // second.
    EXPECT_FLOAT_EQ(0.0f, shake->amplitudeGain);
    engine.RunSeconds(0.5f);
    float easing = rig.chase->lens.fieldOfView;
    EXPECT_LT(easing, 62.0f);
    EXPECT_GT(easing, 60.0f);
    engine.RunSeconds(0.6f);
    // A marker value written 1.1 s after the stop: if the easing were still running, it would
    // overwrite the 75.
    rig.chase->lens.fieldOfView = 75.0f;  // after the second it is left alone
    engine.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(75.0f, rig.chase->lens.fieldOfView);
}

TEST_F(CameraRig, TheBrainShowsTheChaseViewBehindTheCar) {
    car->transform()->SetPosition(Vector3(-3, 0.4f, 100));
    engine.RunSeconds(1.0f);
    Vector3 p = mainCam->transform()->position();
    // Behind means a smaller z, as the car faces along +z: the camera must be less than 15 m back,
    // above 2 m, and looking within about 26 degrees of straight ahead.
    EXPECT_LT(p.z, 100.0f);
    EXPECT_GT(p.z, 85.0f);
    EXPECT_GT(p.y, 2.0f);
    EXPECT_GT(mainCam->transform()->forward().z, 0.9f);
}
