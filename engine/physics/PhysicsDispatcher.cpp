/*
 * Reduces both objects of a candidate pair to a Side through their user index and pointer, then
 * refuses the pair at the first rule that fails.
 */
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::detail {
namespace {

struct Side {
    ColliderProxy* collider = nullptr;  // a single collider object
    BodyProxy* body = nullptr;          // the body it is (or is attached to)
    bool trigger = false;
    bool dynamic = false;
};

Side Classify(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kBodyProxy) {
        s.body = static_cast<BodyProxy*>(o->getUserPointer());
        // Uses the state last built into Bullet, which can trail the component until the next
        // sync.
        s.dynamic = !s.body->builtKinematic;
    } else if (o->getUserIndex() == kColliderProxy) {
        s.collider = static_cast<ColliderProxy*>(o->getUserPointer());
        s.body = s.collider->body;
        s.trigger = s.collider->builtTrigger;
    }
    return s;
}

} // namespace

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    Side sa = Classify(a), sb = Classify(b);
    if ((!sa.collider && !sa.body) || (!sb.collider && !sb.body)) return false;
    if (sa.body && sa.body == sb.body) return false;
    if (sa.trigger || sb.trigger) {
        // An attached trigger brings its body along, so a trigger on a kinematic body passes
        // against a static solid; sleep is not looked at here.
        if (!sa.body && !sb.body) return false;
    } else {
        if (!sa.dynamic && !sb.dynamic) return false;
        if (!a->isActive() && !b->isActive()) return false;
    }
    if (sa.collider && sb.collider)
        return world_->LayersCollide(sa.collider->collider->layer(), sb.collider->collider->layer());
    return true;
}

} // namespace engine::detail
