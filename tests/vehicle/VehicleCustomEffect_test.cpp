/*
 * Gives a fresh car a driver input, a nitro and an effect component, hands the effect component
 * stopped particle systems and checks which of them start. The throttle and boost effects follow
 * the state of the other two components, so a frame is run after each change before the check.
 * Pickup and crash effects are called directly and checked at once, with no frame in between.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/car/VehicleCustomEffect.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EffectCar : ::testing::Test {
    // Declared first: members are initialised in order, so the engine exists before the objects
    // below are created.
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    KRT::VehicleStandardInput* driver = car->AddComponent<KRT::VehicleStandardInput>();
    VehicleNitro* nitro = car->AddComponent<VehicleNitro>();
    VehicleCustomEffect* fx = car->AddComponent<VehicleCustomEffect>();

    ParticleSystem* System(const char* name) {
        auto* ps = GameObject::Create(name, car->transform())->AddComponent<ParticleSystem>();
        // Neither playing on awake nor a leftover start may count, so later emission comes from
        // the effect component.
        ps->main.playOnAwake = false;
        ps->Stop();
        return ps;
    }
};

} // namespace

TEST_F(EffectCar, FlamesWhileBoostingWithTheEffectExhaustWhileAcceleratingWithout) {
    ParticleSystem* flame = System("Flame");
    ParticleSystem* exhaust = System("Exhaust");
    fx->boostParticles.particles = {flame};
    fx->throttlehParticles.particles = {exhaust};
    engine.RunFrames(1);
    EXPECT_FALSE(flame->isEmitting());
    EXPECT_FALSE(exhaust->isEmitting());

    driver->throttleInput = 1;
    engine.RunFrames(1);
    EXPECT_TRUE(exhaust->isEmitting());

    // The boost alone already ends the exhaust; the flame also needs useEffect, so for one frame
    // neither emits.
    nitro->SetBoostSuccess(true);
    engine.RunFrames(1);
    EXPECT_FALSE(exhaust->isEmitting());
    EXPECT_FALSE(flame->isEmitting());  // the race does not want the effect yet
    nitro->useEffect = true;
    engine.RunFrames(1);
    EXPECT_TRUE(flame->isEmitting());
    nitro->SetBoostSuccess(false);
    engine.RunFrames(1);
    EXPECT_FALSE(flame->isEmitting());
    EXPECT_TRUE(exhaust->isEmitting());
}

TEST_F(EffectCar, PickupBurstsNeedOneSystemPerItemType) {
    ParticleSystem* gold = System("Gold");
    ParticleSystem* diamond = System("Diamond");
    fx->itemTriggerPaticles = {gold, diamond};
    // With two entries in the list neither call starts the gold system, not even the GOLD one; the
    // third entry below lets NITRO play its own.
    fx->OnTriggerItem(ItemType::NITRO, Vector3(0.0f));
    fx->OnTriggerItem(ItemType::GOLD, Vector3(0.0f));
    EXPECT_FALSE(gold->isPlaying());
    ParticleSystem* nitroBurst = System("Nitro");
    fx->itemTriggerPaticles.push_back(nitroBurst);
    fx->OnTriggerItem(ItemType::NITRO, Vector3(0.0f));
    EXPECT_TRUE(nitroBurst->isPlaying());
    EXPECT_FALSE(gold->isPlaying());
    // An unset entry is skipped.
    fx->itemTriggerPaticles[1] = nullptr;
    fx->OnTriggerItem(ItemType::DIAMOND, Vector3(0.0f));
    EXPECT_FALSE(diamond->isPlaying());
}

TEST_F(EffectCar, CrashFireFacesTheCarAndAtTheCarItselfStaysUnturned) {
    fx->PlayBrokenParticles(Vector3(0.0f));  // no system: nothing to do
    ParticleSystem* fire = System("Fire");
    fx->fireBrakePaticle = fire;
    car->transform()->SetPosition(Vector3(0, 0, 10));
    // From the fire at z = 4 to the car at z = 10 the direction is +z.
    fx->PlayBrokenParticles(Vector3(0, 0, 4));
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_NEAR(4.0f, fire->transform()->position().z, 1e-5f);
    EXPECT_NEAR(1.0f, fire->transform()->forward().z, 1e-5f);
    // Fire and car coincide, so there is no direction to face. The absolute value is needed
    // because q and -q are the same rotation.
    fx->PlayBrokenParticles(Vector3(0, 0, 10));
    EXPECT_NEAR(1.0f, std::abs(Quat::Dot(fire->transform()->rotation(), Quat::Identity())), 1e-6f);
}
