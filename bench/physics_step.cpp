// One physics step of a race-shaped world: 60 road segments (ground and two barriers
// each), 2 cars on 4 wheel colliders driven by forces at their contacts, 40 traffic
// cars (trigger boxes moved by their transforms, each with a near-miss sensor) and
// 60 pickups, so 100 triggers beside the traffic boxes. Each iteration is what one
// fixed step costs: the game moves the traffic and pushes the cars, then the world
// pushes the moved transforms, runs the wheel probes, steps, writes the poses back and
// delivers the trigger callbacks.
//   us_per_step: wall time of one step; x_realtime: how many times faster than real
//   time (0.02 s per step) a race could simulate on the physics alone.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace engine;

namespace {

constexpr int kSegments = 60;
constexpr float kSegmentLength = 50.0f;
constexpr float kLaneWidth = 4.0f;
constexpr int kLanes = 4;
constexpr int kTraffic = 40;
constexpr int kPickups = 60;
constexpr float kStep = 0.02f;
constexpr float kLoop = 2500.0f;  // the world wraps back by this much near the road's end

struct TriggerCounter : Component {
    int hits = 0;
    void OnTriggerEnter(Collider*) override { ++hits; }
    void OnTriggerExit(Collider*) override { ++hits; }
};

struct Car {
    Rigidbody* body;
    std::vector<WheelCollider*> wheels;
};

GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    if (parent) o->transform()->SetLocalPosition(at);
    else o->transform()->SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetTrigger(trigger);
    return o;
}

float LaneX(int lane) { return -lane * kLaneWidth; }

Car MakeCar(int lane, float z) {
    GameObject* root = Box("car", {LaneX(lane), 0.6f, z}, {1.8f, 0.6f, 4.2f}, false);
    root->SetTag("Player");
    root->GetComponent<BoxCollider>()->SetCenter({0, 0.45f, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(1300);
    rb->SetMaxAngularVelocity(14);
    Car car{rb, {}};
    for (Vector3 p : {Vector3(-0.8f, 0, 1.35f), Vector3(0.8f, 0, 1.35f), Vector3(-0.8f, 0, -1.35f), Vector3(0.8f, 0, -1.35f)}) {
        GameObject* w = GameObject::Create("wheel", root->transform());
        w->transform()->SetLocalPosition(p);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->SetRadius(0.33f);
        wc->SetSuspensionDistance(0.2f);
        wc->SetMotorTorque(1e-5f);
        car.wheels.push_back(wc);
    }
    // The car simulation's spring adaptation, once every wheel is there.
    for (WheelCollider* wc : car.wheels) {
        JointSpring s = wc->suspensionSpring();
        s.damper = 4000.0f;
        s.targetPosition = Mathf::Clamp01(wc->sprungMass() * 9.81f / s.spring / wc->suspensionDistance());
        wc->SetSuspensionSpring(s);
    }
    return car;
}

// What the car simulation does to the body each step, in the small: drive to 30 m/s,
// and a sideways grip that holds the contact from sliding, applied at the height of the
// centre of mass (full anti-roll) so the toy car does not tip.
void Drive(Car& car) {
    Rigidbody* rb = car.body;
    float speed = Vec::Dot(rb->velocity(), rb->transform()->forward());
    Vector3 up = rb->transform()->up();
    Vector3 com = rb->worldCenterOfMass();
    for (WheelCollider* w : car.wheels) {
        WheelHit hit;
        if (!w->GetGroundHit(hit)) continue;
        Vector3 at = hit.point + up * Vec::Dot(com - hit.point, up);
        Vector3 v = rb->GetPointVelocity(at);
        float side = Vec::Dot(v, hit.sidewaysDir);
        Vector3 f = hit.sidewaysDir * (-side * w->sprungMass() * 0.5f / kStep);
        if (speed < 30.0f) f += hit.forwardDir * 1200.0f;
        rb->AddForceAtPosition(f, at);
    }
}

struct RaceWorld {
    std::vector<Car> cars;
    std::vector<Transform*> traffic;
    std::vector<float> trafficSpeed;
    std::vector<TriggerCounter*> counters;

    RaceWorld() {
        float roadCentre = LaneX(kLanes - 1) * 0.5f;
        float roadWidth = kLanes * kLaneWidth;
        for (int i = 0; i < kSegments; ++i) {
            float z = (i + 0.5f) * kSegmentLength - 100.0f;
            Box("ground", {roadCentre, -0.5f, z}, {roadWidth, 1.0f, kSegmentLength}, false);
            Box("barrier", {roadCentre + roadWidth * 0.5f + 0.5f, 1.0f, z}, {1.0f, 2.0f, kSegmentLength}, false);
            Box("barrier", {roadCentre - roadWidth * 0.5f - 0.5f, 1.0f, z}, {1.0f, 2.0f, kSegmentLength}, false);
        }
        cars.push_back(MakeCar(1, 0.0f));
        cars.push_back(MakeCar(2, -8.0f));
        for (int i = 0; i < kTraffic; ++i) {
            int lane = (i * 3) % kLanes;
            GameObject* t = Box("bot", {LaneX(lane), 0.8f, 30.0f + i * 17.0f}, {2.0f, 1.6f, 4.5f}, true);
            t->SetTag("Bot");
            counters.push_back(t->AddComponent<TriggerCounter>());
            Box("nearMiss", {0, 0, 0}, {7.5f, 1.0f, 5.0f}, true, t->transform());
            traffic.push_back(t->transform());
            trafficSpeed.push_back(10.0f + (i % 5));
        }
        for (int i = 0; i < kPickups; ++i) {
            int lane = (i * 7) % kLanes;
            counters.push_back(
                Box("pickup", {LaneX(lane), 0.7f, 20.0f + i * 40.0f}, {1.0f, 1.0f, 1.0f}, true)->AddComponent<TriggerCounter>());
        }
    }

    void GameStep() {
        float lead = cars[0].body->transform()->position().z;
        for (size_t i = 0; i < traffic.size(); ++i) {
            Vector3 p = traffic[i]->position();
            p.z += trafficSpeed[i] * kStep;
            if (p.z < lead - 20.0f) p.z += kTraffic * 17.0f;  // recycled ahead
            traffic[i]->SetPosition(p);
        }
        for (Car& c : cars) Drive(c);
        if (lead > kLoop) {
            for (Car& c : cars) {
                Vector3 p = c.body->transform()->position();
                c.body->transform()->SetPosition(p - Vector3(0, 0, kLoop));
            }
            for (Transform* t : traffic) t->SetPosition(t->position() - Vector3(0, 0, kLoop));
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    RaceWorld world;
    PhysicsWorld* physics = PhysicsWorld::Current();
    // Settle the cars on their wheels and get them moving before timing.
    for (int i = 0; i < 200; ++i) {
        world.GameStep();
        physics->Step(kStep);
    }
    int64_t steps = 0;
    for (auto _ : state) {
        world.GameStep();
        physics->Step(kStep);
        ++steps;
    }
    int hits = 0;
    for (TriggerCounter* c : world.counters) hits += c->hits;
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(steps) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(steps) * kStep, benchmark::Counter::kIsRate);
    state.counters["trigger_events"] = hits;
    // Still on the road (a car that fell off would make the step cheaper).
    state.counters["car_y"] = world.cars[0].body->transform()->position().y;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
