#pragma once
// What a contact callback receives. Built by the physics world after a step and handed
// to OnCollisionEnter/Stay/Exit of every component on the receiving collider's object
// and on its body's object. "This" is the receiving side, "other" the collider it
// touches. The references read empty when their collider is destroyed during the
// callback pass, so a receiver may destroy either side safely.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};   // world, midway between the two surfaces
    Vector3 normal{0.0f};  // unit, pointing from the other collider toward this body
    float separation = 0;  // m, negative while penetrating
    Vector3 impulse{0.0f}; // normal impulse this side received at the point in the step, N s
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

class Collision {
public:
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // its attached body; empty for a static collider
    // Velocity of the other body minus this body's, both taken before the step's solver
    // (zero for a static side). A car driving into a wall at +5 m/s along z reads
    // (0, 0, -5).
    Vector3 relativeVelocity{0.0f};
    // Sum of the contact impulses this side received in the step (N s).
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;  // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    // The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
