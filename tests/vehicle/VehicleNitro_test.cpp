/*
 * Checks the nitro in three parts: the top speed factor, the push on the body and the sound that
 * follows a condition. SetBoostSuccess switches the first two: it scales the controller's top
 * speed at the moment of change, while the push builds up as the engine runs. The sound ramps are
 * stepped by hand with chosen time steps, so the expected values can be worked out exactly. Time
 * scale and effect volume are global, so the tests that change them put them back.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/audio/SoundManager.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/physics/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A car without gravity, controller or ground, so a change in velocity along the ground plane
// comes from the nitro.
struct Floating {
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    VehicleNitro* nitro = nullptr;
    Floating() {
        body->SetUseGravity(false);
        nitro = car->AddComponent<VehicleNitro>();
    }
};

} // namespace

TEST(VehicleNitro, TopSpeedScalesOncePerRealChangeAndAPairRestoresIt) {
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>();
    auto* vc = car->AddComponent<KRT::VehicleController>();
    auto* nitro = car->AddComponent<VehicleNitro>();
    vc->maxSpeedForward = 33.3f;
    const float before = vc->maxSpeedForward;
    nitro->SetBoostSuccess(true);
    nitro->SetBoostSuccess(true);
    // 33.3 x 1.2 = 39.96. If the repeated call counted, it would be about 47.95.
    EXPECT_FLOAT_EQ(before * 1.2f, vc->maxSpeedForward);
    EXPECT_TRUE(nitro->boostSuccess());
    nitro->SetBoostSuccess(false);
    nitro->SetBoostSuccess(false);
    // Scaling up and back down may round, hence a tolerance instead of an exact match.
    EXPECT_NEAR(before, vc->maxSpeedForward, 1e-5f);
    EXPECT_FALSE(nitro->boostSuccess());
    // A mode's own factor; a zero factor never divides.
    nitro->nitroScaleSpeed = 0;
    nitro->SetBoostSuccess(true);
    nitro->SetBoostSuccess(false);
    EXPECT_FLOAT_EQ(0.0f, vc->maxSpeedForward);
}

// The push was once requested per frame, so a slow machine got half the boost.
TEST(VehicleNitro, PushGainsTheSameSpeedAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        Floating w;
        w.engine.RunFrames(2, fps);
        w.nitro->SetBoostSuccess(true);
        // Read after the boost is switched on but before a frame runs, so the difference covers
        // one second of push.
        float v0 = w.body->velocity().z;
        w.engine.RunSeconds(1.0f, fps);
        EXPECT_NEAR(2.4f, w.body->velocity().z - v0, 0.1f) << fps << " fps";
        EXPECT_NEAR(0.0f, w.body->velocity().x, 1e-4f);
    }
}

TEST(VehicleNitro, NoPushWhileTimeStandsStillOrWithoutABoost) {
    Floating w;
    w.engine.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(0.0f, w.body->velocity().z);
    w.nitro->SetBoostSuccess(true);
    Time::SetTimeScale(0);
    w.engine.RunSeconds(2.0f);
    Time::SetTimeScale(1);
    // At about 2.4 m/s gained per second, two stored seconds would show up as 4.8 m/s in the next
    // frame.
    EXPECT_FLOAT_EQ(0.0f, w.body->velocity().z);  // nothing piled up for later either
    w.engine.RunFrames(1);
    EXPECT_LT(w.body->velocity().z, 0.1f);
    // Pushes along the car's own forward.
    w.car->transform()->SetEulerAngles(Vector3(0, 90, 0));
    // Drops the speed gained along z. The yaw of 90 degrees has turned forward from +z to +x,
    // where the gain is now read.
    w.body->SetVelocity(Vector3(0.0f));
    w.engine.RunSeconds(1.0f);
    EXPECT_NEAR(2.4f, w.body->velocity().x, 0.1f);
}

TEST(ConditionalSound, VolumeAndPitchRampWithTheConditionAndTheSourceFollows) {
    Engine engine;
    auto* src = GameObject::Create("Snd")->AddComponent<AudioSource>();
    src->SetClip(AudioClip::Create("hum", std::vector<int16_t>(4410, 1000), 1, 44100));
    src->SetLoop(true);
    const float savedVolume = SoundManager::volume;
    SoundManager::volume = 0.5f;
    VehicleNitro::ConditionalSound s(src, 0.8f, 2.0f, 1.0f);
    s.onPitch = 1.2f;
    s.offPitch = 0.9f;
    s.onPitchRate = 0.4f;
    s.offPitchRate = 1.0f;
    bool on = true;
    s.condition = [&] { return on; };
    // Volume: 0 + 2.0 x 0.25 = 0.5. Pitch starts at 1: 1 + 0.4 x 0.25 = 1.1.
    s.Update(0.25f);
    EXPECT_FLOAT_EQ(0.5f, s.volume);
    EXPECT_FLOAT_EQ(0.25f * 0.5f, src->volume());  // volume^2 x the effect volume
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(1.1f, s.pitch);
    s.Update(1.0f);
    EXPECT_FLOAT_EQ(0.8f, s.volume);  // held at maxVolume
    EXPECT_FLOAT_EQ(1.2f, s.pitch);
    on = false;
    // Volume: 0.8 - 1.0 x 0.5 = 0.3. The pitch would fall to 0.7 but is held at offPitch.
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(0.3f, s.volume);
    EXPECT_FLOAT_EQ(0.9f, s.pitch);
    EXPECT_TRUE(src->isPlaying());
    s.Update(1.0f);
    EXPECT_FLOAT_EQ(0.0f, s.volume);
    EXPECT_FALSE(src->isPlaying());

    // Inverted: the pitch falls while the condition holds.
    VehicleNitro::ConditionalSound inv(src);
    // An onPitch below offPitch is what makes the ramp run downwards.
    inv.onPitch = 0.8f;
    inv.offPitch = 1.0f;
    inv.condition = [] { return true; };
    inv.Update(0.1f);
    EXPECT_TRUE(inv.pitchInverted);
    EXPECT_FLOAT_EQ(0.9f, inv.pitch);
    SoundManager::volume = savedVolume;
}

TEST(ConditionalSound, BoostSoundIsSilentWithoutALiveRace) {
    Floating w;
    auto* src = w.car->AddComponent<AudioSource>();
    w.nitro->boostSnd.snd = src;
    w.nitro->useEffect = true;
    // Boost and useEffect are both on, so the volume stays at 0 for want of a race.
    w.nitro->SetBoostSuccess(true);
    w.engine.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(0.0f, w.nitro->boostSnd.volume);
    EXPECT_FALSE(src->isPlaying());
}
