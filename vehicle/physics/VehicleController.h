#pragma once
// The physical car of the player and the rival: one rigid body on wheel colliders (one
// per entry of `wheels`). The wheel colliders give suspension and ground contact; every
// physics step this component works out, per wheel, the contact frame, the surface, the
// tyre forces and the wheel spin, applies the forces to the body itself, then adds
// aerodynamic drag and downforce. Once per frame (or per step, see wheelUpdateRate) it
// turns steerInput into wheel steer angles and places the visual wheels.
//
// Driven through the four input fields (written by the driver every physics step) and
// the tunables of VehicleSettings. Set-up runs every time the component is enabled; a
// car whose set-up fails is disabled and keeps an empty wheelData. While paused nothing
// runs except requested single steps. Contacts become averaged, throttled impact events
// (onImpact) while processContacts is on. Main thread only, inside the engine's frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/physics/GroundMaterialManager.h"
#include "vehicle/physics/VehicleForceModel.h"
#include "vehicle/physics/VehicleSettings.h"
#include "vehicle/physics/Wheel.h"
#include "vehicle/physics/WheelData.h"

#include <vector>

namespace engine {
class Collision;
}

namespace KRT {

class VehicleController : public engine::Component, public VehicleSettings {
public:
    // The wheels' layout in the car frame, taken at set-up (metres).
    struct VehicleFrame {
        float frontPosition = 0.0f;  // mean z of the front wheels
        float rearPosition = 0.0f;   // mean z of the rear wheels
        float baseHeight = 0.0f;     // mean y of all wheels
        float frontWidth = 0.0f;     // mean |x| of the front wheels
        float rearWidth = 0.0f;      // mean |x| of the rear wheels
        float middlePoint = 0.0f;    // mean z of all wheels: below it a wheel is a rear wheel
    };

    using OnImpact = engine::Event<>;

    static constexpr float RpmToW = 0.10471976f;  // 2 pi / 60
    static constexpr float WToRpm = 9.549296f;    // 60 / 2 pi
    // The car raising onImpact, only while it is raised.
    static inline engine::Ref<VehicleController> current;

    std::vector<Wheel> wheels;
    engine::Ref<engine::Transform> centerOfMassTransform;  // marker for CenterOfMassMode::Transform
    OnImpact onImpact;
    // The surface table; the race sets it directly or through SetGroundMaterialManager.
    engine::Ref<GroundMaterialManager> m_groundMaterialManager;

    // Read-only state.
    float speed() const { return m_speed; }            // signed forward speed over the ground, m/s
    float speedAngle() const { return m_speedAngle; }  // slide angle, degrees, + to the right
    float steerAngle() const { return m_steerAngle; }  // degrees
    const std::vector<WheelData>& wheelData() const { return m_wheelData; }
    engine::Transform* cachedTransform() const { return m_transform.get(); }
    engine::Rigidbody* cachedRigidbody() const { return m_rigidbody.get(); }
    const VehicleFrame& vehicleFrame() const { return m_vehicleFrame; }

    // Changing the pause clears pending single steps.
    bool paused() const { return m_paused; }
    void SetPaused(bool value);
    // While paused with nothing pending: exactly one physics step, then one frame update.
    void SingleStep();

    bool invertVisualWheelSpinDirection() const { return m_invertVisualWheelSpin; }
    void SetInvertVisualWheelSpinDirection(bool on) { m_invertVisualWheelSpin = on; }

    // The impact being raised (car-local means) and the body's scraping state.
    engine::Vector3 localImpactPosition() const { return m_sumImpactPosition; }
    engine::Vector3 localImpactVelocity() const { return m_sumImpactVelocity; }
    bool isHardImpact() const { return m_sumImpactHardness >= 0; }
    engine::Vector3 localDragPosition() const { return m_localDragPosition; }
    engine::Vector3 localDragVelocity() const { return m_localDragVelocity; }
    bool isHardDrag() const { return m_localDragHardness >= 0; }

    void SetGroundMaterialManager(GroundMaterialManager* manager) { m_groundMaterialManager = manager; }

