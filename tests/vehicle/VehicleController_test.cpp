// The car simulation on the physics world: driving, braking, turning, set-up, contacts,
// pause and the visual wheels, with the demo car on its road.
#include "CarTestWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/physics/RigidbodyPause.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using car_test::CarWorld;
using car_test::Finite;
using car_test::kStep;

namespace {

constexpr float kTop = CarDemo::kTopSpeed;
constexpr float kNoCreep = -1.0f;  // an idle speed no held car falls below

// The brake keeps the car in place, so after 1.5 s the only load on the four wheels is its own
// weight. Their downforce must then add up to mass times 9.81 within 2 %, and the root must stand
// at the demo's rest height.
TEST(CarDriving, SettlesOnItsSpringsCarryingItsWeight) {
    CarWorld w;
    w.vc().defaultSpeedIdle = kNoCreep;
    w.vc().brakeInput = 1.0f;
    w.Run(1.5f);
    EXPECT_NEAR(w.t().position().y, CarDemo::RestHeight(), 0.01f);
    float load = 0.0f;
    for (const auto& wd : w.vc().wheelData()) {
        EXPECT_TRUE(wd.grounded);
        load += wd.downforce;
    }
    EXPECT_NEAR(load, CarDemo::kMass * 9.81f, 0.02f * CarDemo::kMass * 9.81f);
    EXPECT_NEAR(w.vc().speed(), 0.0f, 0.01f);
}

TEST(CarDriving, IdleCreepRollsUpToIdleSpeedAndNoFurther) {
    CarWorld w;  // throttle 0: the creep drives while below the idle speed
    const float idle = w.vc().defaultSpeedIdle;
    float fastest = 0.0f;
    float took = w.RunUntil([&] { return w.vc().speed() >= idle - 0.5f; }, 10.0f);
    EXPECT_LT(took, 5.0f);
    // The peak is tracked only once the car is near idle speed, and read after each frame, because
    // a short overshoot would not show in the final speed. The last reading may be off by 0.5 m/s
    // either way, the peak only 0.3 above.
    for (int i = 0; i < 500; ++i) {
        w.engine.RunFrame(kStep);
        fastest = std::max(fastest, w.vc().speed());
    }
    EXPECT_NEAR(w.vc().speed(), idle, 0.5f);
    EXPECT_LT(fastest, idle + 0.3f);
}

TEST(CarDriving, CoastsDownFromAboveIdleSpeedOnRollingResistanceOnly) {
    CarWorld w;
    w.Launch(30.0f);
    // The starting speed is read a little after the launch, so the first steps on the road do not
    // count toward the loss.
    w.Run(0.2f);
    float start = w.vc().speed();
    w.Run(3.0f);
    float lost = start - w.vc().speed();
    // Four wheels at rolling resistance 0.05 of the 3000 N brake force: about 0.46 m/s^2.
    EXPECT_GT(lost, 0.8f);
    // Over 3 s at about 0.46 m/s^2 the car loses roughly 1.4 m/s, which lies well between the two
    // bounds.
    EXPECT_LT(lost, 2.2f);
    // The loss measures rolling resistance alone only while the car stays above idle speed; below
    // it the creep would drive.
    EXPECT_GT(w.vc().speed(), w.vc().defaultSpeedIdle);
}

TEST(CarDriving, FullThrottleApproachesTopSpeedWithoutPassingIt) {
    CarWorld w(false, 2000.0f);
    w.vc().throttleInput = 1.0f;
    float fastest = 0.0f;
    // Stepped frame by frame rather than with Run, so that a brief overshoot of the top speed is
    // seen as well as the speed at the end.
    for (int i = 0; i < static_cast<int>(30.0f / kStep); ++i) {
        w.engine.RunFrame(kStep);
        fastest = std::max(fastest, w.vc().speed());
    }
    EXPECT_GE(w.vc().speed(), 0.97f * kTop);
    EXPECT_LE(fastest, 1.005f * kTop);
    EXPECT_NEAR(w.t().position().x, 0.0f, 1.0f);  // and straight
}

TEST(CarDriving, BrakesToRestWhereTheCreepIsOff) {
    CarWorld w;
    // With the creep on, the car would be driven again as soon as it slowed below idle speed; a
    // negative idle speed keeps it out of the stopping distance and of the 2 s at rest.
    w.vc().defaultSpeedIdle = kNoCreep;
    w.Launch(25.0f);
    float z0 = w.t().position().z;
    w.vc().brakeInput = 1.0f;
    float took = w.RunUntil([&] { return std::fabs(w.vc().speed()) < 0.05f; }, 10.0f);
    // Four brakes of 3000 N give at most 9.2 m/s^2 (2.7 s, 34 m); the tyres lose a little
    // to locking and rolling by turns.
    EXPECT_GT(took, 2.6f);
    // The lower limits, 2.6 s and 33 m, lie just under the ideal stop, which the car must not
    // beat. The upper ones, 3.6 s and 50 m, leave room for what the tyres lose.
    EXPECT_LT(took, 3.6f);
    EXPECT_GT(w.t().position().z - z0, 33.0f);
    EXPECT_LT(w.t().position().z - z0, 50.0f);
    float stopped = w.t().position().z;
    w.Run(2.0f);
    // The car must also stay where it stopped: tyres that keep pushing at near zero speed would
    // show up here as drift.
    EXPECT_NEAR(w.t().position().z, stopped, 0.05f);
}

// The creep used to turn no throttle into full throttle even with the brake held, so the
// car held idle speed with its brake lights on.
TEST(CarDriving, AHeldBrakeSlowsBelowIdleSpeedAndReleasingItBringsTheCreepBack) {
    CarWorld w;
    w.Launch(30.0f);
    w.vc().brakeInput = 1.0f;
    w.Run(6.0f);
    // Well below idle speed the creep would be pulling if the brake did not overrule it, so half
    // the idle speed tells a working brake from a car held at idle.
    EXPECT_LT(w.vc().speed(), 0.5f * w.vc().defaultSpeedIdle);
    w.vc().brakeInput = 0.0f;
    w.Run(8.0f);
    EXPECT_NEAR(w.vc().speed(), w.vc().defaultSpeedIdle, 1.5f);
}

// Builds its own engine, slope and car, since the car has to start tilted on a hill instead of
// level on the road.
TEST(CarDriving, HoldsStillOnASlopeWhileBraking) {
    Engine engine;
    const float slope = 10.0f;
    GameObject* hill = GameObject::Create("Hill");
    hill->transform()->SetRotation(Quat::Euler(slope, 0.0f, 0.0f));  // falls away toward +z
    hill->AddComponent<BoxCollider>()->SetSize(Vector3(20.0f, 1.0f, 200.0f));
    Vector3 normal = hill->transform()->up();
    // The box is 1 high and centred on the hill's position, so its top face lies 0.5 along the
    // tilted normal. The rest height is added along the same normal, which puts the car on its
    // springs rather than above or inside the slope.
    Vector3 surface = hill->transform()->position() + normal * 0.5f;
    CarDemo::Car car = CarDemo::BuildCar(surface + normal * CarDemo::RestHeight());
    car.root->transform()->SetRotation(Quat::Euler(slope, 0.0f, 0.0f));  // facing downhill
    // With the driver component off, the brake input set below is the one that counts.
    car.driver->SetEnabled(false);
    car.controller->defaultSpeedIdle = kNoCreep;
    car.controller->brakeInput = 1.0f;
    // The first second lets the springs settle; only movement after it counts. At 10 degrees
    // gravity pulls downhill with about 1.7 m/s^2, so an unbraked car would roll some 21 m in the
    // following 5 s, against the 0.05 m allowed.
    engine.RunSeconds(1.0f, 50.0f);
    Vector3 held = car.root->transform()->position();
    engine.RunSeconds(5.0f, 50.0f);
    EXPECT_LT(Vec::Distance(car.root->transform()->position(), held), 0.05f);
}

TEST(CarDriving, TurnsTowardTheSteer) {
    for (float steer : {0.3f, -0.3f}) {
        CarWorld w;
        w.Launch(15.0f);
        // Raising the idle speed to the launch speed lets the creep keep the car near 15 m/s
        // through the turn without any throttle.
        w.vc().defaultSpeedIdle = 15.0f;
        w.vc().steerInput = steer;
        w.Run(2.0f);
        float yaw = Quat::ToEuler(w.t().rotation()).y;
        // Maps the yaw to -180..180, so that a left turn reads as negative: 350 becomes -10.
        // Multiplied by the steer, a turn to the correct side is then positive for both signs.
        if (yaw > 180.0f) yaw -= 360.0f;
        EXPECT_GT(yaw * steer, 0.0f) << steer;
        EXPECT_GT(w.t().position().x * steer, 0.5f) << steer;
        // Front wheels steer with the input, the rear ones do not.
        EXPECT_GT(w.vc().wheelData()[0].steerAngle * steer, 0.0f);
        EXPECT_EQ(w.vc().wheelData()[2].steerAngle, 0.0f);
        // A kinematic bicycle at this steer angle would turn at v / (wheelbase / tan a);
        // the tyres slip, so it differs, but it is a turn, not a spin.
        float kinematic = 15.0f * std::tan(std::fabs(w.vc().steerAngle()) * Mathf::Deg2Rad) / CarDemo::kWheelBase;
        // The part of the spin about the vertical, in radians per second like the kinematic rate,
        // whose steer angle was converted for the tangent.
        float rate = std::fabs(glm::dot(w.car.body->angularVelocity(), Vec::up));
        EXPECT_GT(rate, 0.3f * kinematic) << steer;
        EXPECT_LT(rate, 1.5f * kinematic) << steer;
        EXPECT_LT(std::fabs(w.vc().speedAngle()), 10.0f) << steer;
    }
}

TEST(CarDriving, NothingNonFiniteReachesTheBodyWithoutWeightOrOnLanding) {
    {
        // The inner block destroys this weightless world before the second one is built.
        CarWorld w;  // no gravity: no sprung weight, no downforce, no force reference
        Physics::SetGravity(Vector3(0.0f));
        w.vc().throttleInput = 1.0f;
        w.vc().computeExtendedTireData = true;
        w.Run(1.0f);
        EXPECT_TRUE(Finite(w.car.body->velocity()) && Finite(w.car.body->angularVelocity()));
        // The wheel states are checked besides the body, because a NaN or infinity can sit in a
        // wheel without having reached the body yet.
        for (const auto& wd : w.vc().wheelData())
            EXPECT_TRUE(std::isfinite(wd.angularVelocity) && std::isfinite(wd.downforceRatio) &&
                        std::isfinite(wd.tireForce.x) && std::isfinite(wd.tireForce.y));
    }
    CarWorld w;
    // Dropped from 2 m with throttle and steer applied, so the wheels are driven in the air and
    // touch down turned. The fall takes less than 0.7 s, which leaves over a second on the road
    // before the check.
    w.t().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    w.vc().throttleInput = 1.0f;
    w.vc().steerInput = 0.5f;
    w.Run(2.0f);
    EXPECT_TRUE(Finite(w.car.body->velocity()) && Finite(w.t().position()));
    for (const auto& wd : w.vc().wheelData()) EXPECT_TRUE(wd.grounded);
}

TEST(CarDriving, SpeedIsTakenOverTheBodyItStandsOnUntilThatBodyGoes) {
    CarWorld w;
    // A heavy platform sliding along +z at 5 m/s, held level, well above the road.
    GameObject* deck = GameObject::Create("Deck");
    deck->transform()->SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    deck->AddComponent<BoxCollider>()->SetSize(Vector3(8.0f, 0.5f, 40.0f));
    auto* deckBody = deck->AddComponent<Rigidbody>();
    // So much heavier than the car that the tyres' forces hardly change the deck's speed.
    deckBody->SetMass(200000.0f);
    deckBody->SetUseGravity(false);
    // Leaves the deck only its travel along z; without gravity and with height and rotation fixed,
    // it cannot sink or tip under the car.
    deckBody->SetConstraints(FreezeRotation | FreezePositionY | FreezePositionX);
    deckBody->SetVelocity(Vector3(0.0f, 0.0f, 5.0f));
    // The deck is 0.5 thick and centred at 3, so its top is at 3.25. The car starts there at rest
    // height and with the deck's velocity, so nothing has to slip or settle much first.
    w.t().SetPosition(Vector3(0.0f, 3.25f + CarDemo::RestHeight(), 0.0f));
    w.car.body->SetVelocity(Vector3(0.0f, 0.0f, 5.0f));
    w.vc().defaultSpeedIdle = kNoCreep;
    w.vc().brakeInput = 1.0f;

    w.Run(1.0f);
    // The same moment seen two ways: the body moves at 5 m/s through the world, while the
    // controller's speed, taken against the deck, is 0.
    EXPECT_NEAR(w.car.body->velocity().z, 5.0f, 0.3f);
    EXPECT_NEAR(w.vc().speed(), 0.0f, 0.2f);  // at rest on the deck

    Destroy(deck);
    w.Run(3 * kStep);  // falling: no wheel votes, the gone deck reads as none
    // The car itself has not sped up; only the reference has gone, so the reading jumps from 0 to
    // the 5 m/s it has through the world.
    EXPECT_NEAR(w.vc().speed(), 5.0f, 0.3f);
}

// One way to break the wheel list: spoil changes the controller, level and message say which log
// line the failed set-up must write, and name marks the case in a failing check.
struct SetupCase {
    const char* name;
    std::function<void(KRT::VehicleController&)> spoil;
    LogLevel level;
    const char* message;
};

TEST(CarSetup, ABadWheelListDisablesTheCarAndLeavesNoWheelStates) {
    const SetupCase cases[] = {
        {"no wheels", [](KRT::VehicleController& c) { c.wheels.clear(); }, LogLevel::Warning,
         "DemoCar (KRT.VehicleController): Wheels property is empty"},
        {"a wheel without collider", [](KRT::VehicleController& c) { c.wheels[2].wheelCollider = nullptr; },
         LogLevel::Error, "A WheelCollider is missing in the list of wheels for this vehicle: DemoCar"},
        {"a wheel of radius 0", [](KRT::VehicleController& c) { c.wheels[3].wheelCollider->SetRadius(0.0f); },
         LogLevel::Error, "needs a radius and a suspension distance above 0"},
        {"a wheel without travel",
         [](KRT::VehicleController& c) { c.wheels[1].wheelCollider->SetSuspensionDistance(0.0f); }, LogLevel::Error,
         "needs a radius and a suspension distance above 0"},
    };
    for (const auto& c : cases) {
        CarWorld w;
        w.Run(0.2f);
        // Proves that the set-up worked before it is spoiled, so the empty wheel data below means
        // the states were cleared and not that they never existed.
        ASSERT_EQ(w.vc().wheelData().size(), 4u);
        LogCapture log;
        // The order matters: set-up runs on enabling, so the list is spoiled while the controller
        // is off, and the same controller has to reject it when switched back on.
        w.vc().SetEnabled(false);
        c.spoil(w.vc());
        w.vc().SetEnabled(true);  // sets up again
        EXPECT_FALSE(w.vc().enabled()) << c.name;
        EXPECT_TRUE(w.vc().wheelData().empty()) << c.name;
        auto lines = log.Lines();
        // Level and text must match in the same line; other lines in the log do not disturb the
        // check.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.level == c.level && l.text.find(c.message) != std::string::npos;
        })) << c.name;
        w.Run(0.1f);  // and the disabled car steps safely
    }
}

