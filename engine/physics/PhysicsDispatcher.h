#pragma once
// Internal to engine/physics: decides which pairs of collision objects the narrow
// phase looks at, from the game's rules rather than Bullet's groups: never two parts
// of one body; triggers only with a body on one side; solids only with a dynamic body
// on one side; the layer matrix for single colliders (compound children are filtered
// per child by the shape-pair callback). Two resting sides keep their last contacts.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

class PhysicsWorldImpl;

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorldImpl* world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorldImpl* world_;
};

} // namespace engine::detail
