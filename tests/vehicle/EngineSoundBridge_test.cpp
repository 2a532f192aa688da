// The bridge between the car's simulated engine and its synthesiser: the inputs it
// copies, and the gear shift (pedal lifted, body tipped) that runs once per new gear.
#include "VehicleAudioTestWorld.h"

#include "scenes/CarDemoScene.h"
#include "vehicle/audio/CarAudioKit.h"
#include "vehicle/audio/EngineSoundBridge.h"
#include "vehicle/audio/LayeredSoundBase.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

using namespace engine;
using soundtest::SoundTest;

namespace {

// No race runs here, so the car's own audio stays quiet and the test plays its part:
// it sets the simulated gear and calls the bridge every frame.
class EngineSoundBridgeTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        car = CarDemo::BuildCar(Vector3(0, 5, 0));
        car.driver->SetEnabled(false);
        mesh = GameObject::Create("Body", car.root->transform())->transform();
        car.driver->meshTranform = mesh;
        kit = KRT::CarAudioKit::Build(car.root, "v8", true);
        kit.audio->InitForEngine(1);
        car.controller->throttleInput = 1;
    }
    // `seconds` of frames at 100 fps, the bridge updated in each.
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100)); ++i) {
            kit.bridge->_OnUpdate();
            engine().RunFrame(0.01f);
        }
    }
    float Tilt() const { return Mathf::DeltaAngle(0, mesh->localEulerAngles().x); }

    CarDemo::Car car;
    Transform* mesh = nullptr;
    KRT::CarAudioKit kit;
};

TEST_F(EngineSoundBridgeTest, TheInputsReachTheSynthesiserEveryFrame) {
    kit.audio->m_engineRpm = 3210;
    kit.synth->enableReverseGear = true;
    kit.audio->m_gear = static_cast<int>(kit.bridge->lastGear);  // no shift
    Frames(0.01f);
    EXPECT_FLOAT_EQ(kit.synth->engineCurrentRPM, 3210);
    EXPECT_TRUE(kit.synth->gasPedalPressing);
    EXPECT_FALSE(kit.synth->isReversing);
    EXPECT_FLOAT_EQ(kit.synth->maxRPMLimit, kit.audio->engine.maxRpm);
    car.controller->throttleInput = 0;
    Frames(0.01f);
    EXPECT_FALSE(kit.synth->gasPedalPressing);
}

TEST_F(EngineSoundBridgeTest, AGearChangeLiftsThePedalAndTipsTheBodyForTheShiftTime) {
    kit.audio->m_gear = 2;
    Frames(0.01f);
    EXPECT_TRUE(kit.bridge->gearChanging);
    EXPECT_TRUE(kit.synth->isShifting);
    EXPECT_FALSE(kit.synth->gasPedalPressing);  // the throttle is held, the shift lifts it
    Frames(0.1f);
    EXPECT_NEAR(Tilt(), -2, 0.05f);
    EXPECT_EQ(kit.bridge->RunningSequenceCount(), 1u);  // every frame of the shift, one shift
    Frames(0.11f);
    EXPECT_FALSE(kit.bridge->gearChanging);
    EXPECT_FALSE(kit.synth->isShifting);
    EXPECT_TRUE(kit.synth->gasPedalPressing);
    EXPECT_FLOAT_EQ(kit.bridge->lastGear, 2);
    Frames(0.25f);
    EXPECT_NEAR(Tilt(), 0, 0.05f);
}

TEST_F(EngineSoundBridgeTest, ANewGearMidShiftRestartsTheShift) {
    kit.audio->m_gear = 2;
    Frames(0.15f);
    kit.audio->m_gear = 3;
    Frames(0.1f);  // the first shift's wait is over, but it no longer counts
    EXPECT_TRUE(kit.bridge->gearChanging);
    EXPECT_EQ(kit.bridge->RunningSequenceCount(), 1u);
    Frames(0.11f);
    EXPECT_FALSE(kit.bridge->gearChanging);
    EXPECT_FLOAT_EQ(kit.bridge->lastGear, 3);
}

TEST_F(EngineSoundBridgeTest, ANewShiftTimeIsPickedUp) {
    kit.bridge->waitAtShifting = 0.5f;
    kit.audio->m_gear = static_cast<int>(kit.bridge->lastGear);
    Frames(0.01f);
    EXPECT_FLOAT_EQ(kit.bridge->_waitAtShifting, 0.5f);
    kit.audio->m_gear = 4;
    Frames(0.4f);
    EXPECT_TRUE(kit.bridge->gearChanging);
    Frames(0.12f);
    EXPECT_FALSE(kit.bridge->gearChanging);
}

} // namespace