// ---- contacts ----------------------------------------------------------------------------------

struct ContactFixture {
    // Declared first, so the world is built before the materials and boxes and destroyed after
    // them.
    CarWorld w;
    engine::PhysicMaterialPtr hard = PhysicMaterial::Create("Wall");
    engine::PhysicMaterialPtr soft = PhysicMaterial::Create("Hedge");
    BoxCollider* wall = nullptr;
    BoxCollider* hedge = nullptr;
    int events = 0;
    Vector3 position{0.0f}, velocity{0.0f};
    bool hardImpact = false;
    bool currentWasThis = false;

    ContactFixture() {
        // Lists both materials in the road's surfaces, which is how a collider's material gets a
        // hard or soft surface type for the impact and drag checks.
        for (auto [material, type] : {std::pair{hard, KRT::SurfaceType::Hard}, std::pair{soft, KRT::SurfaceType::Soft}}) {
            auto entry = std::make_shared<KRT::GroundMaterial>();
            entry->physicMaterial = material;
            entry->surfaceType = type;
            w.road.surfaces->groundMaterials.push_back(entry);
        }
        // The boxes stand 20 to either side, out of the car's reach. The tests hand-build their
        // collisions and need the boxes only as colliders with a known material.
        wall = MakeBox("Wall", hard, 20.0f);
        hedge = MakeBox("Hedge", soft, -20.0f);
        w.vc().processContacts = true;
        w.vc().defaultSpeedIdle = kNoCreep;
        w.vc().brakeInput = 1.0f;
        // The listener copies the values during the event, since current is null again afterwards.
        // It captures this, so a fixture must not be copied or moved.
        w.vc().onImpact += [this] {
            ++events;
            currentWasThis = KRT::VehicleController::current.get() == &w.vc();
            position = w.vc().localImpactPosition();
            velocity = w.vc().localImpactVelocity();
            hardImpact = w.vc().isHardImpact();
        };
        w.Run(1.0f);
    }
    static BoxCollider* MakeBox(const char* name, const engine::PhysicMaterialPtr& m, float x) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(Vector3(x, 1.0f, 0.0f));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSharedMaterial(m);
        return box;
    }
    // Makes a collision with a single contact point, to be passed straight to the controller's
    // handlers. Point, normal and speed are thus exact, which a real crash would not give.
    static Collision Hit(Collider* other, const Vector3& point, const Vector3& normal, const Vector3& relative) {
        Collision c;
        c.collider = other;
        c.relativeVelocity = relative;
        ContactPoint p;
        p.point = point;
        p.normal = normal;
        p.otherCollider = other;
        c.contacts.push_back(p);
        return c;
    }
};

