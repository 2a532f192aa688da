#pragma once
// A headless world with the demo car on its road, stepped one physics step per frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/CarDemoScene.h"
#include "vehicle/physics/InputManager.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include <cmath>
#include <functional>

namespace car_test {

constexpr float kStep = 0.02f;

struct CarWorld {
    engine::Engine engine;
    engine::HookHandle inputBegins, inputEnds;
    CarDemo::Road road;
    CarDemo::Car car;

    // `driven`: the player's driver runs in a live race; otherwise the test writes the
    // simulation's inputs itself.
    explicit CarWorld(bool driven = false, float roadLength = 2000.0f) {
        engine::Input::Reset();
        KRT::InputManager::MobileInput = {};
        inputBegins = engine.AddHook(engine::Phase::Input, [] { engine::Input::BeginFrame(); });
        inputEnds = engine.AddHook(engine::Phase::Input, [] { engine::Input::EndEventProcessing(kStep); });
        road = CarDemo::BuildRoad(roadLength);
        car = CarDemo::BuildCar(engine::Vector3(0.0f, CarDemo::RestHeight(), 0.0f));
        if (driven) {
            CarDemo::StartRace(car, road);
        } else {
            car.controller->SetGroundMaterialManager(road.surfaces);
            car.driver->SetEnabled(false);
        }
    }
    ~CarWorld() { engine::Input::Reset(); }

    KRT::VehicleController& vc() { return *car.controller; }
    engine::Transform& t() { return *car.root->transform(); }
    void Run(float seconds) { engine.RunSeconds(seconds, 1.0f / kStep); }
    // Runs until `until` holds or `limit` seconds pass; the seconds it took.
    float RunUntil(const std::function<bool()>& until, float limit) {
        float elapsed = 0.0f;
        while (elapsed < limit && !until()) {
            engine.RunFrame(kStep);
            elapsed += kStep;
        }
        return elapsed;
    }
    // Starts the car rolling forward at `speed` with its wheels turning to match.
    void Launch(float speed) {
        Run(0.5f);  // settle first
        car.body->SetVelocity(t().forward() * speed);
        engine.RunFrame(kStep);
    }
};

inline bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace car_test
