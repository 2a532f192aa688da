// The rival's driver on its own: the side it picks past obstacles laid out on a road
// (sensed through a fake cast over boxes), the lane rules, the rubber band and the
// throttle and brake it derives from its heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/world/AIController.h"
#include "race/world/AIVehicleInput.h"
#include "vehicle/physics/DriverInputModel.h"
#include "vehicle/physics/VehicleController.h"

namespace {

using engine::Vector3;

constexpr float kRoadWidth = 16.0f;  // 4 lanes of 4 m, lane n centred at x = -4n
constexpr float kSensorAhead = 2.35f;  // m from the car's origin to its sensors
constexpr float kSensorSide = 0.7f;

// An obstacle seen from above: a box on the road.
struct Box {
    float x, z;            // centre
    float halfX, halfZ;    // half extents
    bool bot = true;       // traffic, tagged "Bot"
    int lane = -1;         // its lane (traffic only; -1: not a traffic car)
    int laneChange = 0;    // -1 moving left, +1 right
};

// A sphere swept from `o` along `d` over `length` against the boxes, as seen from above:
// the nearest box hit, boxes around the start left out (as the physics cast does).
AIVehicleInput::SensorHit SweepBoxes(const std::vector<Box>& boxes, float radius, const Vector3& o, const Vector3& d,
                                     float length) {
    AIVehicleInput::SensorHit best;
    float nearest = length;
    for (const Box& b : boxes) {
        float lo = 0.0f, hi = length;
        bool inside = true, miss = false;
        const float origin[2] = {o.x, o.z}, dir[2] = {d.x, d.z}, centre[2] = {b.x, b.z},
                    half[2] = {b.halfX + radius, b.halfZ + radius};
        for (int axis = 0; axis < 2; ++axis) {
            float min = centre[axis] - half[axis], max = centre[axis] + half[axis];
            if (origin[axis] < min || origin[axis] > max) inside = false;
            if (std::fabs(dir[axis]) < 1e-6f) {
                if (origin[axis] < min || origin[axis] > max) miss = true;
                continue;
            }
            float t0 = (min - origin[axis]) / dir[axis], t1 = (max - origin[axis]) / dir[axis];
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        if (inside || miss || lo > hi || lo > nearest) continue;
        nearest = lo;
        best = {};
        best.hit = true;
        best.objectPosition = Vector3(b.x, 0.0f, b.z);
        best.isBot = b.bot;
        best.hasTraffic = b.bot && b.lane >= 0;
        best.laneIndex = b.lane;
        best.laneChange = b.laneChange;
    }
    return best;
}

class RivalSensing : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(); }

    // A rival at x on the road (z = 0), facing down the road, with the boxes around it.
    AIVehicleInput* Rival(float x, std::vector<Box> boxes) {
        boxes_ = std::move(boxes);
        engine::GameObject* car = engine::GameObject::Create("Rival");
        car->transform()->SetPosition(Vector3(x, 0.0f, 0.0f));
        auto* driver = car->AddComponent<AIVehicleInput>();
        auto sensor = [car](const char* name, float side) {
            engine::GameObject* s = engine::GameObject::Create(name, car->transform());
            s->transform()->SetLocalPosition(Vector3(side, 0.85f, kSensorAhead));
            return s->transform();
        };
        driver->midSensor = sensor("Mid", 0.0f);
        driver->leftSensor = sensor("Left", -kSensorSide);
        driver->rightSensor = sensor("Right", kSensorSide);
        driver->sensorLength = 20.0f;  // 12 m at a standstill
        driver->StartGame(nullptr, kRoadWidth, nullptr, false);
        driver->sensorCast = [this, driver](const Vector3& o, const Vector3& d, float length) {
            casts.push_back(d);
            AIVehicleInput::SensorHit h = SweepBoxes(boxes_, driver->sensorRadius, o, d, length);
            if (h.hasTraffic) h.controller = liveCar;
            return h;
        };
        return driver;
    }

    std::vector<Vector3> casts;
    std::vector<Box> boxes_;
    engine::Ref<AIController> liveCar;  // the traffic car behind every traffic hit, when set
    std::unique_ptr<engine::Engine> engine_;
};

// A traffic car in lane n, `ahead` metres in front of the rival's origin.
Box Car(int lane, float ahead, int laneChange = 0) { return {-4.0f * lane, ahead, 0.9f, 2.1f, true, lane, laneChange}; }
// A wall of traffic over x0..x1 from z0 to z1: blocks every probe into it.
Box Jam(float x0, float x1, float z0, float z1) { return {0.5f * (x0 + x1), 0.5f * (z0 + z1), 0.5f * (x1 - x0), 0.5f * (z1 - z0)}; }

