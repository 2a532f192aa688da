// VehicleController: the per-frame work (steering, visual wheels and calipers), pause,
// reset and the casts that ignore the car itself.
#include "vehicle/physics/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace KRT {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::WheelCollider;
namespace Mathf = engine::Mathf;
namespace Vec = engine::Vec;
namespace Quat = engine::Quat;

// While paused, a frame does nothing unless SingleStep has set both flags and the physics flag is
// down again. It then clears m_singleUpdateStep, so one request yields one visual update.
// OnFixedUpdate together with Fast leaves the wheels alone here; OnFixedUpdate with Accurate still
// handles them every frame.
void VehicleController::Update() {
    if (m_paused) {
        // The physics step of a single step goes first.
        if (!m_singleUpdateStep || m_singleFixedStep) return;
        m_singleUpdateStep = false;
    }
    if (!m_rigidbody || m_wheelData.empty()) return;
    // A single step turns the wheels by one physics step, however long the paused frame lasted.
    const float dt = m_paused ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();

    // Disabled stops only the wheel visuals. The colliders must still steer, or the car would
    // ignore steerInput.
    if (wheelUpdateRate == UpdateRate::Disabled) {
        ComputeSteerAngle();
        for (WheelData& wd : m_wheelData)
            if (wd.collider && wd.transform) UpdateSteering(wd);
    } else if (!(wheelUpdateRate == UpdateRate::OnFixedUpdate && wheelPositionMode == PositionMode::Fast)) {
        // An interpolated body shows a pose behind the physics one: keep the wheel casts
        // off the car's own colliders.
        bool moveLayers = m_rigidbody->interpolation() == engine::RigidbodyInterpolation::Interpolate &&
                          wheelPositionMode == PositionMode::Accurate;
        // Nothing between this call and RestoreColliderLayers may return early, or the car would
        // stay on the ignore layer.
        if (moveLayers) MoveCollidersToIgnoreLayer();
        ComputeSteerAngle();
        for (WheelData& wd : m_wheelData) {
            if (!wd.collider || !wd.transform) continue;
            UpdateSteering(wd);
            UpdateWheelVisual(wd, dt);
        }
        if (moveLayers) RestoreColliderLayers();
    }
    if (processContacts) UpdateDrag(Vector3(0.0f), Vector3(0.0f), m_localDragHardness, dt);
}

void VehicleController::UpdateWheelVisual(WheelData& wd, float dt) {
    Transform* wheelT = wd.wheel.wheelTransform.get();
    Transform* caliperT = wd.wheel.caliperTransform.get();
    // With no meshes to move, rayHit still receives the physics contact, but the spin angle does
    // not advance.
    if (!wheelT && !caliperT) {
        wd.rayHit.point = wd.hit.point;
        wd.rayHit.normal = wd.hit.normal;
        return;
    }
    const WheelCollider* c = wd.collider.get();
    // A switched-off collider hides its meshes; the SetActive(true) calls further down bring them
    // back once it works again.
    if (!c->enabled() || !c->gameObject()->activeInHierarchy()) {
        if (wheelT) wheelT->gameObject()->SetActive(false);
        if (caliperT) caliperT->gameObject()->SetActive(false);
        return;
    }

    // The increment flips with the setting, never the angle already turned.
    float increment = wd.angularVelocity * dt;
    if (m_invertVisualWheelSpin) increment = -increment;
    // The wrap keeps the angle small so that float precision holds on long drives: 6.2 + 0.2 = 6.4
    // becomes about 0.117.
    wd.angularPosition = std::fmod(wd.angularPosition + increment, 2.0f * Mathf::PI);

    const Transform* t = wd.transform.get();
    const Vector3 up = t->up();
    const float travel = c->suspensionDistance(), radius = c->radius();
    auto fast = [&] {
        wd.rayHit.point = wd.hit.point;
        wd.rayHit.normal = wd.hit.normal;
        return travel * (1.0f - wd.suspensionCompression) + 0.05f * radius;
    };
    float offset;
    if (wheelPositionMode == PositionMode::Fast) {
        offset = fast();
    } else if (!engine::Physics::Raycast(wd.origin, -up, wd.rayHit, travel + radius,
                                         engine::Physics::DefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore)) {
        // Nothing within reach: the wheel hangs at full travel, the same offset fast() gives at
        // zero compression.
        offset = travel + 0.05f * radius;
    } else if (engine::Collider* hit = wd.rayHit.collider.get();
               hit && engine::Physics::GetIgnoreLayerCollision(hit->layer(), c->layer())) {
        // The ray met a layer the wheel does not collide with, so that surface cannot carry it.
        // The physics contact is used instead and also overwrites rayHit.
        offset = fast();
    } else {
        // The wheel centre ends 0.95 radius above the hit point, so the tyre sinks in by 5 percent
        // of its radius.
        offset = wd.rayHit.distance - 0.95f * radius;
    }
    const Vector3 p = t->position() - up * offset;

    if (caliperT) {
        caliperT->gameObject()->SetActive(true);
        // The caliper follows the steering but not the spin.
        caliperT->SetPositionAndRotation(p, t->rotation() * Quat::AngleAxis(wd.steerAngle, Vec::up));
    }
    if (wheelT) {
        wheelT->gameObject()->SetActive(true);
        float spin = wd.angularPosition * Mathf::Rad2Deg;
        // A wheel under the caliper inherits its position and steering, so only the spin is set;
        // adding the steer angle here would apply it twice.
        if (wd.isWheelChildOfCaliper)
            wheelT->SetLocalRotation(Quat::AngleAxis(spin, Vec::right));
        else
            wheelT->SetPositionAndRotation(p, t->rotation() * Quat::Euler(spin, wd.steerAngle, 0.0f));
    }
}

