#pragma once
// The car's tunables and driver inputs, with the defaults a new car starts from (car
// templates override most of them). VehicleController inherits them, so other
// components read and write them as the controller's own fields. The race writes
// maxSpeedForward, defaultSpeedIdle, maxDriveForce and forceCurveShape at spawn and the
// nitro scales maxSpeedForward; they act from the next physics step. The driver writes
// the four inputs every physics step. Plain values, main thread only.

namespace KRT {

struct VehicleSettings {
    enum class CenterOfMassMode { Transform = 0, Parametric = 1 };
    enum class BrakeMode { Slip = 0, Ratio = 1 };
    enum class UpdateRate { OnUpdate = 0, OnFixedUpdate = 1, Disabled = 2 };
    enum class PositionMode { Accurate = 0, Fast = 1 };

    float defaultSpeedIdle = 15.0f;  // m/s; below it zero throttle drives like full throttle
    bool isImmortal = false;         // the car cannot be crashed
    bool isPlayer = true;            // set by the race on the player's and the rival's car

    CenterOfMassMode centerOfMassMode = CenterOfMassMode::Parametric;
    float centerOfMassPosition = 0.5f;      // 0 rear axle .. 1 front axle
    float centerOfMassHeightOffset = 0.0f;  // m above the wheels' mean height

    float maxSpeedForward = 27.78f;  // m/s
    float maxSpeedReverse = 12.0f;   // m/s
    float tireFriction = 1.0f;
    float rollingResistance = 0.05f;  // share of the input lost to rolling resistance
    float antiRoll = 0.2f;            // raises the sideways force point (0 = at the contact)
    float maxSteerAngle = 35.0f;      // degrees
    float aeroDrag = 0.0f;            // N per (m/s)^2
    float aeroDownforce = 1.0f;       // N per (m/s)^2

    float driveBalance = 0.5f;         // 0 rear drive .. 1 front drive
    float brakeBalance = 0.5f;         // 0 rear .. 1 front
    float tireFrictionBalance = 0.5f;  // 0 rear .. 1 front
    float aeroBalance = 0.5f;          // aero point, 0 rear axle .. 1 front axle
    float handlingBias = 0.5f;         // shifts the sideways force point of steered wheels

    float maxDriveForce = 2000.0f;        // N
    float forceCurveShape = 0.5f;         // bias of the drive-force curve below half top speed
    float maxDriveSlip = 4.0f;            // m/s
    float driveForceToMaxSlip = 1000.0f;  // N of unmet drive force that gives full wheel spin

    float maxBrakeForce = 3000.0f;        // N
    float brakeForceToMaxSlip = 1000.0f;  // N of unmet brake force that gives full wheel lock
    BrakeMode brakeMode = BrakeMode::Slip;
    float maxBrakeSlip = 2.0f;   // m/s (Slip mode)
    float maxBrakeRatio = 0.5f;  // (Ratio mode)
    BrakeMode handbrakeMode = BrakeMode::Slip;
    float maxHandbrakeSlip = 10.0f;  // m/s
    float maxHandbrakeRatio = 1.0f;

    bool tractionControl = false;
    float tractionControlRatio = 1.0f;
    bool brakeAssist = false;
    float brakeAssistRatio = 1.0f;
    bool steeringLimit = false;
    float steeringLimitRatio = 0.5f;
    bool steeringAssist = true;
    float steeringAssistRatio = 0.5f;

    // Driver inputs, used as they stand when the physics step runs.
    float steerInput = 0.0f;      // -1 left .. 1 right
    float throttleInput = 0.0f;   // -1 reverse .. 1
    float brakeInput = 0.0f;      // 0 .. 1
    float handbrakeInput = 0.0f;  // 0 .. 1

    UpdateRate wheelUpdateRate = UpdateRate::OnUpdate;  // when steering and wheel visuals update
    PositionMode wheelPositionMode = PositionMode::Accurate;
    float sleepVelocity = 0.2f;      // m/s below which a held wheel may sleep
    float defaultGroundGrip = 1.0f;  // where no ground material matches
    float defaultGroundDrag = 0.0f;
    // Skips the per-step re-application of centre of mass, springs and force distances.
    bool disallowRuntimeChanges = false;
    bool disableSteerAngleCorrection = false;
    bool showCollisionGizmos = false;  // editor drawing only; nothing reads it here

    // Contacts, impacts and body drag; the vehicle audio switches it on.
    bool processContacts = false;
    float impactThreeshold = 0.6f;     // m/s of approach along the contact normal
    float impactInterval = 0.2f;       // s between two impact events
    float impactIntervalRandom = 0.4f; // random spread of the interval, as a fraction
    float impactMinSpeed = 2.0f;       // m/s of relative speed that makes a first contact an impact

    // Fills the wheels' combinedTireSlip and downforceRatio; the vehicle audio switches it on.
    bool computeExtendedTireData = false;

    // Keeps the values the car's editor kept: speeds, forces, slips and drag at or above
    // 0, the force-to-slip scales at or above 1 (they divide).
    void Validate();
};

const char* ToString(VehicleSettings::CenterOfMassMode v);
const char* ToString(VehicleSettings::BrakeMode v);
const char* ToString(VehicleSettings::UpdateRate v);
const char* ToString(VehicleSettings::PositionMode v);

} // namespace KRT