    // Upright on its yaw, 1.6 m higher, at rest (through the body's next-step moves).
    void ResetVehicle();
    // Casts that ignore the car's own colliders and never hit triggers: the first hit
    // point from `from` to `to` (else `to`); the distance of the first sphere-cast hit
    // (else maxDistance).
    engine::Vector3 RaycastOthers(const engine::Vector3& from, const engine::Vector3& to, int layerMask);
    float SphereRaycastOthers(const engine::Vector3& origin, const engine::Vector3& direction, float radius,
                              float maxDistance, int layerMask);

    static float GetBalancedValue(float value, float bias, float positionRatio) {
        return VehicleForceModel::GetBalancedValue(value, bias, positionRatio);
    }
    static float GetRampBalancedValue(float value, float bias, float positionRatio) {
        return VehicleForceModel::GetRampBalancedValue(value, bias, positionRatio);
    }
    static float ComputeSlipAngle(const engine::Vector2& localVelocity) {
        return VehicleForceModel::ComputeSlipAngle(localVelocity);
    }
    static float ComputeCombinedSlip(const engine::Vector2& localVelocity, const engine::Vector2& tireSlip) {
        return VehicleForceModel::ComputeCombinedSlip(localVelocity, tireSlip);
    }

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    // Set-up.
    VehicleFrame ComputeVehicleFrame() const;
    void UpdateCenterOfMass();
    void AdaptSpring(WheelData& wd, float sprungMass) const;
    float ForceDistance(const WheelData& wd) const;
    // Per wheel, per physics step.
    void UpdateSuspension(WheelData& wd, float dt);
    void UpdateLocalFrame(WheelData& wd, float sprungMass, float dt);
    void UpdateGroundMaterial(WheelData& wd);
    void ApplyWheelForces(WheelData& wd);
    void UpdateWheelSleep(WheelData& wd);
    void UpdateExtendedData(WheelData& wd, float referenceDownforce);
    void ApplyAerodynamics(int groundedWheels);
    // Steering and visuals.
    void ComputeSteerAngle();
    void UpdateSteering(WheelData& wd);
    void UpdateWheelVisual(WheelData& wd, float dt);
    // Contacts.
    void ProcessContacts(const engine::Collision& collision, bool forceImpact);
    GroundMaterialPtr ImpactedGroundMaterial(const engine::Collider* other);
    void UpdateDrag(const engine::Vector3& position, const engine::Vector3& velocity, int hardness, float dt);
    void HandOffImpacts();
    void MoveCollidersToIgnoreLayer();
    void RestoreColliderLayers();

    engine::Ref<engine::Transform> m_transform;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::Rigidbody> m_referenceBody;       // the moving body the car stands on
    engine::Ref<engine::Rigidbody> m_referenceCandidate;
    int m_referenceCandidateCount = 0;
    std::vector<WheelData> m_wheelData;
    float m_speed = 0.0f;
    float m_speedAngle = 0.0f;
    float m_steerAngle = 0.0f;
    bool m_usesHandbrake = false;
    BiasLerpContext m_forceBiasCtx;
    VehicleFrame m_vehicleFrame;
    bool m_paused = false;
    bool m_singleFixedStep = false;
    bool m_singleUpdateStep = false;
    bool m_invertVisualWheelSpin = false;

    // Contacts.
    std::vector<engine::Ref<engine::Collider>> m_colliders;  // own solid colliders
    std::vector<int> m_colLayers;                            // their layers while casts ignore them
    int m_sumImpactCount = 0;
    engine::Vector3 m_sumImpactPosition{0.0f};
    engine::Vector3 m_sumImpactVelocity{0.0f};
    int m_sumImpactHardness = 0;
    float m_lastImpactTime = 0.0f;
    engine::Vector3 m_localDragPosition{0.0f};
    engine::Vector3 m_localDragVelocity{0.0f};
    int m_localDragHardness = 0;
    float m_lastStrongImpactTime = 0.0f;
    engine::PhysicMaterialPtr m_lastImpactedMaterial;
    GroundMaterialPtr m_impactedGroundMaterial;
};

} // namespace KRT
