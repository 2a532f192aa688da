// The car simulation's physics step for one car, on the wheel hits the world prepared
// in its last step (the wheel casts themselves are the physics world's and not timed):
// centre of mass, springs, contact frames, tyre forces, wheel spin, the forces on the
// body, aerodynamics and the impact hand-off, with the vehicle audio's extras switched
// on as in a race.
//   allocs_per_step: heap allocations made by one step (counted by
//   CountingAllocator.h); must stay 0.
// For scale, BM_CarFrame runs whole frames of the car on its road (physics world step,
// wheel casts, the driver and the frame work included); its allocs_per_frame counts the
// whole engine's, not only the car's.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/CarDemoScene.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

namespace {

void BM_ControllerStep(benchmark::State& state) {
    engine::Engine engine;
    CarDemo::Road road = CarDemo::BuildRoad(3000.0f);
    CarDemo::Car car = CarDemo::BuildCar(engine::Vector3(0.0f, CarDemo::RestHeight(), 0.0f));
    car.driver->SetEnabled(false);
    KRT::VehicleController& vc = *car.controller;
    vc.SetGroundMaterialManager(road.surfaces);
    vc.processContacts = true;
    vc.computeExtendedTireData = true;
    vc.throttleInput = 1.0f;
    vc.steerInput = 0.2f;
    engine.RunSeconds(3.0f, 50.0f);  // rolling, turning, every wheel on the road

    long long before = benchalloc::Count();
    for (auto _ : state) vc.FixedUpdate();
    long long made = benchalloc::Count() - before;
    state.counters["allocs_per_step"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllerStep)->Unit(benchmark::kMicrosecond);

void BM_CarFrame(benchmark::State& state) {
    engine::Engine engine;
    CarDemo::Road road = CarDemo::BuildRoad(20000.0f);
    CarDemo::Car car = CarDemo::BuildCar(engine::Vector3(0.0f, CarDemo::RestHeight(), 0.0f));
    CarDemo::StartRace(car, road);
    car.controller->processContacts = true;
    car.controller->computeExtendedTireData = true;
    engine.RunSeconds(2.0f, 50.0f);

    long long before = benchalloc::Count();
    for (auto _ : state) engine.RunFrame(0.02f);
    long long made = benchalloc::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CarFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace
