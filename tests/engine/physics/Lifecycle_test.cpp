/*
 * Checks when objects join and leave the physics world and when changes to them become visible.
 * Each test keeps an Engine alive for its scene and observes the result through body and collider
 * counts, ray casts and mass properties. Several checks deliberately run no step between a change
 * and a query, because a query has to pick up pending changes by itself. Destroy is the exception,
 * as it waits for the frame to finish.
 */
#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace physics_test;

namespace {

// Layer pairs and gravity are set through static calls but belong to the running engine's world,
// so they must not leak into the next one.
TEST(PhysicsLifecycle, EachEngineGetsAFreshWorld) {
    {
        Engine e;
        Physics::IgnoreLayerCollision(3, 4);
        Physics::SetGravity({0, -1, 0});
        DynamicSphere("b", {0, 0, 0}, 0.5f, 1);
        EXPECT_EQ(PhysicsWorld::Current()->bodyCount(), 1);
    }
    // With the first engine out of scope and the second not yet built, there is no world to
    // return.
    EXPECT_EQ(PhysicsWorld::Existing(), nullptr);
    Engine e;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
    EXPECT_EQ(PhysicsWorld::Current()->bodyCount(), 0);
}

TEST(PhysicsLifecycle, CollidersAndBodiesTakePartWhileActiveAndEnabled) {
    Engine e;
    auto* rb = DynamicBox("car", {0, 0, 0}, {1, 1, 1}, 1);
    auto* box = rb->gameObject()->GetComponent<BoxCollider>();
    PhysicsWorld* w = PhysicsWorld::Current();
    EXPECT_EQ(w->colliderCount(), 1);
    EXPECT_EQ(w->bodyCount(), 1);
    box->SetEnabled(false);
    EXPECT_EQ(w->colliderCount(), 0);
    // No step has run since the collider was switched off, so the removal must reach queries at
    // once.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
    // Deactivating the object takes out body and collider together, whereas disabling the box
    // above took out only the collider.
    rb->gameObject()->SetActive(false);
    EXPECT_EQ(w->colliderCount(), 0);
    EXPECT_EQ(w->bodyCount(), 0);
    rb->gameObject()->SetActive(true);
    Destroy(rb->gameObject());
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f)) << "Destroy waits for the end of the frame";
    // One step of gravity lowers the box by only about 4 mm, so a miss after this frame means it
    // was destroyed, not that it fell out of the ray. From here on rb and box dangle.
    e.RunFrame(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f));
    EXPECT_EQ(w->colliderCount(), 0);
}

TEST(PhysicsLifecycle, InstantiateCopiesSettingsIntoNewBodies) {
    Engine e;
    auto* rb = DynamicBox("traffic", {0, 0, 0}, {2, 1, 4}, 3);
    rb->SetUseGravity(false);
    auto* wheel = GameObject::Create("wheel", rb->transform());
    wheel->AddComponent<WheelCollider>()->SetRadius(0.4f);
    rb->gameObject()->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* copy = Instantiate(rb->gameObject());
    // The copy starts where the original is. It is moved aside so that the ray at x = 10 can meet
    // only the copy.
    copy->transform()->SetPosition({10, 0, 0});
    auto* crb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(crb, rb);
    EXPECT_FLOAT_EQ(crb->mass(), 3.0f);
    EXPECT_FALSE(crb->useGravity());
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vector3(2, 1, 4));
    EXPECT_FLOAT_EQ(copy->GetComponentInChildren<WheelCollider>()->radius(), 0.4f);
    EXPECT_EQ(PhysicsWorld::Current()->bodyCount(), 2);
    // Two for each car: its box and the wheel of its child. Triggers and wheels count as colliders
    // too.
    EXPECT_EQ(PhysicsWorld::Current()->colliderCount(), 4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, -10}, {0, 0, 1}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), copy);
}

// The changes add up, and each cast must see the newest shape without a step. The near face goes
// from 10 - 0.5 = 9.5 to 10 - 2.5 = 7.5 with the longer box, then to 7.5 - 2 = 5.5 with the
// shifted centre.
TEST(PhysicsLifecycle, ShapeChangesReachTheNextQuery) {
    Engine e;
    auto* go = StaticBox("wall", {0, 0, 10}, {1, 1, 1});
    auto* box = go->GetComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    box->SetSize({1, 1, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    box->SetCenter({0, 0, -2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    go->transform()->SetLocalScale({1, 1, 2});  // centre and size scale with the transform
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Doubling the z scale turns the centre offset of -2 into -4 and the half length of 2.5 into
    // 5, which leaves 1 m.
    EXPECT_NEAR(hit.distance, 10.0f - 4.0f - 5.0f, 1e-3f);
}

TEST(PhysicsLifecycle, ChildCollidersMovedByGameCodeReshapeTheirBody) {
    Engine e;
    auto* rb = DynamicBox("car", {0, 0, 0}, {1, 1, 1}, 2);
    rb->SetUseGravity(false);
    auto* part = GameObject::Create("part", rb->transform());
    part->AddComponent<BoxCollider>();
    // The two boxes coincide at first, so the centre of mass starts at the body's origin.
    part->transform()->SetLocalPosition({0, 0, 0});
    Steps(e, 1);
    EXPECT_NEAR(rb->centerOfMass().z, 0.0f, 1e-5f);
    part->transform()->SetLocalPosition({0, 0, 2});
    RaycastHit hit;
    // This cast also applies the child's move, so the mass properties below are current although
    // no step has run. The child spans z = 1.5 to 2.5, and the ray coming from +z meets its far
    // face.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    // Both boxes have the same volume and share the 2 kg equally, so the centre lies half way: (0
    // + 2) / 2 = 1.
    EXPECT_NEAR(rb->centerOfMass().z, 1.0f, 1e-5f);
    // Two unit boxes of 1 kg each a metre off the centre of mass along z.
    EXPECT_NEAR(rb->inertiaTensor().x, 2.0f * (1.0f / 6.0f + 1.0f), 1e-3f);
    EXPECT_NEAR(rb->inertiaTensor().z, 2.0f / 6.0f, 1e-3f);
    EXPECT_NEAR(rb->position().z, 0.0f, 1e-5f);  // the body stays where it was
    // Moved again, step after step: the compound keeps up.
    for (float z : {3.0f, -2.0f}) {
        part->transform()->SetLocalPosition({0, 0, z});
        Steps(e, 1);
        EXPECT_NEAR(rb->centerOfMass().z, z / 2, 1e-5f);
        ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
        // At z = 3 the ray from behind meets the car's own box at -0.5. At z = -2 the part is in
        // front of it and is hit at -2.5.
        EXPECT_NEAR(hit.point.z, std::min(z, 0.0f) - 0.5f, 1e-3f);
    }
    // Re-parented out of the body: static from then on.
    part->transform()->SetParent(nullptr);
    Steps(e, 1);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // With the part gone, only the car's own box counts and the centre returns to the origin.
    EXPECT_NEAR(rb->centerOfMass().z, 0.0f, 1e-5f);
}

} // namespace