// ---- pause, reset and casts --------------------------------------------------------------------

void VehicleController::SetPaused(bool value) {
    // Setting the same value again keeps a pending single step; a real change in either direction
    // drops it.
    if (value == m_paused) return;
    m_singleFixedStep = false;
    m_singleUpdateStep = false;
    m_paused = value;
}

void VehicleController::SingleStep() {
    // Both flags must be down before another step is accepted, so repeated calls do not queue up
    // steps.
    if (!m_paused || m_singleFixedStep || m_singleUpdateStep) return;
    m_singleFixedStep = true;
    m_singleUpdateStep = true;
}

// Keeps only the yaw, so a car on its side or roof comes back upright, 1.6 m higher, and clears
// both velocities so the old motion does not carry on.
void VehicleController::ResetVehicle() {
    engine::Rigidbody* body = m_rigidbody.get();
    Transform* t = m_transform.get();
    if (!body || !t) return;
    body->MoveRotation(Quat::Euler(0.0f, t->localEulerAngles().y, 0.0f));
    body->MovePosition(t->position() + Vec::up * 1.6f);
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
}

// Must be paired with RestoreColliderLayers. A second call before the restore would save the
// ignore layer over the real ones. m_colLayers is indexed like m_colliders and must be as long.
void VehicleController::MoveCollidersToIgnoreLayer() {
    for (size_t i = 0; i < m_colliders.size(); ++i) {
        if (engine::Collider* c = m_colliders[i].get()) {
            // Two colliders on one object at layer 8 save 8 and then the ignore layer, because the
            // first pass has already moved the object.
            m_colLayers[i] = c->gameObject()->layer();
            c->gameObject()->SetLayer(engine::Physics::IgnoreRaycastLayer);
        }
    }
}

void VehicleController::RestoreColliderLayers() {
    // Backwards, so colliders sharing an object end on the layer saved first.
    for (size_t i = m_colliders.size(); i-- > 0;)
        if (engine::Collider* c = m_colliders[i].get()) c->gameObject()->SetLayer(m_colLayers[i]);
}

// Gives the hit point between the two ends, or `to` when the way is clear. layerMask must leave
// out the ignore layer, or the car's own colliders count again.
Vector3 VehicleController::RaycastOthers(const Vector3& from, const Vector3& to, int layerMask) {
    MoveCollidersToIgnoreLayer();
    engine::RaycastHit hit;
    bool found = engine::Physics::Linecast(from, to, hit, layerMask, engine::QueryTriggerInteraction::Ignore);
    RestoreColliderLayers();
    return found ? hit.point : to;
}

// Returns how far the sphere travels before it touches something. A miss returns maxDistance, so a
// caller cannot tell it from a hit at exactly that distance.
float VehicleController::SphereRaycastOthers(const Vector3& origin, const Vector3& direction, float radius,
                                             float maxDistance, int layerMask) {
    MoveCollidersToIgnoreLayer();
    engine::RaycastHit hit;
    bool found = engine::Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                             engine::QueryTriggerInteraction::Ignore);
    RestoreColliderLayers();
    return found ? hit.distance : maxDistance;
}

} // namespace KRT
