#pragma once
// Per-wheel state of the car simulation (not the tyre catalogue entry of the same short
// name): one per configured wheel, built when the controller sets up and owned by it.
// Forces are in newtons, velocities in m/s; 2-vectors hold (sideways, forward).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/physics/GroundMaterial.h"
#include "vehicle/physics/Wheel.h"

namespace KRT {

struct WheelData {
    Wheel wheel;
    engine::Ref<engine::WheelCollider> collider;
    engine::Ref<engine::Transform> transform;  // the wheel collider's
    engine::Vector3 origin{0.0f};              // world position of the collider centre, this step
    float forceDistance = 0.0f;                // m from the contact up to the centre of mass height
    float steerAngle = 0.0f;                   // degrees, before the angle correction
    bool grounded = false;
    engine::WheelHit hit;
    GroundMaterialPtr groundMaterial;          // null: the car's default grip and drag
    float suspensionCompression = 0.0f;        // 0 fully extended .. 1 compressed
    float downforce = 0.0f;                    // contact force, never negative
    engine::Vector3 velocity{0.0f};            // contact velocity relative to the ground, in the contact plane
    engine::Vector2 localVelocity{0.0f};
    engine::Vector2 localRigForce{0.0f};       // force that would stop the contact sliding this step
    bool isBraking = false;
    float finalInput = 0.0f;                   // combined drive (signed) or brake (positive) input
    engine::Vector2 tireSlip{0.0f};
    engine::Vector2 tireForce{0.0f};
    engine::Vector2 dragForce{0.0f};
    engine::Vector2 rawTireForce{0.0f};        // friction limits per direction
    float angularVelocity = 0.0f;              // wheel spin, rad/s
    float angularPosition = 0.0f;              // visual spin angle, rad, 0..2 pi
    engine::PhysicMaterialPtr lastPhysicMaterial;  // cache key for groundMaterial
    engine::RaycastHit rayHit;                 // contact of the visual placement
    float positionRatio = 0.0f;                // 1 front wheel, 0 rear wheel
    bool isWheelChildOfCaliper = false;
    float combinedTireSlip = 0.0f;             // extended data
    float downforceRatio = 0.0f;               // extended data: downforce / reference downforce
};

} // namespace KRT
