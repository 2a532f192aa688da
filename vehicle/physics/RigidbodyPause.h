#pragma once
// Freezes a car's rigid body in place and releases it again, for the race's pause,
// crash and revive. A request (PauseAction) is served at the next physics step:
// freezing saves the velocities, makes the body kinematic and switches the car's
// simulation and wheel colliders off; releasing switches them on again (the simulation
// sets itself up afresh) and, with addForce, gives the body back its saved velocities,
// else it resumes from rest. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"

namespace KRT {

class VehicleController;

class RigidbodyPause : public engine::Component {
public:
    bool pause = false;                              // requested state
    engine::KeyCode key = engine::KeyCode::P;        // kept for the data; nothing reads it
    bool addForce = true;                            // release with the saved velocities

    void PauseAction(bool _active, bool _addForce);
    bool isFrozen() const { return m_pausedState; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void FindParts();
    void SetWheelCollidersEnabled(bool on);

    engine::Ref<engine::Rigidbody> m_rigidbody;
    bool m_pausedState = false;
    engine::Vector3 m_velocity{0.0f};
    engine::Vector3 m_angularVelocity{0.0f};
    engine::Ref<VehicleController> m_vehicle;
};

} // namespace KRT
