/*
 * Stores a body's settings and queues what game code asks of it, while the simulated btRigidBody
 * is reached through proxy_. With proxy_ null, velocities and sleep go to pending fields and moves
 * go straight to the transform. Once it is set, velocities reach the Bullet body at once, whereas
 * forces and move targets wait for the world's step. Mass, gravity, kinematic, centre of mass and
 * constraint changes are stored first and then announced through BodyChanged, which marks the body
 * for rebuilding.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {
// One NaN or infinity added to force_ or torque_ would spoil the whole sum, so input is tested
// before it is accumulated.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Only logs; the caller has to return by itself to leave its state untouched.
bool Refuse(const char* what) {
    Log::Warning(std::string("[Rigidbody] refused a non-finite ") + what);
    return true;
}
} // namespace

// Copies settings only. proxy_, world_, pending velocities, accumulated forces and move targets
// keep their header defaults, so the copy starts unregistered and its destructor cannot remove the
// source's body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_),
      inertia_(o.inertia_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      maxDepenetrationVelocity_(o.maxDepenetrationVelocity_),
      interpolation_(o.interpolation_),
      constraints_(o.constraints_) {}

Rigidbody::~Rigidbody() {
    // The world may be gone before the component; comparing with Existing() avoids calling through
    // a dangling world_.
    if (proxy_ && world_ && PhysicsWorld::Existing() == world_) world_->impl().RemoveBody(this);
}

void Rigidbody::OnParticipationChanged(bool participating) {
    if (participating) {
        // The proxy_ test keeps a body that is already registered from being added twice.
        if (PhysicsWorld* w = PhysicsWorld::Current(); w && !proxy_) w->impl().AddBody(this);
    } else if (proxy_ && world_) {
        world_->impl().RemoveBody(this);
    }
}

void Rigidbody::SetMass(float kg) {
    if (!std::isfinite(kg)) {
        Refuse("mass");
        return;
    }
    // The floor keeps the division by mass_ in AddForce finite: SetMass(0) stores 1e-7.
    mass_ = std::max(kg, 1e-7f);
    if (proxy_) world_->impl().BodyChanged(this);
}

void Rigidbody::SetDrag(float d) {
    if (std::isfinite(d)) drag_ = std::max(d, 0.0f);
}

void Rigidbody::SetAngularDrag(float d) {
    if (std::isfinite(d)) angularDrag_ = std::max(d, 0.0f);
}

void Rigidbody::SetUseGravity(bool on) {
    // Setting the same value again costs no rebuild.
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (proxy_) world_->impl().BodyChanged(this);
}

void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Both ways start from rest; pending pushes are dropped.
    force_ = torque_ = deltaV_ = deltaW_ = Vector3(0.0f);
    pendingVelocity_ = pendingAngularVelocity_ = Vector3(0.0f);
    if (proxy_) {
        proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
        proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
        world_->impl().BodyChanged(this);
    }
}

Vector3 Rigidbody::centerOfMass() const { return centerOfMass_; }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) {
        Refuse("centre of mass");
        return;
    }
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (proxy_) world_->impl().BodyChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
    // centerOfMass_ keeps the old custom value until the world computes a new one.
    customCenterOfMass_ = false;
    if (proxy_) world_->impl().BodyChanged(this);
}

// The offset is rotated but not scaled, so centerOfMass_ is in world-length units along the
// object's axes.
Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

Vector3 Rigidbody::inertiaTensor() const { return inertia_; }

Vector3 Rigidbody::velocity() const {
    return proxy_ ? detail::ToGlm(proxy_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) {
        Refuse("velocity");
        return;
    }
    if (isKinematic_) return;
    if (!proxy_) {
        pendingVelocity_ = v;
        return;
    }
    proxy_->body->setLinearVelocity(detail::ToBt(v));
    // A zero velocity does not wake a sleeping body; any other must, since Bullet does not move
    // sleeping ones.
    if (Vec::SqrMagnitude(v) > 0.0f) proxy_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ ? detail::ToGlm(proxy_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) {
        Refuse("angular velocity");
        return;
    }
    if (isKinematic_) return;
    if (!proxy_) {
        pendingAngularVelocity_ = w;
        return;
    }
    proxy_->body->setAngularVelocity(detail::ToBt(w));
    if (Vec::SqrMagnitude(w) > 0.0f) proxy_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!proxy_) return pendingVelocity_ + Vec::Cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody* b = proxy_->body.get();
    // Bullet expects the offset from the centre of mass in world axes, hence the subtraction. With
    // w = (0, 0, 2) and offset (3, 0, 0), the spin adds (0, 6, 0).
    return detail::ToGlm(b->getVelocityInLocalPoint(detail::ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::SetMaxAngularVelocity(float radPerSecond) {
    if (std::isfinite(radPerSecond)) maxAngularVelocity_ = std::max(radPerSecond, 0.0f);
}

void Rigidbody::SetMaxDepenetrationVelocity(float metresPerSecond) {
    if (std::isfinite(metresPerSecond)) maxDepenetrationVelocity_ = std::max(metresPerSecond, 0.0f);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Refuse("force");
        return;
    }
    if (isKinematic_) return;
    // Modes reduce to two sums: force_ for pushes lasting the step, deltaV_ for instant changes.
    // At mass 2, an Acceleration of 3 adds 6 to force_ and an Impulse of 6 adds 3 to deltaV_.
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: deltaV_ += force / mass_; break;
    case ForceMode::VelocityChange: deltaV_ += force; break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (!Finite(force) || !Finite(worldPosition)) {
        Refuse("force");
        return;
    }
    if (isKinematic_) return;
    AddForce(force, mode);
    // The lever arm starts at the centre of mass, so a force through it gives no torque. Force (0,
    // 0, 10) at offset (2, 0, 0) gives torque (0, -20, 0).
    AddTorque(Vec::Cross(worldPosition - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Refuse("torque");
        return;
    }
    if (isKinematic_) return;
    // The inertia is diagonal in the object's axes: turn into them and back.
    Quaternion q = rotation();
    auto inertiaTimes = [&](const Vector3& v) { return q * (inertia_ * (glm::inverse(q) * v)); };
    auto inverseInertiaTimes = [&](const Vector3& v) {
        // An axis with zero inertia gets inverse 0, so an impulse about it adds no spin instead of
        // dividing by zero.
        Vector3 inv(inertia_.x > 0 ? 1 / inertia_.x : 0, inertia_.y > 0 ? 1 / inertia_.y : 0,
                    inertia_.z > 0 ? 1 / inertia_.z : 0);
        return q * (inv * (glm::inverse(q) * v));
    };
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += inertiaTimes(torque); break;
    case ForceMode::Impulse: deltaW_ += inverseInertiaTimes(torque); break;
    case ForceMode::VelocityChange: deltaW_ += torque; break;
    }
}

Vector3 Rigidbody::position() const {
    return proxy_ ? detail::PhysicsWorldImpl::ObjectPosition(proxy_) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return proxy_ ? detail::PhysicsWorldImpl::ObjectRotation(proxy_) : transform()->rotation();
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    if (!Finite(worldPosition)) {
        Refuse("position");
        return;
    }
    if (!proxy_) {
        transform()->SetPosition(worldPosition);
        return;
    }
    // Only the target is recorded, so a second call before the step replaces the first.
    hasMovePosition_ = true;
    movePosition_ = worldPosition;
}

void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
    if (!Finite(worldRotation)) {
        Refuse("rotation");
        return;
    }
    if (!proxy_) {
        transform()->SetRotation(worldRotation);
        return;
    }
    hasMoveRotation_ = true;
    // Normalized because callers may pass a quaternion of any length, while a pose needs a unit
    // one.
    moveRotation_ = Quat::Normalize(worldRotation);
}

void Rigidbody::Sleep() {
    if (!proxy_) {
        pendingSleep_ = true;
        return;
    }
    if (isKinematic_) return;
    btRigidBody* b = proxy_->body.get();
    // Velocities are cleared first so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Cleared even without a proxy, cancelling an earlier Sleep() made before the body joined the
    // world.
    pendingSleep_ = false;
    if (proxy_ && !isKinematic_) proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return proxy_ ? proxy_->body->getActivationState() == ISLAND_SLEEPING : pendingSleep_;
}

void Rigidbody::SetConstraints(unsigned flags) {
    // Drops bits outside the six freeze flags: 0xFF becomes 0x7E.
    constraints_ = flags & FreezeAll;
    if (proxy_) world_->impl().BodyChanged(this);
}

} // namespace engine
