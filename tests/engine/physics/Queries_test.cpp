/*
 * Places colliders at known positions and checks what ray casts, sphere casts, overlaps and
 * closest-point calls report about them. Most scenes use the Lane, whose faces give round expected
 * distances and whose middle trigger tells the trigger options apart. Queries are made straight
 * after building or changing a scene, without a step, so they also show that pending transform and
 * layer changes are applied first. Only the triangle mesh test steps the simulation, to let a ball
 * come to rest.
 */
#include "PhysicsTestUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

// Three boxes ahead along +z at 5, 10 and 15 m; the middle one is a trigger.
struct Lane {
    // Each box is 1 m deep, so the faces toward the origin are at 4.5, 9.5 and 14.5.
    GameObject *near, *mid, *far;
    Lane() {
        near = StaticBox("near", {0, 0, 5}, {1, 1, 1});
        mid = StaticBox("mid", {0, 0, 10}, {1, 1, 1});
        mid->GetComponent<BoxCollider>()->SetTrigger(true);
        far = StaticBox("far", {0, 0, 15}, {1, 1, 1});
    }
};

// Keeps the order of the hits, so a comparison with a list of names checks sorting as well as
// content.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
}

TEST(Queries, RaycastHitsTheNearestWithPointNormalAndDistance) {
    Engine e;
    Lane lane;
    RaycastHit hit;
    // The direction has length 2 on purpose. The distance must still be 4.5 m, not 2.25 direction
    // lengths.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject(), lane.near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), lane.near->transform());
    // The near face is at 4.5, half a metre beyond this range.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f)) << "wrong way";
}

TEST(Queries, BoxEdgesAreSharpForRays) {
    // Two road segments meeting at z = 0: a ray down anywhere near the seam reads the top.
    Engine e;
    // Segment a covers z from -50 to 0 and b from 0 to 50, with both tops at y = 0. A ray that
    // caught one of the side faces in the seam would report a normal along z.
    StaticBox("a", {0, -0.5f, -25}, {16, 1, 50});
    StaticBox("b", {0, -0.5f, 25}, {16, 1, 50});
    for (float z : {-0.03f, -0.001f, 0.0f, 0.001f, 0.02f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({1, 0.45f, z}, {0, -1, 0}, hit)) << z;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f) << z;
        EXPECT_NEAR(hit.distance, 0.45f, 1e-5f) << z;
    }
    // And within the rounding of an outer edge, a slanted ray reads the face it enters.
    RaycastHit hit;
    // The ray starts 5 mm inside the edge at x = 8 and leans inward. Falling 0.5 m moves it 0.01 m
    // to x = 7.985, so it enters through the top, not the side.
    ASSERT_TRUE(Physics::Raycast({7.995f, 0.5f, 0}, {-0.02f, -1, 0}, hit, 2.0f));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
}

TEST(Queries, RaycastAllIsNearestFirstAndHonoursTheTriggerChoice) {
    Engine e;
    Lane lane;
    auto v = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
    EXPECT_EQ(Names(v), (std::vector<std::string>{"near", "mid", "far"}));
    // Passing Ignore leaves out the middle trigger for this call only, whatever the global setting
    // says.
    auto solidOnly = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore);
    EXPECT_EQ(Names(solidOnly), (std::vector<std::string>{"near", "far"}));
    // The global setting decides just for calls that name no trigger choice. The explicit Collide
    // below still finds the middle box.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f)), (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::DefaultRaycastLayers,
                                        QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"near", "mid", "far"}));
}

TEST(Queries, LayerMasksAndTheIgnoreRaycastLayer) {
    Engine e;
    Lane lane;
    lane.near->SetLayer(Physics::IgnoreRaycastLayer);
    lane.far->SetLayer(9);
    RaycastHit hit;
    // Near is left out by its layer and mid by being a trigger, so the first box that counts is
    // the far one on layer 9.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), lane.far) << "layer 2 is left out of the default mask";
    // None of the three boxes is on layer 8.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 8));
    // The full mask brings layer 2 back in, so the nearest box is found again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject(), lane.near);
}

