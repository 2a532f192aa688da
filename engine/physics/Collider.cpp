/*
 * Ties a collider's settings and lifetime to its registration in the physics world.
 * OnParticipationChanged adds and removes it, and the destructor removes it if that has not
 * happened yet. While proxy_ is set, trigger and shape changes are passed to the world; without
 * one they stay in the fields until the collider is added.
 */
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Copies settings only: proxy_, world_ and the cached body start empty, so the copy has to join
// the world itself.
Collider::Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), material_(o.material_) {}

Collider::~Collider() { LeaveWorld(); }

// Comparing with the existing world first keeps a collider that outlives its world from calling
// through a dangling world_.
void Collider::LeaveWorld() {
    if (proxy_ && world_ && PhysicsWorld::Existing() == world_) world_->impl().RemoveCollider(this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (proxy_) world_->impl().ColliderTriggerChanged(this);
}

void Collider::SetSharedMaterial(PhysicMaterialPtr material) { material_ = std::move(material); }

Rigidbody* Collider::attachedRigidbody() const {
    // Asked for every contact of every step: kept until a parent, an active flag or a
    // component changes anywhere.
    if (attachedBody_.fresh()) return attachedBody_.get();
    // The walk starts at the collider's own object, and an inactive or disabled Rigidbody is
    // passed over in favour of one higher up.
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (!o) break;
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return attachedBody_.Set(rb);
    }
    return attachedBody_.Set(nullptr);
}

int Collider::layer() const { return gameObject() ? gameObject()->layer() : 0; }

Vector3 Collider::ClosestPoint(const Vector3& position) const { return position; }

void Collider::OnParticipationChanged(bool participating) {
    if (participating) {
        if (PhysicsWorld* w = PhysicsWorld::Current(); w && !proxy_) w->impl().AddCollider(this);
    } else if (proxy_ && world_) {
        world_->impl().RemoveCollider(this);
    }
}

void Collider::MarkShapeDirty() {
    if (proxy_) world_->impl().ColliderShapeChanged(this);
}

} // namespace engine
