/*
 * Plays the car's effects by two routes. Awake gives the boost and throttle particles conditions,
 * which LateUpdate then polls each frame, while the one-shot effects start from a direct call or
 * from the controller's impact event. Awake has to run first, because it finds the car's
 * components and makes the subscription.
 */
#include "vehicle/car/VehicleCustomEffect.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

namespace {
// A look rotation that is the identity for a (nearly) zero direction.
engine::Quaternion Facing(const engine::Vector3& dir) {
    // A crash position equal to the car's own gives a zero direction, which has no heading to look
    // along.
    if (engine::Vec::Magnitude(dir) <= 1e-5f) return engine::Quat::Identity();
    return engine::Quat::LookRotation(dir, engine::Vector3(0, 1, 0));
}
} // namespace

// The component references and the impact subscription are left out, so a copied car finds its own
// parts and subscribes for itself in Awake.
VehicleCustomEffect::VehicleCustomEffect(const VehicleCustomEffect& o)
    : Component(o), boostParticles(o.boostParticles), collisionParticles(o.collisionParticles),
      fireBrakePaticle(o.fireBrakePaticle), itemTriggerPaticles(o.itemTriggerPaticles),
      throttlehParticles(o.throttlehParticles) {}

VehicleCustomEffect::~VehicleCustomEffect() = default;

void VehicleCustomEffect::Awake() {
    if (!vehicleNitro) vehicleNitro = GetComponent<VehicleNitro>();
    if (!vehicleController) vehicleController = GetComponent<KRT::VehicleController>();
    if (!vehicleInput) vehicleInput = GetComponent<KRT::VehicleStandardInput>();
    engine::Ref<VehicleCustomEffect> self(this);
    boostParticles.condition = [self] {
        VehicleNitro* n = self ? self->vehicleNitro.get() : nullptr;
        return n && n->_boosting && n->useEffect;
    };
    throttlehParticles.condition = [self] {
        if (!self) return false;
        KRT::VehicleStandardInput* driver = self->vehicleInput.get();
        VehicleNitro* n = self->vehicleNitro.get();
        // A car without nitro still shows exhaust. Reversing shows none, since its throttle is
        // negative.
        return driver && driver->throttleInput > 0 && !(n && n->_boosting);
    };
    // The active() test keeps a repeated Awake from subscribing twice.
    if (KRT::VehicleController* vc = vehicleController.get(); vc && !impactToken_.active())
        impactToken_ = vc->onImpact.Subscribe([self] {
            if (self) self->PlayCollisionParticles();
        });
}

void VehicleCustomEffect::LateUpdate() {
    boostParticles.Update();
    throttlehParticles.Update();
}

void VehicleCustomEffect::PlayCollisionParticles() {
    engine::ParticleSystem* ps = collisionParticles.get();
    KRT::VehicleController* vc = vehicleController.get();
    if (!ps || !vc) return;
    engine::Transform* car = vc->transform();
    // The controller reports the impact in the car's frame, so the point and the velocity are
    // turned into world values before the sparks are placed.
    engine::Vector3 at = car->TransformPoint(vc->localImpactPosition());
    engine::Vector3 velocity = car->TransformDirection(vc->localImpactVelocity());
    ps->transform()->SetPositionAndRotation(at, Facing(-velocity));
    ps->Play();
}

void VehicleCustomEffect::PlayBrokenParticles(engine::Vector3 pos) {
    engine::ParticleSystem* ps = fireBrakePaticle.get();
    if (!ps) return;
    ps->transform()->SetPositionAndRotation(pos, Facing(transform()->position() - pos));
    ps->Play();
}

void VehicleCustomEffect::OnTriggerItem(ItemType itemType, engine::Vector3 /*pos*/) {
    constexpr size_t kItemTypes = 3;
    // A list shorter than three plays nothing at all, even for an item whose index would fit.
    if (itemTriggerPaticles.size() < kItemTypes) return;
    size_t i = static_cast<size_t>(itemType);
    if (i >= itemTriggerPaticles.size()) return;
    if (engine::ParticleSystem* ps = itemTriggerPaticles[i].get()) ps->Play();
}