TEST(Queries, ALayerChangeAndAMoveApplyToTheVeryNextCast) {
    Engine e;
    Lane lane;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), lane.near);
    lane.near->SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The middle box is a trigger, but triggers are hit by default when the call does not say
    // otherwise.
    EXPECT_EQ(hit.collider->gameObject(), lane.mid);
    lane.near->SetLayer(0);
    lane.near->transform()->SetPosition({0, 0, 2});  // moved by game code, no step between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), lane.near);
    // The near box is now centred at z = 2, so its face is at 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

// Layers are tested for each collider, not for the body as a whole. The car's box covers z from -2
// to 2 and the bumper from 2 to 3, so hiding the box exposes the bumper behind it.
TEST(Queries, CastsFilterEachColliderOfACompoundBody) {
    // The car moves its own colliders to layer 2 for a moment to cast past itself.
    Engine e;
    auto* car = DynamicBox("car", {0, 0, 0}, {2, 1, 4}, 1000);
    car->SetUseGravity(false);
    auto* bumper = GameObject::Create("bumper", car->transform());
    bumper->transform()->SetLocalPosition({0, 0, 2.5f});
    bumper->AddComponent<BoxCollider>();
    StaticBox("wall", {0, 0, 10}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), car->gameObject());
    car->gameObject()->SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), bumper);
    // The hit names the child's collider, but its rigidbody and transform are those of the body
    // that owns it. Code that needs the part itself must go through the collider.
    EXPECT_EQ(hit.rigidbody(), car);
    EXPECT_EQ(hit.transform(), car->transform());
    bumper->SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    car->gameObject()->SetLayer(0);
    bumper->SetLayer(0);
    ASSERT_TRUE(Physics::Linecast({0, 0, -10}, {0, 0, 20}, hit));
    EXPECT_EQ(hit.collider->gameObject(), car->gameObject());
    // The segment ends at z = -3, one metre short of the car's rear face at -2.
    EXPECT_FALSE(Physics::Linecast({0, 0, -10}, {0, 0, -3}));
}

TEST(Queries, SphereCastHitsTheNearestAndHonoursMasksAndTriggers) {
    Engine e;
    Lane lane;
    // The box begins at x = 1.2 - 0.5 = 0.7. A sphere of radius 0.8 along the axis catches its
    // edge, while a ray at x = 0 does not.
    auto* side = StaticBox("side", {1.2f, 0, 3}, {1, 1, 1});  // off the ray, inside the sphere's sweep
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject(), side);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.9f)) << "a ray passes it";
    side->SetLayer(9);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, 100.0f, ~(1 << 9)));
    EXPECT_EQ(hit.collider->gameObject(), lane.near);
    // The distance is how far the centre travels: the face is at 4.5 and the sphere touches it
    // when its centre is at 3.7.
    EXPECT_NEAR(hit.distance, 5.0f - 0.5f - 0.8f, 2e-3f);
    // The rival's sensors see traffic whose bodies are triggers; the car's own casts skip them.
    lane.near->SetLayer(9);
    // The mask now drops both side and near, so only the trigger choice decides between mid here
    // and far below.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 100.0f, ~(1 << 9), QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject(), lane.mid);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 100.0f, ~(1 << 9), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), lane.far);
    auto all = Physics::SphereCastAll({0, 0, 0}, 0.8f, {0, 0, 1}, 100.0f, Physics::AllLayers);
    // Ordered by travel, not by centre. The sphere meets the edge of side after about 2.11 m and
    // the face of near after 3.7 m.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"side", "near", "mid", "far"}));
}

// The sphere begins wholly inside the first box, which must neither be reported nor stop the cast
// from reaching the one ahead.
TEST(Queries, SphereCastDoesNotHitWhatItStartsIn) {
    Engine e;
    StaticBox("around", {0, 0, 0}, {2, 2, 2});
    auto* ahead = StaticBox("ahead", {0, 0, 6}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject(), ahead);
}

