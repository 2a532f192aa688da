/*
 * Runs small scenes through the engine and checks which contact callbacks arrive, how often and
 * with what data. Each test starts an Engine, builds objects with the shared helpers, attaches
 * ContactLog components before stepping, then reads the logs and poses. The HeadOn scene serves
 * the tests about collision data, the order of enter, stay and exit, and destruction inside a
 * callback. The remaining tests build their own floors to cover compound bodies, layer filtering
 * and surface materials.
 */
#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicMaterial.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

// A 2 kg ball at 5 m/s along +z into a static wall, no gravity, no bounce.
struct HeadOn {
    // These pointers own nothing. They dangle once a test destroys the ball or the wall, so such a
    // test must keep Ref handles beside them.
    Rigidbody* ball;
    GameObject* wall;
    ContactLog* ballLog;
    ContactLog* wallLog;
    // The wall's near face is at z = 3 - 0.5 = 2.5, so the ball touches it with its centre at z =
    // 2.0. At 5 m/s that takes 0.4 s, or about 20 steps of 0.02 s. An Engine must already be
    // running.
    HeadOn() {
        wall = StaticBox("wall", {0, 0, 3}, {4, 4, 1});
        ball = DynamicSphere("ball", {0, 0, 0}, 0.5f, 2);
        ball->SetUseGravity(false);
        ball->SetVelocity({0, 0, 5});
        ballLog = ball->gameObject()->AddComponent<ContactLog>();
        wallLog = wall->AddComponent<ContactLog>();
    }
};

TEST(Contacts, HeadOnCollisionCarriesRelativeVelocityImpulseAndNormals) {
    Engine e;
    HeadOn s;
    int steps = 0;
    while (s.ballLog->Count("CollisionEnter:wall") == 0 && steps++ < 100) Steps(e, 1);
    ASSERT_EQ(s.ballLog->Count("CollisionEnter:wall"), 1);
    // Other minus this, before the solver: the wall stands, the ball came at +5 along z.
    EXPECT_NEAR(s.ballLog->lastRelativeVelocity.z, -5.0f, 1e-3f);
    // The wall stopped it: the ball received m v = 10 N s against its motion.
    EXPECT_NEAR(s.ballLog->lastImpulse.z, -10.0f, 0.2f);
    EXPECT_NEAR(s.ballLog->lastNormal.z, -1.0f, 1e-3f) << "from the wall toward the ball";
    EXPECT_NEAR(s.ball->velocity().z, 0.0f, 0.05f);
    // The wall hears it too, from its side.
    EXPECT_EQ(s.wallLog->Count("CollisionEnter:ball"), 1);
    // Same contact with the roles swapped, so relative velocity, impulse and normal each change
    // sign against the ball's log.
    EXPECT_NEAR(s.wallLog->lastRelativeVelocity.z, 5.0f, 1e-3f);
    EXPECT_NEAR(s.wallLog->lastImpulse.z, 10.0f, 0.2f);
    EXPECT_NEAR(s.wallLog->lastNormal.z, 1.0f, 1e-3f);
}

TEST(Contacts, EnterOnceThenStayThenExitOnce) {
    Engine e;
    HeadOn s;
    // About 20 steps go on the approach, which leaves about 20 for resting contact and its stay
    // callbacks.
    Steps(e, 40);
    EXPECT_EQ(s.ballLog->Count("CollisionEnter:wall"), 1);
    EXPECT_GT(s.ballLog->Count("CollisionStay:wall"), 5) << "resting against the wall";
    EXPECT_EQ(s.ballLog->Count("CollisionExit:wall"), 0);
    // Ten steps at 3 m/s carry the ball about 0.6 m off the wall, enough to end the contact
    // without a second enter.
    s.ball->SetVelocity({0, 0, -3});
    Steps(e, 10);
    EXPECT_EQ(s.ballLog->Count("CollisionExit:wall"), 1);
    EXPECT_EQ(s.wallLog->Count("CollisionExit:ball"), 1);
    EXPECT_EQ(s.ballLog->Count("CollisionEnter:wall"), 1);
}

