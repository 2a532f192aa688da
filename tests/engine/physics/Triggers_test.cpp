/*
 * Checks when trigger colliders report overlaps, which objects hear of them, and that they neither
 * block nor push. Each test creates an Engine, builds its objects, steps the simulation and reads
 * the lines its ContactLog components gathered. The logs are never cleared, so a count covers the
 * whole test up to that point and a second entry reads as 2. A step lasts 0.02 s, so 110 steps at
 * 20 m/s cover 44 m.
 */
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

// A kinematic car body standing still and a static trigger gate moved through it by its
// transform, the way traffic and path triggers move.
struct Gate {
    GameObject* gate;
    Rigidbody* car;
    ContactLog* gateLog;
    ContactLog* carLog;
    // With gravity off even a dynamic car stays at the origin, so only the gate's motion can start
    // or end an overlap.
    explicit Gate(bool carKinematic = true) {
        car = DynamicBox("car", {0, 0, 0}, {2, 1, 4}, 1000);
        car->SetKinematic(carKinematic);
        car->SetUseGravity(false);
        car->gameObject()->SetTag("Player");
        gate = StaticBox("gate", {0, 0, -10}, {6, 2, 1});
        gate->GetComponent<BoxCollider>()->SetTrigger(true);
        gateLog = gate->AddComponent<ContactLog>();
        carLog = car->gameObject()->AddComponent<ContactLog>();
    }
    // Moves the gate before each step. Gate and car overlap while their centres are within 2.5 m
    // in z (half of 4 plus half of 1), so 0.5 m per step gives about ten overlapping steps, enough
    // for one Enter and several Stays.
    void Advance(Engine& e, float metresPerStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            Vector3 p = gate->transform()->position();
            gate->transform()->SetPosition(p + Vector3(0, 0, metresPerStep));
            Steps(e, 1);
        }
    }
};

TEST(Triggers, MovedTriggerEntersAndExitsOncePerPair) {
    for (bool kinematic : {true, false}) {
        Engine e;
        Gate g(kinematic);
        g.Advance(e, 0.5f, 40);  // from z -10 to +10 through the car
        EXPECT_EQ(g.gateLog->Count("TriggerEnter:car"), 1) << kinematic;
        EXPECT_EQ(g.gateLog->Count("TriggerExit:car"), 1) << kinematic;
        EXPECT_GT(g.gateLog->Count("TriggerStay:car"), 3) << kinematic;
        EXPECT_EQ(g.carLog->Count("TriggerEnter:gate"), 1) << kinematic;
        EXPECT_EQ(g.carLog->Count("TriggerExit:gate"), 1) << kinematic;
        EXPECT_EQ(g.carLog->CountPrefix("Collision"), 0) << "a trigger never collides";
        EXPECT_NEAR(g.car->transform()->position().z, 0.0f, 1e-4f) << "nor pushes";
    }
}

TEST(Triggers, EnterComesAfterTheStepThatOverlaps) {
    Engine e;
    Gate g;
    g.gate->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(g.gateLog->lines.empty());
    Steps(e, 1);
    // The whole list is compared, so a Stay in the same step as the Enter would fail too.
    ASSERT_EQ(g.gateLog->lines, std::vector<std::string>{"TriggerEnter:car"});
}

TEST(Triggers, NoEventsBetweenCollidersWithoutBodies) {
    Engine e;
    auto* a = StaticBox("pickup", {0, 0, 0}, {1, 1, 1});
    a->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* b = StaticBox("traffic", {0, 0, 0.5f}, {2, 1, 4});
    b->GetComponent<BoxCollider>()->SetTrigger(true);
    // The solid wall sits exactly where the pickup is, so trigger with solid is covered as well as
    // trigger with trigger.
    auto* wall = StaticBox("wall", {0, 0, 0}, {1, 1, 1});
    auto* la = a->AddComponent<ContactLog>();
    auto* lw = wall->AddComponent<ContactLog>();
    Steps(e, 5);
    EXPECT_TRUE(la->lines.empty());
    EXPECT_TRUE(lw->lines.empty());
}

TEST(Triggers, DeactivatingDropsTheOverlapWithoutExitAndReactivatingEntersAgain) {
    Engine e;
    Gate g;
    g.gate->transform()->SetPosition({0, 0, 0});
    Steps(e, 2);
    ASSERT_EQ(g.gateLog->Count("TriggerEnter:car"), 1);
    g.gate->SetActive(false);
    Steps(e, 3);
    // Asked of the car's log, because the car stays active while the gate is off.
    EXPECT_EQ(g.carLog->Count("TriggerExit:gate"), 0);
    g.gate->SetActive(true);
    Steps(e, 1);
    EXPECT_EQ(g.gateLog->Count("TriggerEnter:car"), 2);
    EXPECT_EQ(g.carLog->Count("TriggerEnter:gate"), 2);
}

TEST(Triggers, SwitchingTheFlagAtRunTimeTurnsATriggerSolid) {
    Engine e;
    auto* traffic = StaticBox("traffic", {0, 0.5f, 5}, {2, 1, 4});
    auto* box = traffic->GetComponent<BoxCollider>();
    box->SetTrigger(true);
    auto* ball = DynamicSphere("ball", {0, 0.5f, 0}, 0.5f, 1);
    ball->SetUseGravity(false);
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    ball->SetVelocity({0, 0, 4});
    // 100 steps at 4 m/s carry the ball 8 m, clear of the box, which spans z 3 to 7.
    Steps(e, 100);
    EXPECT_GT(ball->transform()->position().z, 6.0f) << "passed through the trigger";
    EXPECT_EQ(log->Count("TriggerEnter:traffic"), 1);
    box->SetTrigger(false);
    ball->transform()->SetPosition({0, 0.5f, 0});
    ball->SetVelocity({0, 0, 4});
    // Unhindered the ball would reach z 4. The solid face at z 3 stops its centre one radius
    // short, at 2.5.
    Steps(e, 50);
    EXPECT_LT(ball->transform()->position().z, 2.6f) << "stopped by the solid box";
    EXPECT_EQ(log->Count("CollisionEnter:traffic"), 1);
}

TEST(Triggers, TriggerChildOfABodyFollowsItAndReportsToBothObjects) {
    Engine e;
    auto* car = DynamicBox("car", {0, 0, 0}, {2, 1, 4}, 1000);
    car->SetUseGravity(false);
    auto* sensor = GameObject::Create("sensor", car->transform());
    auto* sc = sensor->AddComponent<BoxCollider>();
    sc->SetTrigger(true);
    // The sensor reaches 4 m to each side and the car's own box only 1 m, so a sphere of radius
    // 0.5 at x 3 can touch the sensor alone.
    sc->SetSize({8, 1, 4});
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    auto* carLog = car->gameObject()->AddComponent<ContactLog>();
    auto* other = DynamicSphere("other", {0, 0, 30}, 0.5f, 1);
    other->SetKinematic(true);
    other->transform()->SetPosition({3, 0, 30});
    car->SetVelocity({0, 0, 20});
    Steps(e, 110);  // 14 m past the other car
    EXPECT_EQ(sensorLog->Count("TriggerEnter:other"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerExit:other"), 1);
    EXPECT_EQ(carLog->Count("TriggerEnter:other"), 1) << "the body's object hears its sensor";
    EXPECT_EQ(carLog->CountPrefix("Collision"), 0) << "the sensor does not collide";
    EXPECT_NEAR(car->velocity().z, 20.0f, 1e-3f);
}

} // namespace