TEST(Queries, OverlapSphereFindsTouchedColliders) {
    Engine e;
    Lane lane;
    // Reaches z from 9.3 to 10.7, so it overlaps only the middle box.
    auto found = Physics::OverlapSphere({0, 0, 10}, 0.7f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), lane.mid);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 0.7f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    // From z = 7.5 the end of near at 5.5 and the face of mid at 9.5 are both 2.0 m away, inside
    // the radius of 2.2. Far is 7 m away.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7.5f}, 2.2f).size(), 2u);
}

// A zero direction, a NaN, a negative range or a negative radius gives an empty answer instead of
// a hit. Infinity is a valid range and must not be refused along with them.
TEST(Queries, BadArgumentsFindNothing) {
    Engine e;
    Lane lane;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity)) << "an endless ray is fine";
}

TEST(Queries, ClosestPointOnEachShape) {
    Engine e;
    auto* boxObj = StaticBox("box", {0, 0, 10}, {2, 2, 4});
    boxObj->transform()->SetRotation(Quat::Euler(0, 90, 0));  // now 4 m along x, 2 m along z
    auto* box = boxObj->GetComponent<BoxCollider>();
    auto* sphereObj = GameObject::Create("sphere");
    auto* sphere = sphereObj->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    auto* capObj = GameObject::Create("capsule");
    capObj->transform()->SetPosition({20, 0, 0});
    auto* capsule = capObj->AddComponent<CapsuleCollider>();  // y axis, 2 m, radius 0.5
    auto* hullObj = GameObject::Create("hull");
    hullObj->transform()->SetPosition({-20, 0, 0});
    auto* hull = hullObj->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    // The index list is empty, so the convex shape comes from the eight corners alone: a cube
    // reaching 1 m each way.
    hull->SetSharedMesh(CollisionMesh::Create({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1},
                                               {-1, 1, 1}, {1, 1, 1}},
                                              {}));
    struct Case {
        Collider* c;
        Vector3 in, out;
    };
    // A point outside moves to the surface, and a point inside comes back unchanged. For the
    // turned box, x = 5 is pulled to 2, where an unturned one would give 1. The capsule answers 1
    // above its centre and 0.5 to the side.
    for (const Case& k : {Case{box, {5, 0, 10}, {2, 0, 10}}, Case{box, {1, 0.5f, 10.5f}, {1, 0.5f, 10.5f}},
                          Case{box, {0, 0, 0}, {0, 0, 9}}, Case{sphere, {0, 3, 0}, {0, 1, 0}},
                          Case{sphere, {0.2f, 0, 0}, {0.2f, 0, 0}}, Case{capsule, {20, 5, 0}, {20, 1, 0}},
                          Case{capsule, {22, 0, 0}, {20.5f, 0, 0}}, Case{hull, {-20, 0, 5}, {-20, 0, 1}},
                          Case{hull, {-20.5f, 0, 0}, {-20.5f, 0, 0}}}) {
        Vector3 got = k.c->ClosestPoint(k.in);
        EXPECT_NEAR(Vec::Distance(got, k.out), 0.0f, 2e-3f) << k.c->gameObject()->name() << " " << k.in.x << ","
                                                             << k.in.y << "," << k.in.z;
    }
}

TEST(Queries, TriangleMeshesAreHitFromEitherSideAndShareTheirData) {
    Engine e;
    // Four vertices allow indices 0 to 3, so the triangle naming 9 is dropped and the two valid
    // ones still form the quad.
    auto mesh = CollisionMesh::Create({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3, 0, 9, 1});
    EXPECT_EQ(mesh->triangleCount(), 2) << "the triangle with an index out of range is dropped";
    // Both roads use the same mesh object. The position belongs to each collider, so the quads lie
    // apart, around x = 0 and x = 20.
    for (float x : {0.0f, 20.0f}) {
        auto* road = GameObject::Create("road");
        road->transform()->SetPosition({x, 0, 0});
        road->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // From below the normal points down: it faces the side the ray came from, not a fixed side of
    // the triangle.
    ASSERT_TRUE(Physics::Raycast({0, -2, 1}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    // A dynamic ball rests on it.
    auto* ball = DynamicSphere("ball", {0, 2, 0}, 0.5f, 1);
    Steps(e, 100);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

} // namespace