TEST(CarContacts, CollisionsWithinTheIntervalReachTheListenersAsOneAveragedImpact) {
    ContactFixture f;
    Vector3 origin = f.w.t().position();
    f.w.vc().OnCollisionEnter(ContactFixture::Hit(f.wall, origin + Vector3(1, 0.5f, 2), Vector3(-1, 0, 0), Vector3(-6, 0, 0)));
    f.w.vc().OnCollisionEnter(ContactFixture::Hit(f.wall, origin + Vector3(1, 0.7f, 0), Vector3(-1, 0, 0), Vector3(-3, 0, 0)));
    f.w.vc().OnCollisionEnter(ContactFixture::Hit(f.hedge, origin + Vector3(-1, 0.6f, -2), Vector3(1, 0, 0), Vector3(3, 0, -3)));
    EXPECT_EQ(f.events, 0);  // raised at the end of a physics step
    f.w.engine.RunFrame(kStep);
    // An assert, because the values checked next are filled in only by the listener.
    ASSERT_EQ(f.events, 1);
    EXPECT_TRUE(f.currentWasThis);
    EXPECT_EQ(KRT::VehicleController::current.get(), nullptr);
    // Plain averages over the three hits: x is (1 + 1 - 1) / 3 = 1/3, y is (0.5 + 0.7 + 0.6) / 3 =
    // 0.6, z is (2 + 0 - 2) / 3 = 0. Velocity likewise: (-6 - 3 + 3) / 3 = -2 along x and -3 / 3 =
    // -1 along z.
    EXPECT_NEAR(f.position.x, 1.0f / 3.0f, 0.02f);
    EXPECT_NEAR(f.position.y, 0.6f, 0.02f);
    EXPECT_NEAR(f.position.z, 0.0f, 0.05f);
    EXPECT_NEAR(f.velocity.x, -2.0f, 1e-3f);
    EXPECT_NEAR(f.velocity.z, -1.0f, 1e-3f);
    EXPECT_TRUE(f.hardImpact);  // +1 +1 -1

    // Another impact right away waits out the interval (0.2 s, give or take 40 %).
    f.w.vc().OnCollisionEnter(ContactFixture::Hit(f.hedge, origin, Vector3(1, 0, 0), Vector3(5, 0, 0)));
    // The interval lies between 0.12 and 0.28 s. After 0.1 s it cannot have passed, and after 0.3
    // s in total it must have, whatever the variation.
    f.w.Run(0.1f);
    EXPECT_EQ(f.events, 1);
    f.w.Run(0.2f);
    EXPECT_EQ(f.events, 2);
    // The single soft hit decides alone, so the earlier hard votes must have been cleared with the
    // first event.
    EXPECT_FALSE(f.hardImpact);

    // A touch slower than the threshold on a persisting contact is no impact at all.
    f.w.vc().OnCollisionStay(ContactFixture::Hit(f.wall, origin, Vector3(-1, 0, 0), Vector3(-0.3f, 0, 0)));
    // Longer than the longest interval, so an impact that was merely waiting would have been
    // raised by now.
    f.w.Run(0.5f);
    EXPECT_EQ(f.events, 2);
}

