/*
 * Checks how a body moves, takes forces and exchanges its pose with the Transform, by comparing
 * results with hand-computed values. Each test starts an Engine, and many switch gravity off so
 * that a single effect is left to measure. Input goes in between frames or in Update, takes effect
 * during the next step, and is then read from the body or its Transform. The two can differ: a
 * moved Transform reaches the body later, and interpolation shows an older pose than the body
 * holds.
 */
#include "PhysicsTestUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

TEST(Rigidbody, FreeFallMatchesGravityStepByStep) {
    Engine e;
    auto* rb = DynamicSphere("ball", {0, 100, 0}, 0.5f, 3);
    // After 50 steps the speed is 9.81 m/s. The drop is 9.81 x 0.0004 x 1275 = 5.003 m, against
    // 4.905 m for exact free fall over one second, so the tolerance tells the two apart.
    const int n = 50;
    Steps(e, n);
    const float dt = 0.02f, g = 9.81f;
    EXPECT_NEAR(rb->velocity().y, -g * dt * n, 1e-3f);
    // Semi-implicit Euler: the velocity is updated before the position in each step.
    EXPECT_NEAR(rb->transform()->position().y, 100.0f - g * dt * dt * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(Physics::gravity().y, -g, 1e-6f);
}

TEST(Rigidbody, GravityCanBeChangedAndSwitchedOffPerBody) {
    Engine e;
    Physics::SetGravity({0, -2, 0});
    auto* falls = DynamicSphere("falls", {0, 10, 0}, 0.5f, 1);
    auto* floats = DynamicSphere("floats", {5, 10, 0}, 0.5f, 1);
    floats->SetUseGravity(false);
    Steps(e, 10);
    EXPECT_NEAR(falls->velocity().y, -2.0f * 0.2f, 1e-4f);
    // Exact comparison is meant: with no gravity and no force, nothing may touch the velocity.
    EXPECT_EQ(floats->velocity(), Vector3(0.0f));
    EXPECT_FLOAT_EQ(floats->transform()->position().y, 10.0f);
}

struct ForceCase {
    ForceMode mode;
    float expectedDeltaV;  // for 10 units along x on a 2 kg body over one 0.02 s step
};

TEST(Rigidbody, ForceModesChangeVelocityByTheirRules) {
    // Mass divides in Force and Impulse, and the step length multiplies in Force and Acceleration.
    // For 10 units this gives 0.1, 0.2, 5 and 10 m/s.
    for (ForceCase c : {ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f}, ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                        ForceCase{ForceMode::Impulse, 10.0f / 2.0f}, ForceCase{ForceMode::VelocityChange, 10.0f}}) {
        Engine e;
        auto* rb = DynamicSphere("b", {0, 0, 0}, 0.5f, 2);
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0.0f) << "nothing moves before the step";
        Steps(e, 1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-5f) << static_cast<int>(c.mode);
        // A force that stayed in the accumulator would double the velocity in this second step.
        Steps(e, 1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-5f) << "forces last one step only";
    }
}

struct PushInUpdate : Component {
    // Must be set before the first frame, as the first Update uses it without a check.
    Rigidbody* body = nullptr;
    int frames = 0;
    void Update() override {
        // Pushes only in the first frame, so a later change of velocity can come only from these
        // two calls.
        if (frames++ == 0) {
            body->AddForce({0, 0, 4}, ForceMode::VelocityChange);
            body->AddForce({0, 0, 4}, ForceMode::VelocityChange);
        }
    }
};

TEST(Rigidbody, ForcesAddedInUpdateWaitForTheNextStep) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 0, 0}, 0.5f, 1);
    rb->SetUseGravity(false);
    rb->gameObject()->AddComponent<PushInUpdate>()->body = rb;
    e.RunFrame(0.02f);  // step, then Update adds twice
    EXPECT_EQ(rb->velocity().z, 0.0f);
    e.RunFrame(0.02f);
    // Both pushes of 4 are kept and added up until the step uses them.
    EXPECT_NEAR(rb->velocity().z, 8.0f, 1e-5f);
}