TEST_F(RivalSensing, PicksTheSideToPassAsTheObstaclesLie) {
    struct Case {
        const char* what;
        float x;
        std::vector<Box> boxes;
        float side;  // + right, - left, 0 straight
    } cases[] = {
        {"open road", -8.0f, {}, 0.0f},
        {"open road beside the verge", 2.0f, {}, 0.0f},
        {"a car dead ahead: seen by the right sensor first, passed on its left", -8.0f, {Car(2, 9)}, -1.0f},
        {"a car ahead on the left: seen by the left sensor, passed on its right", -7.0f, {Car(2, 9)}, 1.0f},
        {"a car ahead on the right with its left blocked: the right is free", -9.0f,
         {Car(2, 9), Jam(-16, -10.0f, 6, 40)}, 1.0f},
        {"both near probes and the far left blocked: the far right",
         -8.0f, {Car(2, 9), Jam(-16, -9.6f, 5, 40), Jam(-6.4f, -5.7f, 7, 9)}, 1.0f},
        {"something that is not traffic ahead, nothing on the probes", -8.0f,
         {{-8.0f, 9.0f, 0.9f, 1.0f, false}}, -1.0f},
        {"a probe that meets only a wall that is not traffic counts as free", -8.0f,
         {Car(2, 9), {-13.0f, 20.0f, 3.0f, 15.0f, false}}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIVehicleInput* rival = Rival(c.x, c.boxes);
        rival->Sense();
        EXPECT_FLOAT_EQ(rival->steerInput, c.side);
        EXPECT_FLOAT_EQ(rival->avoidMutiplier, c.side);
        engine::DestroyImmediate(rival->gameObject());
    }
}

TEST_F(RivalSensing, OuterLanesArePassedOnTheRoadSideEvenWhenTheirProbeIsBlocked) {
    // Leftmost lane: passed on its right although the near right probe meets traffic.
    AIVehicleInput* rival = Rival(-12.0f, {Car(3, 9), Jam(-10.6f, -6.0f, 6, 40)});
    rival->Sense();
    EXPECT_FLOAT_EQ(rival->steerInput, 1.0f);
    engine::DestroyImmediate(rival->gameObject());

    // Rightmost lane: passed on its left although the near left probe meets traffic.
    rival = Rival(0.0f, {Car(0, 9), Jam(-6.0f, -1.4f, 6, 40)});
    rival->Sense();
    EXPECT_FLOAT_EQ(rival->steerInput, -1.0f);
}

TEST_F(RivalSensing, BoxedInTheRivalHeadsBackTowardTheRoadOrHoldsItsLine) {
    struct Case {
        float x;
        float side;
    } cases[] = {{2.0f, -1.0f}, {-14.0f, 1.0f}, {-6.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Traffic ahead and walls of traffic on both diagonals, near and far.
        AIVehicleInput* rival =
            Rival(c.x, {{c.x, 9.0f, 0.9f, 2.1f, true, 1}, Jam(c.x - 12, c.x - 1.3f, 5, 60), Jam(c.x + 1.3f, c.x + 12, 5, 60)});
        rival->Sense();
        EXPECT_FLOAT_EQ(rival->steerInput, c.side);
        EXPECT_FALSE(rival->avoiding) << "no probe was free";
        engine::DestroyImmediate(rival->gameObject());
    }
}

TEST_F(RivalSensing, NeverPassesOnTheSideTheCarAheadMovesTo) {
    // Dead ahead: the rival would pass left, but the car is moving left.
    AIVehicleInput* rival = Rival(-8.0f, {Car(2, 9, -1)});
    rival->Sense();
    EXPECT_FLOAT_EQ(rival->steerInput, 1.0f);
    engine::DestroyImmediate(rival->gameObject());

    // Ahead on the left, passed on its right, but it moves right.
    rival = Rival(-7.0f, {Car(2, 9, +1)});
    rival->Sense();
    EXPECT_FLOAT_EQ(rival->steerInput, -1.0f);
}

TEST_F(RivalSensing, ForgetsARememberedTrafficCarOnceThePoolDestroysIt) {
    engine::GameObject* bot = engine::GameObject::Create("Bot");
    auto* traffic = bot->AddComponent<AIController>();
    traffic->laneIndex = AIVehicleInput::kRightmostLane;
    liveCar = traffic;
    // The rightmost lane's car is passed on its left although that probe is blocked.
    AIVehicleInput* rival = Rival(0.0f, {Car(0, 9), Jam(-6.0f, -1.4f, 6, 40)});
    rival->Sense();
    ASSERT_FLOAT_EQ(rival->steerInput, -1.0f);

    // The pool destroys that car; next the rival meets something that is not traffic with
    // the same probe blocked. Remembering the gone car, it would steer into the blocked side.
    engine::DestroyImmediate(bot);
    boxes_ = {{0.0f, 9.0f, 0.9f, 2.1f, false}, Jam(-6.0f, -1.4f, 6, 40)};
    rival->Sense();
    EXPECT_FLOAT_EQ(rival->steerInput, 0.0f) << "boxed in, it holds its line";
}

TEST_F(RivalSensing, ProbesAimPastTheCarAndStayStraightWhereNoAngleExists) {
    AIVehicleInput* rival = Rival(-8.0f, {Car(2, 9)});
    rival->Sense();
    // c = 9 m to the car, the near probes aim 4 m to its sides and 6 m past it.
    EXPECT_NEAR(rival->currentLength, 9.0f, 1e-4f);
    EXPECT_NEAR(rival->sensorXLengthRight, std::hypot(4.0f, 15.0f), 1e-3f);
    EXPECT_NEAR(rival->sensorAngleRight, std::atan2(4.0f, 15.0f) * 57.29578f, 1e-2f);
    EXPECT_NEAR(rival->sensorAngle2Left, std::atan2(8.0f, 19.0f) * 57.29578f, 1e-2f);
    engine::DestroyImmediate(rival->gameObject());

    // A wide load just left of the bumper: the right-hand targets lie beside the car, so
    // acos would be given a ratio above 1.
    rival = Rival(0.0f, {{-4.0f, 4.0f, 3.5f, 1.2f, true, 1}});
    casts.clear();
    rival->Sense();
    for (float a : {rival->sensorAngleRight, rival->sensorAngleLeft, rival->sensorAngle2Right, rival->sensorAngle2Left})
        EXPECT_TRUE(std::isfinite(a)) << a;
    EXPECT_FLOAT_EQ(rival->sensorAngleRight, 0.0f) << "a straight probe";
    for (const Vector3& d : casts) EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.z));
    EXPECT_TRUE(std::isfinite(rival->steerInput));

    EXPECT_FLOAT_EQ(AIVehicleInput::ProbeAngle(5.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AIVehicleInput::ProbeAngle(5.0f, 1e-4f), 0.0f);
    EXPECT_NEAR(AIVehicleInput::ProbeAngle(8.0f, 10.0f), 36.8699f, 1e-3f);
}

TEST_F(RivalSensing, ASlowRivalWithTheGasOnCountsAsStuckAndIsSetUprightAfterThreeSeconds) {
    for (bool wrecked : {false, true}) {
        SCOPED_TRACE(wrecked ? "wrecked" : "driving");
        engine::GameObject* car = engine::GameObject::Create("Rival");
        auto* sim = car->AddComponent<KRT::VehicleController>();
        auto* rival = car->AddComponent<AIVehicleInput>();
        car->transform()->SetRotation(engine::Quat::Euler(0.0f, 20.0f, 0.0f));
        rival->isDead = wrecked;
        sim->throttleInput = 1.0f;  // at a standstill
        engine_->RunSeconds(2.9f, 60.0f);
        EXPECT_NEAR(KRT::DriverInputModel::SignedYaw(car->transform()->rotation()), 20.0f, 1e-3f);
        engine_->RunSeconds(0.3f, 60.0f);
        EXPECT_NEAR(KRT::DriverInputModel::SignedYaw(car->transform()->rotation()), wrecked ? 20.0f : 0.0f, 1e-3f)
            << "a wrecked car is not stuck for being slow";
        engine::DestroyImmediate(car);
    }
}

TEST(RivalDriving, RubberBandHoldsTheRivalNearThePlayerWithinItsBounds) {
    struct Case {
        float gap;  // rival z - player z
        float scale;
    } cases[] = {{-5, 1.006f}, {-10, 1.012f}, {-20, 1.048f}, {-100, 1.24f}, {-600, 2.0f},
                 {0, 1.0f},    {100, 0.88f},  {600, 0.4f}};
    for (const Case& c : cases) EXPECT_NEAR(AIVehicleInput::RubberBand(300.0f + c.gap, 300.0f), c.scale, 1e-4f) << c.gap;
}

TEST(RivalDriving, ThrottleAndBrakeFollowTheHeadingAndTheRoll) {
    struct Case {
        const char* what;
        float h, speed;
        float throttle, brake;
    } cases[] = {
        {"straight ahead at speed", 1.0f, 25.0f, 1.0f, 0.0f},
        {"turned off the road, at speed", 0.3f, 25.0f, 0.5f, 0.0f},
        {"from rest", 1.0f, 0.0f, 1.0f, 0.0f},
        {"facing back while rolling forward", -1.0f, 5.0f, 0.5f, 0.2f},
        {"facing back at rest", -1.0f, 0.0f, 0.5f, 0.0f},
        {"rolling back fast, facing forward: reverse as far as the brake limit", 1.0f, -3.0f, -0.2f, 0.0f},
        {"rolling back slowly, facing forward: brake", 0.9f, -0.11f, 0.0f, 0.9f},
        {"rolling back, facing back", -1.0f, -2.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIVehicleInput::Pedals p = AIVehicleInput::ThrottleAndBrake(c.h, c.speed, 0.5f, 0.2f);
        EXPECT_NEAR(p.throttle, c.throttle, 1e-5f);
        EXPECT_NEAR(p.brake, c.brake, 1e-5f);
    }
}

} // namespace