TEST(CarContacts, AScrapeFeedsTheDragStateWhichDecaysOnceItStops) {
    ContactFixture f;
    // The body has to move, since the drag is taken from the velocity of the contact point and not
    // from the collision's relative velocity, which points the other way.
    f.w.car.body->SetVelocity(Vector3(0, 0, 5));
    f.w.vc().brakeInput = 0.0f;
    Vector3 side = f.w.t().position() + Vector3(0.9f, 0.6f, 0.0f);
    for (int i = 0; i < 5; ++i)  // sliding along the wall: no approach, a point velocity along +z
        f.w.vc().OnCollisionStay(ContactFixture::Hit(f.wall, side, Vector3(-1, 0, 0), Vector3(0, 0, -5)));
    EXPECT_EQ(f.events, 0);
    Vector3 drag = f.w.vc().localDragVelocity();
    // Each call moves the drag velocity 40 % of the way to the target: after five, 1 - 0.6^5 =
    // 0.92 of 5 m/s, about 4.6.
    EXPECT_GT(drag.z, 4.0f);  // 1 - 0.6^5 of the way to 5 m/s
    EXPECT_TRUE(f.w.vc().isHardDrag());
    // The position follows more slowly, 20 % per call: 1 - 0.8^5 = 0.67 of 0.9, about 0.6.
    EXPECT_NEAR(f.w.vc().localDragPosition().x, 0.9f * (1.0f - std::pow(0.8f, 5.0f)), 0.05f);

    const int frames = 5;
    f.w.Run(frames * kStep);
    // With no further contact, each frame multiplies the drag by 1 - 10 * kStep, so five frames
    // give the fifth power.
    EXPECT_NEAR(f.w.vc().localDragVelocity().z, drag.z * std::pow(1.0f - 10.0f * kStep, static_cast<float>(frames)), 0.05f);
}

