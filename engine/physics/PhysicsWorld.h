#pragma once
// The physics world of the running engine, on Bullet. The engine owns it (the platform
// makes it; a bare engine makes it on first use: a collider or body taking part, or a
// query); it steps in the engine's frame at Phase::Physics and lives as long as that
// engine. Main thread only.
//
// One physics step (the engine's fixed step, Time::fixedDeltaTime; none while the time
// scale is 0):
//   1. bring the world up to date: colliders and bodies that joined, left or changed;
//      transforms moved by game code since the last step (Transform::changeStamp)
//      teleport their bodies and colliders; pending MovePosition/MoveRotation;
//   2. accumulated forces, torques and velocity changes, drag;
//   3. wheel suspension casts and forces;
//   4. one world step of exactly dt;
//   5. angular speeds clamped, body poses written to their transforms;
//   6. contact and trigger callbacks (Enter/Stay/Exit per collider pair), delivered
//      after the whole pass from a list, so receivers may move, switch, add, remove,
//      deactivate or destroy objects; such changes reach the world at the next step
//      or query. Colliders that leave the world (disabled, deactivated, destroyed) drop
//      their contacts without Exit callbacks.
// Callbacks go to every component of the collider's object and, when different, of its
// body's object, disabled components included (so a receiver can enable itself).
// Collision callbacks need a dynamic body on one side; trigger callbacks need a body
// (kinematic counts) on one side.
#include "engine/core/EngineSubsystem.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class PhysicsWorldImpl;
}

class PhysicsWorld final : public EngineSubsystem {
public:
    // The running engine's world, made and installed on first use; null without an engine.
    static PhysicsWorld* Current();
    // The running engine's world if it has been made, else null.
    static PhysicsWorld* Existing();

    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of dt seconds (the frame hook calls it with the fixed step).
    void Step(float dt);
    // Brings the world up to date with moved transforms and changed colliders now (every
    // query does this itself).
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t LayerCollisionMask(int layer) const;  // bit n set: collides with layer n

    int64_t stepCount() const;
    int bodyCount() const;
    int colliderCount() const;

    detail::PhysicsWorldImpl& impl() { return *impl_; }

private:
    explicit PhysicsWorld(Engine& engine);
    std::unique_ptr<detail::PhysicsWorldImpl> impl_;
    Engine* engine_;
    HookHandle stepHook_, blendHook_;
};

} // namespace engine