// The car object has a body but no collider, and the bumper has a collider but no body. One touch
// must reach both logs once, and the ground's name is recorded in each.
TEST(Contacts, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
    Engine e;
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* car = GameObject::Create("car");
    car->transform()->SetPosition({0, 1, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    auto* bodyLog = car->AddComponent<ContactLog>();
    auto* part = GameObject::Create("bumper", car->transform());
    part->AddComponent<BoxCollider>();
    auto* partLog = part->AddComponent<ContactLog>();
    Steps(e, 60);
    EXPECT_EQ(partLog->Count("CollisionEnter:ground"), 1);
    EXPECT_EQ(bodyLog->Count("CollisionEnter:ground"), 1);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

struct DestroyOnEnter : Component {
    // Chosen by the test before stepping. The Now variants destroy during the callback itself, the
    // plain ones through Destroy, which takes effect at the end of the frame.
    enum class What { Self, Other, SelfNow, OtherNow, DeactivateSelf } what = What::Self;
    int calls = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++calls;
        // Fetched before the switch, because after DestroyImmediate neither this component nor the
        // other object may be touched.
        GameObject* other = c.gameObject();
        switch (what) {
        case What::Self: Destroy(gameObject()); break;
        case What::Other: Destroy(other); break;
        case What::SelfNow: DestroyImmediate(gameObject()); break;
        case What::OtherNow: DestroyImmediate(other); break;
        case What::DeactivateSelf: gameObject()->SetActive(false); break;
        }
    }
};

TEST(Contacts, DestroyingOrDeactivatingInsideACallbackIsSafe) {
    using W = DestroyOnEnter::What;
    // A fresh engine and scene for each way, since the case before may have removed half of the
    // scene.
    for (W what : {W::Self, W::Other, W::SelfNow, W::OtherNow, W::DeactivateSelf}) {
        Engine e;
        HeadOn s;
        auto* killer = s.ball->gameObject()->AddComponent<DestroyOnEnter>();
        killer->what = what;
        // Another receiver on each side, after the destroying one.
        auto* wallLater = s.wall->AddComponent<ContactLog>();
        // Refs turn null when their object is destroyed, which the raw pointers in the scene
        // cannot show.
        Ref<GameObject> ball = s.ball->gameObject(), wall = s.wall;
        Steps(e, 40);
        bool ballGone = what == W::Self || what == W::SelfNow;
        bool wallGone = what == W::Other || what == W::OtherNow;
        EXPECT_EQ(!ball, ballGone) << static_cast<int>(what);
        EXPECT_EQ(!wall, wallGone) << static_cast<int>(what);
        // The killer component belongs to the ball, so its pointer may only be read while the ball
        // still exists.
        if (ball) {
            EXPECT_EQ(killer->calls, 1) << static_cast<int>(what);
        }
        if (wall) {
            // At most one, not exactly one: the ball may be gone or inactive before the wall's
            // receivers are called.
            EXPECT_LE(wallLater->Count("CollisionEnter:ball"), 1);
        }
        // The world goes on stepping with what is left.
        Steps(e, 5);
    }
}

TEST(Contacts, IgnoredLayerPairsPassThrough) {
    Engine e;
    // The pair has no order: it is set as (8, 9) and read back as (9, 8).
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    auto* floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor->SetLayer(9);
    auto* rb = DynamicSphere("ghost", {0, 2, 0}, 0.5f, 1);
    rb->gameObject()->SetLayer(8);
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    Steps(e, 60);
    // Free fall for 60 steps is about 7.2 m, which puts the ball near y = -5.2. Resting on the
    // floor it would be at 0.5.
    EXPECT_LT(rb->transform()->position().y, -1.0f);
    EXPECT_TRUE(log->lines.empty());
}

TEST(Contacts, LayerChangeMidContactEndsIt) {
    Engine e;
    Physics::IgnoreLayerCollision(0, 8);
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* rb = DynamicSphere("ball", {0, 0.5f, 0}, 0.5f, 1);
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    Steps(e, 20);
    ASSERT_EQ(log->Count("CollisionEnter:floor"), 1);
    rb->gameObject()->SetLayer(8);
    // A ball at rest may have fallen asleep, and a sleeping body would not start to fall. The 20
    // steps after this drop it by about 0.82 m, from 0.5 to about -0.32.
    rb->WakeUp();
    Steps(e, 20);
    EXPECT_EQ(log->Count("CollisionExit:floor"), 1);
    EXPECT_LT(rb->transform()->position().y, 0.0f) << "falls through once the layers ignore each other";
}

TEST(Contacts, MaterialsSetBounceAndFriction) {
    // Bounce: a fully elastic ball on a fully elastic floor comes back up near its height.
    {
        Engine e;
        auto* floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        auto bouncy = PhysicMaterial::Create("bouncy", 0.6f, 0.6f, 1.0f);
        // The ball is given no material here, so Maximum lets the floor's bounciness of 1 decide
        // for the pair.
        bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
        floor->GetComponent<BoxCollider>()->SetSharedMaterial(bouncy);
        auto* ball = DynamicSphere("ball", {0, 3, 0}, 0.5f, 1);
        float highest = 0.0f;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            Steps(e, 1);
            float y = ball->transform()->position().y;
            // Heights count only after the first landing, otherwise the starting height of 3 would
            // pass as a bounce. Resting height is 0.5, so 0.7 marks a ball close to the floor.
            if (y < 0.7f) landed = true;
            if (landed) highest = std::max(highest, y);
        }
        EXPECT_GT(highest, 2.3f);
    }
    // Friction: a box sliding on ice keeps most of its speed, on rubber it stops.
    float slid[2];
    for (int k = 0; k < 2; ++k) {
        Engine e;
        auto* floor = StaticBox("floor", {0, -0.5f, 0}, {200, 1, 200});
        auto surface = PhysicMaterial::Create(k == 0 ? "ice" : "rubber", k == 0 ? 0.0f : 1.0f);
        // Both box and floor get this surface, so the pair's friction is 0 on ice and 1 on rubber.
        surface->frictionCombine = PhysicMaterialCombine::Minimum;
        floor->GetComponent<BoxCollider>()->SetSharedMaterial(surface);
        auto* box = DynamicBox("box", {0, 0.5f, 0}, {1, 1, 1}, 1);
        box->gameObject()->GetComponent<BoxCollider>()->SetSharedMaterial(surface);
        // Lets the box settle on the floor before it is pushed.
        Steps(e, 10);
        box->SetVelocity({0, 0, 5});
        // With friction 1 the box slows by about 9.81 m/s each second, so 5 m/s is used up in
        // about 0.51 s, or 26 of these 50 steps.
        Steps(e, 50);
        slid[k] = box->velocity().z;
    }
    EXPECT_GT(slid[0], 4.5f);
    EXPECT_LT(slid[1], 0.5f);
}

} // namespace
