#pragma once
// Base of every collider. A collider takes part in the physics world while its
// component is active and enabled. Solid colliders in the subtree of an object with a
// Rigidbody form one compound shape on the nearest such ancestor (the attached body);
// colliders without a body are static and follow their transform when it moves;
// triggers report overlaps instead of colliding. The collider's layer is its object's
// layer, read at every query and contact, so a change applies at once.
//
// Setting changes (size, trigger flag, material, ...) reach the world before the next
// physics step or query. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ShapeBuild;
struct ColliderProxy;
class PhysicsWorldImpl;
} // namespace detail

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    const PhysicMaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicMaterialPtr material);

    // The nearest Rigidbody on this object or an ancestor that takes part in physics;
    // null for a static collider.
    Rigidbody* attachedRigidbody() const;

    int layer() const;

    // The point on (or in) this collider nearest to `position`; `position` itself when
    // it is inside. Uses the collider's current transform.
    virtual Vector3 ClosestPoint(const Vector3& position) const;

protected:
    void OnParticipationChanged(bool participating) override;
    // Subclasses call this when a value that shapes the collider changes.
    void MarkShapeDirty();
    // Leaves the world if still in it; a subclass whose state the world touches calls it
    // from its own destructor, while that state is alive.
    void LeaveWorld();

private:
    mutable HierarchyCached<Rigidbody> attachedBody_;
    friend class detail::PhysicsWorldImpl;
    friend class PhysicsWorld;
    // Builds the world shape for this collider at the given absolute scale, centred
    // at the collider's local centre; false when it has no shape (wheel colliders).
    virtual bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const = 0;
    // Local centre of the shape in the collider's transform (before scale).
    virtual Vector3 shapeCenter() const { return Vector3(0.0f); }
    virtual bool isWheel() const { return false; }

    bool isTrigger_ = false;
    PhysicMaterialPtr material_;
    detail::ColliderProxy* proxy_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