TEST(Rigidbody, ForceAtPositionTurnsTheBodyAndPointVelocityFollows) {
    Engine e;
    auto* rb = DynamicBox("b", {0, 0, 0}, {2, 2, 2}, 6);
    rb->SetUseGravity(false);
    // Drag would slow the spin before it is read and blur the expected value.
    rb->SetAngularDrag(0);
    Steps(e, 1);
    // 6 kg x (4 + 4) / 12 gives 4, the divisor for the spin below.
    EXPECT_NEAR(rb->inertiaTensor().y, 6.0f * (4 + 4) / 12.0f, 1e-4f);  // solid cube
    // A push along +z at the +x edge yaws the box toward the left (negative about y).
    rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    Steps(e, 1);
    EXPECT_NEAR(rb->velocity().z, 1.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().y, -1.0f / 4.0f, 1e-4f);  // (r x J) / I = -1 / 4
    Vector3 c = rb->worldCenterOfMass();
    Vector3 pv = rb->GetPointVelocity(c + Vector3(1, 0, 0));
    // A spin of -0.25 about y moves a point 1 m along +x by 0.25 m/s in +z. Added to the body's
    // own 1/6 this makes about 0.417.
    EXPECT_NEAR(pv.z, rb->velocity().z + 0.25f, 1e-4f);
}

TEST(Rigidbody, KinematicSwitchZeroesVelocityBothWays) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 5, 0}, 0.5f, 1);
    rb->SetVelocity({3, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    Steps(e, 2);
    rb->SetKinematic(true);
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    EXPECT_EQ(rb->angularVelocity(), Vector3(0.0f));
    Vector3 held = rb->transform()->position();
    // Has to be dropped, not stored. If it were kept, it would launch the body once it is dynamic
    // again, and the last check would see about 100 m/s upward.
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Steps(e, 10);
    EXPECT_EQ(rb->transform()->position(), held) << "no gravity, no forces while kinematic";
    rb->SetKinematic(false);
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    Steps(e, 1);
    // One step of gravity from rest is 0.196 m/s, with nothing left of the velocity it had before.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f) << "dynamic again, from rest";
}

TEST(Rigidbody, KinematicBodyMovedByMovePositionPushesDynamicBodies) {
    Engine e;
    auto* pusher = DynamicBox("pusher", {0, 0, 0}, {1, 1, 1}, 1);
    pusher->SetKinematic(true);
    auto* ball = DynamicSphere("ball", {0, 0, 1.2f}, 0.5f, 1);
    ball->SetUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        // Moving 0.05 m per 0.02 s step is 2.5 m/s. The pusher's front starts at z = 0.5 and the
        // ball's surface at 0.7, so they meet after about four steps.
        pusher->MovePosition({0, 0, 0.05f * i});
        Steps(e, 1);
    }
    EXPECT_NEAR(pusher->transform()->position().z, 1.0f, 1e-5f);
    EXPECT_GT(ball->velocity().z, 1.0f) << "the ball was pushed along at about 2.5 m/s";
    // The pusher's front ends at z = 1.5, so a ball whose centre were behind that would have been
    // run through instead of pushed.
    EXPECT_GT(ball->transform()->position().z, 1.5f);
}

TEST(Rigidbody, TransformMovesByGameCodeTeleportTheBody) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 0, 0}, 0.5f, 1);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(e, 1);
    rb->transform()->SetPosition({10, 0, 0});
    rb->transform()->SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_NEAR(rb->position().x, 0.02f, 1e-5f) << "the body keeps its pose until the next step or query";
    Steps(e, 1);
    // The new pose is taken over first and the step then adds 1 m/s x 0.02 s. A teleport changes
    // where the body is, not how fast it moves.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f) << "moved, velocity kept";
    EXPECT_NEAR(Quat::Angle(rb->rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST(Rigidbody, MoveRotationWinsOverADirectRotationInTheSameStep) {
    Engine e;
    auto* rb = DynamicBox("b", {0, 0, 0}, {1, 1, 1}, 1);
    rb->SetUseGravity(false);
    Steps(e, 1);
    // Both in one step: the body's move is applied after the transform is read.
    rb->MoveRotation(Quat::Euler(0, 30, 0));
    rb->transform()->SetRotation(Quat::Euler(0, 80, 0));
    rb->MovePosition({0, 0, 2});
    Steps(e, 1);
    // The 80 degrees written to the transform are overwritten. The order of the two calls in game
    // code does not matter here, as the body's move came first and still wins.
    EXPECT_NEAR(rb->transform()->eulerAngles().y, 30.0f, 0.01f);
    EXPECT_NEAR(rb->transform()->position().z, 2.0f, 1e-5f);
    // A direct rotation alone still teleports.
    rb->transform()->SetRotation(Quat::Euler(0, 80, 0));
    Steps(e, 1);
    EXPECT_NEAR(Quat::ToEuler(rb->rotation()).y, 80.0f, 0.01f);
}

TEST(Rigidbody, CentreOfMassFollowsTheCollidersAndCanBeFixed) {
    Engine e;
    auto* rb = DynamicBox("b", {0, 0, 0}, {1, 1, 1}, 4);
    rb->SetUseGravity(false);
    // A second box of 3x the volume 2 m ahead: the centre moves 3/4 of the way to it.
    auto* child = GameObject::Create("front", rb->transform());
    child->transform()->SetLocalPosition({0, 0, 2});
    child->AddComponent<BoxCollider>()->SetSize({1, 1, 3});
    Steps(e, 1);
    // Mass is shared by volume, 1 to 3, so the centre is at 2 x 3/4 = 1.5.
    EXPECT_NEAR(rb->centerOfMass().z, 1.5f, 1e-5f);
    rb->SetCenterOfMass({0, -0.5f, 0});
    Vector3 before = rb->transform()->position();
    Steps(e, 1);
    // The centre of mass moves by 2 m within the body, but the origin that the Transform follows
    // must not be dragged along.
    EXPECT_EQ(rb->transform()->position(), before) << "the object does not move";
    EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-5f);
    // A push through the fixed centre does not turn the body.
    rb->AddForceAtPosition({10, 0, 0}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Steps(e, 1);
    EXPECT_NEAR(Vec::Magnitude(rb->angularVelocity()), 0.0f, 1e-5f);
    // Gives the centre back to the colliders, so the computed 1.5 returns after the next step.
    rb->ResetCenterOfMass();
    Steps(e, 1);
    EXPECT_NEAR(rb->centerOfMass().z, 1.5f, 1e-5f);
}

TEST(Rigidbody, AngularSpeedIsClampedAfterEachStep) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 0, 0}, 0.5f, 1);
    rb->SetUseGravity(false);
    rb->SetMaxAngularVelocity(14);
    rb->SetAngularVelocity({0, 50, 0});
    Steps(e, 1);
    // The speed is scaled from 50 down to the limit of 14. The setter accepts the larger value,
    // and the step brings it into range.
    EXPECT_NEAR(Vec::Magnitude(rb->angularVelocity()), 14.0f, 1e-3f);
}

TEST(Rigidbody, ConstraintsFreezeWorldAxes) {
    Engine e;
    auto* rb = DynamicBox("b", {0, 5, 0}, {1, 1, 1}, 1);
    // Gravity stays on and a torque is applied, so both frozen axes are really under load. X is
    // left free and covers 2 m/s x 0.2 s = 0.4 m.
    rb->SetConstraints(FreezePositionY | FreezeRotation);
    rb->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(e, 10);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 5.0f);
    EXPECT_GT(rb->transform()->position().x, 0.3f);
    EXPECT_EQ(rb->angularVelocity(), Vector3(0.0f));
}

