/*
 * Tests wheel suspension on a four-wheeled box car: how the weight is shared, where the springs
 * settle, what a ground hit reports and when a wheel counts as grounded. BoxCar creates the body
 * and hangs the wheels on child objects; the tests then step the engine and compare forces and
 * heights with simple statics. At least one step runs before isGrounded or GetGroundHit is read,
 * while sprungMass is also read straight after a change. Much of the arithmetic rests on 0.53 m,
 * the travel plus the radius, which is how far an extended wheel reaches below its transform.
 */
#include "PhysicsTestUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kRadius = 0.33f;
constexpr float kTravel = 0.2f;

// A 1200 kg box car: body box well above the wheel bottoms, four wheels at x +-0.8,
// z +-1.3 (front +z) in the car's frame, on a static ground at y = 0.
struct BoxCar {
    Rigidbody* body;
    std::vector<WheelCollider*> wheels;  // FL, FR, RL, RR
    // At the default height the extended wheels hang 0.6 - 0.53 = 0.07 m above a ground at y = 0,
    // so a test has to step before they touch it.
    explicit BoxCar(Vector3 at = {0, 0.6f, 0}, float mass = 1200) {
        body = DynamicBox("car", at, {1.6f, 0.5f, 3.6f}, mass);
        // Raises the underside of the box to 0.4 - 0.25 = 0.15 m above the wheel centres, so that
        // the springs carry the car and not the body.
        body->gameObject()->GetComponent<BoxCollider>()->SetCenter({0, 0.4f, 0});
        for (Vector3 p : {Vector3(-0.8f, 0, 1.3f), Vector3(0.8f, 0, 1.3f), Vector3(-0.8f, 0, -1.3f), Vector3(0.8f, 0, -1.3f)}) {
            auto* w = GameObject::Create("wheel", body->transform());
            w->transform()->SetLocalPosition(p);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(kRadius);
            wc->SetSuspensionDistance(kTravel);
            wheels.push_back(wc);
        }
    }
    // The car simulation's adaptation: the wheel rests at the static compression W / k.
    void AdaptSprings() {
        for (auto* w : wheels) {
            JointSpring s = w->suspensionSpring();
            float weight = w->sprungMass() * 9.81f;
            // Read before the spring is stiffened below. If the spring is too soft for the weight,
            // the ratio clamps to 1 and the next line gives it just the stiffness that rests at
            // full travel, so the two settings still agree. For 300 kg that floor is 2943 N / 0.2
            // m = 14715 N/m.
            s.targetPosition = Mathf::Clamp01((weight / s.spring) / w->suspensionDistance());
            s.spring = std::max(s.spring, weight / w->suspensionDistance());
            w->SetSuspensionSpring(s);
        }
    }
    // The wheel's transform is fixed to the body and does not follow the suspension, so its height
    // alone gives the compression: at 0.43 m the spring is pressed in by 0.10 m.
    float Compression(int i) const {
        // The ground is at y = 0: compression = d + r - height of the wheel centre.
        return kTravel + kRadius - wheels[i]->transform()->position().y;
    }
};

GameObject* Ground() { return StaticBox("ground", {0, -0.5f, 0}, {40, 1, 200}); }

TEST(WheelCollider, SprungMassSharesTheWeightAboutTheCentreOfMass) {
    Engine e;
    BoxCar car;
    for (auto* w : car.wheels) EXPECT_NEAR(w->sprungMass(), 300.0f, 1e-2f) << "known before the first step";
    Steps(e, 1);
    for (auto* w : car.wheels) EXPECT_NEAR(w->sprungMass(), 300.0f, 1e-2f);
    // Centre of mass 0.325 m ahead of the middle: the front axle carries (1.3 + 0.325) / 2.6.
    car.body->SetCenterOfMass({0, 0, 0.325f});
    // Comes to 375 kg for each front wheel, which leaves 225 kg for each rear one.
    float front = 1200.0f * (1.3f + 0.325f) / 2.6f / 2.0f;
    EXPECT_NEAR(car.wheels[0]->sprungMass(), front, 0.05f);
    EXPECT_NEAR(car.wheels[3]->sprungMass(), 600.0f - front, 0.05f);
    // A disabled wheel carries nothing; the other three still balance the body (its
    // centre of mass now inside their triangle).
    car.body->SetCenterOfMass({0, 0, -0.325f});
    car.wheels[1]->SetEnabled(false);
    Steps(e, 1);
    EXPECT_EQ(car.wheels[1]->sprungMass(), 0.0f);
    // Three supports leave just one solution, here 450 kg front left, 150 kg rear left and 600 kg
    // rear right. The total and the two moments about the centre of mass are therefore enough to
    // check it.
    float sum = 0, momentX = 0, momentZ = 0;
    for (int i : {0, 2, 3}) {
        float m = car.wheels[i]->sprungMass();
        Vector3 p = car.wheels[i]->transform()->localPosition() - Vector3(0, 0, -0.325f);
        sum += m;
        momentX += m * p.x;
        momentZ += m * p.z;
    }
    EXPECT_NEAR(sum, 1200.0f, 0.1f);
    EXPECT_NEAR(momentX, 0.0f, 0.1f);
    EXPECT_NEAR(momentZ, 0.0f, 0.1f);
}