// ---- pause and freeze --------------------------------------------------------------------------

TEST(CarPause, ASingleStepRunsOnePhysicsStepAndOneFrameAndAChangedPauseDropsIt) {
    CarWorld w;
    w.Run(0.5f);
    w.vc().SetPaused(true);
    // Set on the body behind the paused controller's back: the speed it reports can follow only if
    // it steps. The steer input does the same for the per-frame part.
    w.car.body->SetVelocity(Vector3(0, 0, 7));
    w.vc().steerInput = 1.0f;
    w.Run(0.1f);
    EXPECT_LT(w.vc().speed(), 5.0f);  // not stepped
    EXPECT_EQ(w.vc().steerAngle(), 0.0f);

    w.vc().SingleStep();
    w.vc().SetPaused(true);  // the same value keeps it
    // One frame must bring both the speed, from the physics step, and the steer angle, from the
    // frame update, up to date.
    w.engine.RunFrame(kStep);
    EXPECT_NEAR(w.vc().speed(), 7.0f, 0.3f);
    EXPECT_GT(w.vc().steerAngle(), 0.0f);
    float stepped = w.vc().speed();
    // New speed and opposite steer, so a second step would be noticed at once. The speed is
    // compared exactly because a controller that does not step leaves it untouched.
    w.car.body->SetVelocity(Vector3(0, 0, 2));
    w.vc().steerInput = -1.0f;
    w.Run(0.1f);
    EXPECT_EQ(w.vc().speed(), stepped);  // once only
    EXPECT_GT(w.vc().steerAngle(), 0.0f);

    // No frame runs between these calls, so the step is still pending when the pause is toggled
    // and must be gone although the car ends up paused again.
    w.vc().SingleStep();
    w.vc().SetPaused(false);
    w.vc().SetPaused(true);  // a change drops the pending step
    w.Run(0.1f);
    EXPECT_EQ(w.vc().speed(), stepped);

    w.vc().SetPaused(false);
    w.engine.RunFrame(kStep);
    EXPECT_LT(w.vc().speed(), 3.0f);
    EXPECT_LT(w.vc().steerAngle(), 0.0f);
}

