/*
 * Each physics step compares the requested state with the reached one and acts only when they
 * differ, so repeated requests do nothing and a pause withdrawn before the next step leaves the
 * body untouched.
 */
#include "vehicle/physics/RigidbodyPause.h"

#include "engine/core/GameObject.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/physics/VehicleController.h"

namespace KRT {

void RigidbodyPause::PauseAction(bool _active, bool _addForce) {
    pause = _active;
    addForce = _addForce;
}

void RigidbodyPause::Awake() { FindParts(); }

void RigidbodyPause::OnEnable() { FindParts(); }

void RigidbodyPause::FindParts() {
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_vehicle = GetComponent<VehicleController>();
}

void RigidbodyPause::SetWheelCollidersEnabled(bool on) {
    for (engine::WheelCollider* w : GetComponentsInChildren<engine::WheelCollider>(true)) w->SetEnabled(on);
}

void RigidbodyPause::FixedUpdate() {
    engine::Rigidbody* body = m_rigidbody.get();
    if (!body) return;
    if (pause && !m_pausedState) {
        // Both velocities are read before the body turns kinematic; the release works from these
        // copies.
        m_velocity = body->velocity();
        m_angularVelocity = body->angularVelocity();
        m_pausedState = true;
        body->SetKinematic(true);
        if (VehicleController* vehicle = m_vehicle.get()) {
            vehicle->SetEnabled(false);
            SetWheelCollidersEnabled(false);
        }
    } else if (!pause && m_pausedState) {
        body->SetKinematic(false);
        if (VehicleController* vehicle = m_vehicle.get()) {
            // The colliders come back first because enabling the controller fits their springs,
            // and its AdaptSpring skips a disabled collider.
            SetWheelCollidersEnabled(true);
            vehicle->SetEnabled(true);
        }
        if (addForce) {
            // VelocityChange ignores mass, so from rest the saved velocity is restored as it was.
            body->AddForce(m_velocity, engine::ForceMode::VelocityChange);
            body->AddTorque(m_angularVelocity, engine::ForceMode::VelocityChange);
        }
        m_pausedState = false;
    }
}

} // namespace KRT