TEST(WheelCollider, BoxCarSettlesAtTheStaticCompression) {
    struct Case {
        bool adapt;
        Vector3 com;
    };
    for (const Case& c : {Case{true, {0, 0, 0}}, Case{true, {0, 0, 0.4f}}, Case{false, {0, 0, 0}}}) {
        Engine e;
        Ground();
        BoxCar car;
        car.body->SetCenterOfMass(c.com);
        // The wheels have no tyre friction: hold the car where its tyres would (a nose-heavy
        // car pitches forward and would slide along its tilted springs).
        car.body->SetConstraints(FreezePositionX | FreezePositionZ);
        // Has to follow SetCenterOfMass, because the springs are fitted to the sprungMass that
        // each wheel has at this moment.
        if (c.adapt) car.AdaptSprings();
        Steps(e, 250);
        for (int i = 0; i < 4; ++i) {
            WheelCollider* w = car.wheels[i];
            ASSERT_TRUE(w->isGrounded());
            // An adapted spring rests at weight over stiffness. An unadapted one rests at the
            // fraction of the travel named by targetPosition, so the default settings need no
            // knowledge of the load.
            float expected = c.adapt ? w->sprungMass() * 9.81f / w->suspensionSpring().spring
                                     : w->suspensionSpring().targetPosition * kTravel;
            EXPECT_NEAR(car.Compression(i), expected, 1e-3f) << "wheel " << i << " adapt " << c.adapt;
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // Its share, give or take the load a pitched body shifts (about 1 % per degree).
            EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f, 0.015f * w->sprungMass() * 9.81f) << i;
        }
        EXPECT_NEAR(Vec::Magnitude(car.body->velocity()), 0.0f, 1e-3f);
    }
}

TEST(WheelCollider, CrossingRoadSegmentSeamsKeepsASteadyLoad) {
    Engine e;
    // The segments meet end to end from z 0 to 80 with their tops at y = 0. The drive ends just
    // past 70, so the front wheels, 1.3 m ahead, still have road under them.
    for (int i = 0; i < 8; ++i) StaticBox("segment", {0, -0.5f, i * 10.0f + 5.0f}, {8, 1, 10});
    BoxCar car({0, 0.45f, 3});
    car.AdaptSprings();
    // Held straight as its tyres would hold it, pitched by its front-heavy centre of mass.
    car.body->SetCenterOfMass({0, 0.2f, 0.4f});
    car.body->SetConstraints(FreezePositionX | FreezeRotationY | FreezeRotationZ);
    Steps(e, 100);
    car.body->SetVelocity({0, 0, 30});
    float most = 0.0f;
    while (car.body->transform()->position().z < 70.0f) {
        // At 30 m/s a step covers 0.6 m, and the highest load relative to a wheel's static share
        // is kept over the whole drive.
        Steps(e, 1);
        for (auto* w : car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            most = std::max(most, hit.force / (w->sprungMass() * 9.81f));
        }
    }
    EXPECT_LT(most, 1.2f);
    EXPECT_NEAR(car.body->transform()->position().y, 0.45f, 0.02f);
}

TEST(WheelCollider, AWheelSunkIntoTheGroundPushesBackAtFullCompression) {
    Engine e;
    Ground();
    // By geometry the compression would be 0.2 + 0.33 + 0.1 = 0.63 m, over three times the travel.
    // The wheel must still find the ground it starts inside, and push with more than 90 % of the
    // force of a fully compressed spring.
    BoxCar car({0, -0.1f, 0});  // wheel centres 10 cm inside the ground box
    car.body->SetConstraints(FreezePositionX | FreezePositionZ | FreezeRotation);
    Steps(e, 1);
    for (auto* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_GT(hit.force, kTravel * w->suspensionSpring().spring * 0.9f);
    }
    Steps(e, 100);
    EXPECT_NEAR(car.body->transform()->position().y, kTravel + kRadius - kTravel * 0.5f, 0.01f) << "back at rest";
}

