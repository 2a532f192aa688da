#pragma once
// The drivable test car and `turbolane --scene vehicle_demo`: the car on a long straight
// road with a follow camera, driven with the keys (arrows or WASD, Space for the
// handbrake), a pad, or the on-screen buttons. The builders are also what the car's
// tests and benchmark drive headless.
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

class GameRaceController;
class VehiclePropManager;

namespace KRT {
class GroundMaterialManager;
class InputManager;
class RigidbodyPause;
class VehicleController;
class VehicleStandardInput;
} // namespace KRT

namespace CarDemo {

inline constexpr float kTopSpeed = 40.0f;      // m/s
inline constexpr float kMass = 1300.0f;        // kg
inline constexpr float kWheelRadius = 0.33f;   // m
inline constexpr float kSuspension = 0.2f;     // m of travel
inline constexpr float kWheelBase = 2.7f;      // m
inline constexpr float kTrack = 1.6f;          // m
inline constexpr float kWheelHeight = 0.35f;   // m of the wheel centres above the car's origin
// Height of the car's origin above the ground when it rests on its springs.
float RestHeight();

struct Car {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    KRT::VehicleController* controller = nullptr;
    KRT::VehicleStandardInput* driver = nullptr;
    KRT::RigidbodyPause* pause = nullptr;
    VehiclePropManager* hub = nullptr;
};

// A rear-driven car with front steering, brakes on all wheels and the handbrake on the
// rear, tuned as the race tunes a car of kTopSpeed. `visuals` adds the body and wheel
// meshes (needs nothing of a window). Built in one go, so its set-up sees every wheel.
Car BuildCar(const engine::Vector3& position, float yawDegrees = 0.0f, bool visuals = false);

struct Road {
    engine::GameObject* root = nullptr;
    KRT::GroundMaterialManager* surfaces = nullptr;
};
// A flat road of `length` metres from z = -50 along +z, its top at y = 0, with an asphalt
// surface in the ground table; `visuals` adds lane marks and a verge.
Road BuildRoad(float length, bool visuals = false);

// The race pieces a player's driver needs: a live race that knows the car, the
// on-screen button state, and the car started by the race.
struct RaceStub {
    GameRaceController* race = nullptr;
    KRT::InputManager* input = nullptr;
};
RaceStub StartRace(const Car& car, const Road& road);

void BuildCarDemoScene(engine::Scene scene);

} // namespace CarDemo