TEST(Rigidbody, AddedAtRunTimeItTakesOverTheObjectsStaticColliders) {
    Engine e;
    StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* car = StaticBox("traffic", {0, 3, 0}, {2, 1, 4});
    Steps(e, 10);
    EXPECT_FLOAT_EQ(car->transform()->position().y, 3.0f) << "a static collider stays";
    auto* rb = car->AddComponent<Rigidbody>();
    // The existing collider changes owner at once, without a step or a new collider.
    EXPECT_EQ(car->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    // The fall from 3 to the resting height of 0.5 takes about 0.71 s, or 36 steps. The rest
    // leaves time to settle, and the forward push shows that the body accepts forces.
    Steps(e, 100);
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.02f) << "fell and rests on the ground";
    EXPECT_GT(car->transform()->position().z, 0.5f);
    // Removing the body makes the collider static again, where it is.
    Vector3 at = car->transform()->position();
    // Takes effect immediately, and rb must not be used afterwards.
    DestroyImmediate(rb);
    EXPECT_EQ(car->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    Steps(e, 10);
    EXPECT_EQ(car->transform()->position(), at);
}

TEST(Rigidbody, TimeScaleZeroStopsSteppingAndTheStepLengthFollowsFixedDeltaTime) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 10, 0}, 0.5f, 1);
    PhysicsWorld* world = PhysicsWorld::Current();
    Time::SetTimeScale(0);
    e.RunSeconds(1.0f);
    // A whole second of frames passes, but scaled time stands still and no step becomes due.
    EXPECT_EQ(world->stepCount(), 0);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 10.0f);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.01f);
    // A frame of 0.01 s yields a step only if the new step length is in use. With 0.02 s none
    // would be due yet.
    e.RunFrame(0.01f);
    EXPECT_EQ(world->stepCount(), 1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.01f, 1e-5f);
}

TEST(Rigidbody, InterpolatedTransformBlendsTheLastTwoSteps) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 0, 0}, 0.5f, 1);
    rb->SetUseGravity(false);
    // The Transform shows a blend of the last two step poses, weighted by the time left over since
    // the last step. With 0.01 s left of 0.02 s the weight is one half, so the picture trails the
    // body by up to one step.
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({0, 0, 10});
    e.RunFrame(0.02f);  // one step, z 0 -> 0.2; the frame ends on it, so it shows the step before
    EXPECT_NEAR(rb->transform()->position().z, 0.0f, 1e-4f);
    e.RunFrame(0.01f);  // no step: half way from the previous step to the last one
    EXPECT_NEAR(rb->transform()->position().z, 0.1f, 1e-4f);
    EXPECT_NEAR(rb->position().z, 0.2f, 1e-5f) << "the body keeps its physics pose";
    e.RunFrame(0.01f);  // a step (0.2 -> 0.4) and no remainder
    EXPECT_NEAR(rb->transform()->position().z, 0.2f, 1e-4f);
    // The engine writes the blended pose into the Transform itself. Were that taken for a move by
    // game code, the body would be teleported back to it.
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-4f) << "the blend does not read as a move by game code";
}

TEST(Rigidbody, SleepAndWakeUp) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 10, 0}, 0.5f, 1);
    Steps(e, 1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // The ball sleeps in mid-air, and gravity alone must not wake it.
    Steps(e, 10);
    EXPECT_TRUE(rb->IsSleeping());
    float y = rb->transform()->position().y;
    rb->WakeUp();
    Steps(e, 5);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform()->position().y, y);
    rb->Sleep();
    rb->AddForce({1, 0, 0});
    Steps(e, 1);
    EXPECT_FALSE(rb->IsSleeping()) << "a force wakes the body";
}

// Each bad call is refused whole and the former value stays, so position and mass are unchanged
// after two steps. One NaN let through would spread into the pose, where later arithmetic cannot
// remove it.
TEST(Rigidbody, NonFiniteInputIsRefused) {
    Engine e;
    auto* rb = DynamicSphere("b", {0, 0, 0}, 0.5f, 1);
    rb->SetUseGravity(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb->AddForce({nan, 0, 0});
    rb->SetVelocity({0, Mathf::Infinity, 0});
    rb->MovePosition({nan, 0, 0});
    rb->SetMass(nan);
    Steps(e, 2);
    EXPECT_EQ(rb->transform()->position(), Vector3(0.0f));
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
}

} // namespace
