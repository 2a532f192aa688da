/*
 * Finds or creates the physics world of the running engine, ties it to the frame and forwards the
 * public calls to the implementation. Current installs the world and adds two hooks, one that
 * steps it and one that queues the pose blend. The setters guard their input, since layer numbers
 * index straight into the matrix and shift its bits.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
PhysicsWorld* PhysicsWorld::Existing() {
    Engine* e = Engine::Current();
    return e ? e->Find<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (PhysicsWorld* w = e->Find<PhysicsWorld>()) return w;
    // The engine owns the world, so it goes when the engine goes (after the engine has
    // destroyed its objects and they have left the world).
    PhysicsWorld* w = e->Install(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(*e)));
    w->stepHook_ = e->AddHook(Phase::Physics, [w] { w->Step(Time::fixedDeltaTime()); });
    // The blend of interpolated bodies is set after the frame's fixed steps and before
    // Update: the dispatcher's queue runs exactly there.
    w->blendHook_ = e->AddHook(Phase::Input, [w] {
        if (!w->impl_->HasInterpolatingBodies()) return;
        MainThreadDispatcher::Enqueue([w] {
            // The queued call can outlive this world, so the pointer is compared with the live
            // world before it is used.
            if (PhysicsWorld::Existing() == w) w->impl_->ApplyInterpolation();
        });
    });
    return w;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : impl_(std::make_unique<detail::PhysicsWorldImpl>(this)), engine_(&engine) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
    // One NaN or infinite component would spread to every falling body, so the old gravity is
    // kept.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    impl_->SetGravity(g);
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t* m = impl_->layerMatrix_;
    if (ignore) {
        // The matrix is kept symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of
        // row 5, so either order of a pair gives one answer.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersCollide(a, b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0u : impl_->layerMatrix_[layer];
}

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

} // namespace engine