TEST(WheelCollider, GroundHitGivesTheContactFrameAndTheGround) {
    Engine e;
    auto* ground = Ground();
    auto asphalt = PhysicMaterial::Create("asphalt");
    ground->GetComponent<BoxCollider>()->SetSharedMaterial(asphalt);
    BoxCar car;
    Steps(e, 50);
    WheelCollider* w = car.wheels[0];
    struct Case {
        float steer;
        Vector3 forward, sideways;
    };
    // A positive angle steers to the right: forward is (sin a, 0, cos a) and sideways is (cos a,
    // 0, -sin a). At -30 degrees that gives (-0.5, 0, 0.866) and (0.866, 0, 0.5).
    for (const Case& c : {Case{0, {0, 0, 1}, {1, 0, 0}}, Case{90, {1, 0, 0}, {0, 0, -1}}, Case{-30, {-0.5f, 0, 0.866f}, {0.866f, 0, 0.5f}}}) {
        w->SetSteerAngle(c.steer);
        Steps(e, 1);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(Vec::Distance(hit.forwardDir, c.forward), 0.0f, 2e-3f) << c.steer;
        EXPECT_NEAR(Vec::Distance(hit.sidewaysDir, c.sideways), 0.0f, 2e-3f) << c.steer;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.point.x, -0.8f, 2e-3f);
        EXPECT_EQ(hit.collider.get(), ground->GetComponent<BoxCollider>());
        EXPECT_EQ(hit.collider->sharedMaterial(), asphalt);
    }
    Vector3 pos;
    Quaternion rot;
    // The wheel still has the -30 degrees of the last case, which the rotation check below relies
    // on.
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, kRadius, 1e-3f) << "the visual wheel sits on the ground";
    EXPECT_NEAR(Vec::Distance(rot * Vec::forward, Vector3(-0.5f, 0, 0.866f)), 0.0f, 2e-3f);
}

TEST(WheelCollider, AirborneDisabledAndKinematicWheelsAreNotGrounded) {
    Engine e;
    Ground();
    BoxCar car({0, 5, 0});
    Steps(e, 1);
    WheelHit hit;
    hit.force = -1;
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, -1.0f) << "an airborne wheel leaves the hit untouched";
    Vector3 pos;
    Quaternion rot;
    car.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, car.wheels[0]->transform()->position().y - kTravel, 1e-4f) << "fully extended";
    // The wheels have 5 - 0.53 = 4.47 m to fall, which takes just under 1 s; 120 steps are 2.4 s.
    Steps(e, 120);
    EXPECT_TRUE(car.wheels[0]->isGrounded());
    car.wheels[0]->SetEnabled(false);
    Steps(e, 1);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    car.body->SetKinematic(true);
    Steps(e, 1);
    // Wheel 2 was never disabled, so only the kinematic body can account for this result.
    EXPECT_FALSE(car.wheels[2]->isGrounded());
}

TEST(WheelCollider, ProbesSkipTriggersTheirOwnBodyAndIgnoredLayers) {
    Engine e;
    Ground();
    BoxCar car;
    // A trigger under the front left wheel, a solid on a layer the wheels ignore under
    // the front right, and the car's own collider reaching below the wheel centres.
    auto* pickup = StaticBox("pickup", {-0.8f, 0.2f, 1.3f}, {0.6f, 0.4f, 0.6f});
    pickup->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* ignored = StaticBox("ghost", {0.8f, 0.2f, 1.3f}, {0.6f, 0.4f, 0.6f});
    ignored->SetLayer(9);
    // Needed for the body as well as the wheel: the lowered box starts with its underside at 0.35
    // m, below the ghost's top at 0.4 m, and would otherwise collide with it.
    Physics::IgnoreLayerCollision(0, 9);
    car.body->gameObject()->GetComponent<BoxCollider>()->SetCenter({0, 0, 0});
    Steps(e, 100);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ground");
    ASSERT_TRUE(car.wheels[1]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ground");
}

TEST(WheelCollider, TheGroundBodyTakesTheReaction) {
    Engine e;
    auto* plank = DynamicBox("plank", {0, -0.5f, 0}, {4, 1, 6}, 500);
    // Without gravity the plank has no downward motion of its own, so any it gains comes from the
    // wheels.
    plank->SetUseGravity(false);
    BoxCar car;
    Steps(e, 10);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->attachedRigidbody(), plank);
    EXPECT_LT(plank->velocity().y, -0.1f) << "pushed down by the suspension";
}

TEST(WheelCollider, MotorTorqueDecidesWhetherTheBodyMaySleep) {
    // The second torque is far too small to move the car noticeably, so staying awake must come
    // from the torque being non-zero and not from motion.
    for (float torque : {0.0f, 1e-5f}) {
        Engine e;
        Ground();
        BoxCar car;
        car.AdaptSprings();
        for (auto* w : car.wheels) w->SetMotorTorque(torque);
        Steps(e, 600);
        EXPECT_EQ(car.body->IsSleeping(), torque == 0.0f) << torque;
    }
}

TEST(WheelCollider, SettingsAreKeptInRange) {
    Engine e;
    auto* go = GameObject::Create("w");
    auto* w = go->AddComponent<WheelCollider>();
    w->SetRadius(-1);
    w->SetSuspensionDistance(-2);
    // The values are spring, damper and target position: negative stiffness and damping become 0,
    // and the target is limited to 1.
    w->SetSuspensionSpring({-5, -1, 3});
    EXPECT_EQ(w->radius(), 0.0f);
    EXPECT_EQ(w->suspensionDistance(), 0.0f);
    EXPECT_EQ(w->suspensionSpring().spring, 0.0f);
    EXPECT_EQ(w->suspensionSpring().damper, 0.0f);
    EXPECT_EQ(w->suspensionSpring().targetPosition, 1.0f);
    EXPECT_EQ(w->sprungMass(), 0.0f) << "no body";
    Steps(e, 2);
    EXPECT_FALSE(w->isGrounded());
}

} // namespace
