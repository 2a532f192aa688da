/*
 * Builds one-collider objects, advances the engine by whole steps and records contact callbacks as
 * text for the tests to count. The builders need a running Engine and hand back raw pointers to
 * objects the caller does not own. A log has to be added to an object before the steps whose
 * contacts it should hear.
 */
#pragma once
// Small scene builders shared by the physics tests.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace physics_test {

// No Rigidbody is added, which is what makes the box static. Adding one later turns it into a
// dynamic box.
inline engine::GameObject* StaticBox(const std::string& name, engine::Vector3 pos, engine::Vector3 size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

// Returns the body, not the object. The object and its collider are reached through gameObject().
inline engine::Rigidbody* DynamicBox(const std::string& name, engine::Vector3 pos, engine::Vector3 size, float mass) {
    auto* go = StaticBox(name, pos, size);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

inline engine::Rigidbody* DynamicSphere(const std::string& name, engine::Vector3 pos, float radius, float mass) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

// Steps exactly n physics steps of the default 0.02 s (one frame each).
inline void Steps(engine::Engine& e, int n) {
    // One step per frame holds only while the fixed step is 0.02 s and the time scale is 1. Tests
    // that change either drive the frames themselves.
    for (int i = 0; i < n; ++i) e.RunFrame(0.02f);
}

// Records contact callbacks as "Enter:other" lines, with the last collision kept.
struct ContactLog : engine::Component {
    std::vector<std::string> lines;
    // These values come from the latest enter or stay. Exit and trigger callbacks leave them
    // alone, so after a separation they still describe the last touch.
    engine::Vector3 lastRelativeVelocity{0.0f};
    engine::Vector3 lastImpulse{0.0f};
    engine::Vector3 lastNormal{0.0f};
    int lastContactCount = 0;
    // The name is that of the object holding the other collider, not of its body, so a child part
    // appears under its own name. A missing collider is logged as "?".
    void Note(const char* what, engine::Collider* other) {
        lines.push_back(std::string(what) + ":" + (other ? other->gameObject()->name() : "?"));
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", c.collider.get());
        Keep(c);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        Note("CollisionStay", c.collider.get());
        Keep(c);
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.collider.get()); }
    void OnTriggerEnter(engine::Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(engine::Collider* o) override { Note("TriggerExit", o); }
    void Keep(const engine::Collision& c) {
        lastRelativeVelocity = c.relativeVelocity;
        lastImpulse = c.impulse;
        lastContactCount = c.contactCount();
        // Without contact points the previous normal is kept, since there is no first contact to
        // read.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    }
    // Counts exact matches, so the whole line is needed, such as "CollisionEnter:wall".
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    // Searching backwards from position 0 can match only at the start of the line. The prefix
    // "Collision" thus counts enter, stay and exit with any partner.
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

} // namespace physics_test