TEST(CarPause, AFrozenCarResumesFromRestOrWithItsSavedVelocities) {
    for (bool addForce : {false, true}) {
        CarWorld w;
        w.vc().defaultSpeedIdle = kNoCreep;
        w.Launch(12.0f);
        auto* pause = w.car.pause;
        // addForce decides only how the car comes back: without it from rest, with it at the
        // velocity it had when frozen. The same flag is passed on pausing and on resuming.
        pause->PauseAction(true, addForce);
        EXPECT_FALSE(w.car.body->isKinematic());  // served at the next physics step
        w.engine.RunFrame(kStep);
        EXPECT_TRUE(w.car.body->isKinematic());
        EXPECT_FALSE(w.vc().enabled());
        for (const auto& wheel : w.vc().wheels) EXPECT_FALSE(wheel.wheelCollider->enabled());
        Vector3 frozenAt = w.t().position();
        w.Run(0.5f);
        // Exact equality, since a kinematic body without velocity must not creep or sink while its
        // wheels are off.
        EXPECT_EQ(w.t().position(), frozenAt);

        pause->PauseAction(false, addForce);
        w.engine.RunFrame(kStep);
        w.engine.RunFrame(kStep);
        EXPECT_FALSE(w.car.body->isKinematic());
        EXPECT_TRUE(w.vc().enabled());
        EXPECT_EQ(w.vc().wheelData().size(), 4u);  // set up afresh
        for (const auto& wheel : w.vc().wheels) EXPECT_TRUE(wheel.wheelCollider->enabled());
        if (addForce)
            EXPECT_NEAR(w.car.body->velocity().z, 12.0f, 0.5f);
        else
            EXPECT_NEAR(Vec::Magnitude(w.car.body->velocity()), 0.0f, 0.3f);
    }
}

TEST(CarReset, StandsTheCarUprightHigherAndAtRest) {
    CarWorld w;
    w.Run(0.5f);
    w.t().SetRotation(Quat::Euler(0.0f, 40.0f, 70.0f));  // on its side
    w.car.body->SetVelocity(Vector3(3, 0, 3));
    Vector3 before = w.t().position();
    w.vc().ResetVehicle();
    w.engine.RunFrame(kStep);
    Vector3 e = Quat::ToEuler(w.t().rotation());
    EXPECT_NEAR(e.y, 40.0f, 0.5f);
    // The roll may come back just below 360, so the shorter way round counts: 359.8 is 0.2 off
    // upright. The yaw of 40 is kept and only the tilt removed.
    EXPECT_NEAR(std::min(e.z, 360.0f - e.z), 0.0f, 0.5f);
    // Measured from the height before the reset, not from the road, because the car is lifted from
    // where it lies.
    EXPECT_NEAR(w.t().position().y, before.y + 1.6f, 0.05f);
    EXPECT_LT(Vec::Magnitude(w.car.body->velocity()), 0.25f);  // one step of gravity
}

// ---- visual wheels and casts -------------------------------------------------------------------

TEST(CarVisuals, WheelsSpinOneWayHideWithTheirColliderAndTheCarIgnoresItsOwnCasts) {
    for (bool invert : {false, true}) {
        CarWorld w;
        GameObject* tyre = GameObject::Create("Tyre", w.car.root->transform());
        GameObject* caliper = GameObject::Create("Caliper", w.car.root->transform());
        // The visual parts are assigned while the controller is off, so that enabling it sets the
        // wheels up with them.
        w.vc().SetEnabled(false);
        w.vc().wheels[0].wheelTransform = tyre->transform();
        w.vc().wheels[0].caliperTransform = caliper->transform();
        w.vc().SetInvertVisualWheelSpinDirection(invert);
        w.vc().SetEnabled(true);
        w.vc().defaultSpeedIdle = kNoCreep;
        w.Launch(10.0f);
        w.Run(0.1f);

        float last = w.vc().wheelData()[0].angularPosition;
        for (int i = 0; i < 3; ++i) {
            w.engine.RunFrame(kStep);
            float now = w.vc().wheelData()[0].angularPosition;
            // The angle wraps, so the plain difference can be a whole turn off. The remainder
            // gives the short signed way: from 6.2 to 0.1 is +0.18, not -6.1. This holds while a
            // wheel turns less than half a turn per frame.
            float turned = std::remainder(now - last, 2.0f * Mathf::PI);
            // A wheel rolling without slip at 10 m/s turns by speed / radius * step in a frame;
            // inverting changes only the sign.
            EXPECT_NEAR(std::fabs(turned), 10.0f / CarDemo::kWheelRadius * kStep, 0.1f);
            EXPECT_EQ(turned < 0.0f, invert) << i;
            last = now;
        }
        // The tyre sits under its collider, about a radius above the road.
        EXPECT_NEAR(tyre->transform()->position().y, CarDemo::kWheelRadius, 0.05f);

        w.vc().wheels[0].wheelCollider->SetEnabled(false);
        w.engine.RunFrame(kStep);
        EXPECT_FALSE(tyre->activeSelf());
        EXPECT_FALSE(caliper->activeSelf());
        w.vc().wheels[0].wheelCollider->SetEnabled(true);
        w.engine.RunFrame(kStep);
        EXPECT_TRUE(tyre->activeSelf() && caliper->activeSelf());
    }

    CarWorld w;
    w.Run(0.2f);
    Vector3 above = w.t().position() + Vector3(0, 5, 0), below = w.t().position() - Vector3(0, 1, 0);
    RaycastHit plain;
    // Shows first that an ordinary cast along this line is stopped by the car, so that reaching
    // the road below is due to the car being left out.
    ASSERT_TRUE(Physics::Linecast(above, below, plain));
    EXPECT_GT(plain.point.y, 1.0f);  // the car's own roof
    Vector3 hit = w.vc().RaycastOthers(above, below, Physics::DefaultRaycastLayers);
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);  // the road under it
    EXPECT_NEAR(w.vc().SphereRaycastOthers(above, Vector3(0, -1, 0), 0.2f, 20.0f, Physics::DefaultRaycastLayers),
                above.y - 0.2f, 1e-2f);
    EXPECT_EQ(w.car.root->layer(), 0);  // given back
    // Upward there is nothing to hit, and a miss returns the full cast distance. In the downward
    // cast the sphere's centre stops 0.2 above the road, hence a distance of above.y - 0.2.
    EXPECT_FLOAT_EQ(w.vc().SphereRaycastOthers(above, Vector3(0, 1, 0), 0.2f, 20.0f, Physics::DefaultRaycastLayers), 20.0f);
}

} // namespace
