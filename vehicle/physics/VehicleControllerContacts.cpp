// VehicleController: collision contacts into averaged impact events and a smoothed
// scraping (drag) state.
#include "vehicle/physics/VehicleController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace KRT {

using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Vec = engine::Vec;

namespace {
constexpr float kStrongImpactSpeed = 4.0f;  // m/s of relative speed; keeps the wheels awake for 0.2 s
}

void VehicleController::OnCollisionEnter(const engine::Collision& collision) {
    if (!processContacts) return;
    // Squares are compared, 16 for the 4 m/s limit, which spares a square root. The time is noted
    // whether or not the contacts below amount to an impact.
    if (Vec::SqrMagnitude(collision.relativeVelocity) > kStrongImpactSpeed * kStrongImpactSpeed)
        m_lastStrongImpactTime = engine::Time::time();
    ProcessContacts(collision, true);
}

void VehicleController::OnCollisionStay(const engine::Collision& collision) {
    if (!processContacts) return;
    ProcessContacts(collision, false);
}

// Remembers the last material, so a run of contacts on one surface costs a single lookup. Without
// a manager or a collider the previous answer is returned, which may be null.
GroundMaterialPtr VehicleController::ImpactedGroundMaterial(const engine::Collider* other) {
    GroundMaterialManager* manager = m_groundMaterialManager.get();
    if (manager && other && other->sharedMaterial() != m_lastImpactedMaterial) {
        m_lastImpactedMaterial = other->sharedMaterial();
        m_impactedGroundMaterial = manager->GetGroundMaterial(m_lastImpactedMaterial);
    }
    return m_impactedGroundMaterial;
}

void VehicleController::ProcessContacts(const engine::Collision& collision, bool forceImpact) {
    engine::Rigidbody* body = m_rigidbody.get();
    engine::Transform* t = m_transform.get();
    if (!body || !t) return;
    const float impactMinSpeed2 = impactMinSpeed * impactMinSpeed;

    int impactCount = 0, impactHardness = 0, dragCount = 0, dragHardness = 0;
    Vector3 impactPosition(0.0f), impactVelocity(0.0f), dragPosition(0.0f), dragVelocity(0.0f);
    for (const engine::ContactPoint& contact : collision.contacts) {
        const engine::Collider* other = contact.otherCollider.get();
        GroundMaterialPtr surface = ImpactedGroundMaterial(other);
        // Each contact votes 1 for hard, -1 for any other known surface and 0 for an unknown one.
        // One hard and two soft contacts sum to -1, so soft; a tie counts as hard.
        int hardness = surface ? (surface->surfaceType == SurfaceType::Hard ? 1 : -1) : 0;

        Vector3 pointVelocity = body->GetPointVelocity(contact.point);
        if (const engine::Rigidbody* otherBody = other ? other->attachedRigidbody() : nullptr)
            pointVelocity -= otherBody->GetPointVelocity(contact.point);
        // Negative while the car closes in on the surface. With a threshold of 0.6, -2 is an
        // impact, 0.1 is scraping and 0.9 is parting and ignored. On first touch a high enough
        // relative speed makes an impact whatever this value is.
        float approach = glm::dot(pointVelocity, contact.normal);

        if (approach < -impactThreeshold ||
            (forceImpact && Vec::SqrMagnitude(collision.relativeVelocity) > impactMinSpeed2)) {
            impactPosition += contact.point;
            impactVelocity += collision.relativeVelocity;
            impactHardness += hardness;
            ++impactCount;
        } else if (approach < impactThreeshold) {
            dragPosition += contact.point;
            dragVelocity += pointVelocity;
            dragHardness += hardness;
            ++dragCount;
        }
    }

    if (impactCount > 0) {
        float n = static_cast<float>(impactCount);
        // One collision adds one averaged entry however many contacts it has, so a broad touch
        // weighs no more than a narrow one.
        ++m_sumImpactCount;
        // Kept in car space because entries from several steps are averaged later, when the car
        // has moved on.
        m_sumImpactPosition += t->InverseTransformPoint(impactPosition / n);
        m_sumImpactVelocity += t->InverseTransformDirection(impactVelocity / n);
        m_sumImpactHardness += impactHardness;
    }
    if (dragCount > 0) {
        float n = static_cast<float>(dragCount);
        UpdateDrag(t->InverseTransformPoint(dragPosition / n), t->InverseTransformDirection(dragVelocity / n),
                   dragHardness, engine::Time::deltaTime());
    }
}

void VehicleController::UpdateDrag(const Vector3& position, const Vector3& velocity, int hardness, float dt) {
    if (Vec::SqrMagnitude(velocity) > 0.001f) {
        // At a 0.02 s step the position closes 0.2 of its gap and the velocity 0.4. The clamp
        // prevents overshoot on long steps.
        m_localDragPosition = Vec::Lerp(m_localDragPosition, position, Mathf::Clamp01(10.0f * dt));
        m_localDragVelocity = Vec::Lerp(m_localDragVelocity, velocity, Mathf::Clamp01(20.0f * dt));
        m_localDragHardness = hardness;
    } else {
        // Below about 0.03 m/s only the velocity fades out; position and hardness keep their last
        // values.
        m_localDragVelocity = Vec::Lerp(m_localDragVelocity, Vector3(0.0f), Mathf::Clamp01(10.0f * dt));
    }
}

void VehicleController::HandOffImpacts() {
    const float now = engine::Time::time();
    // Impacts inside the interval are not lost: they stay in the sums for the next event.
    if (now - m_lastImpactTime < impactInterval || m_sumImpactCount < 1) return;
    float n = static_cast<float>(m_sumImpactCount);
    // The means replace the sums in place because listeners read these same fields. Hardness stays
    // a sum, as only its sign is used.
    m_sumImpactPosition /= n;
    m_sumImpactVelocity /= n;
    if (!onImpact.Empty()) {
        current = this;
        onImpact.Invoke();
        current = nullptr;
    }
    // Cleared only after the listeners have run, or they would read zeros.
    m_sumImpactCount = 0;
    m_sumImpactPosition = Vector3(0.0f);
    m_sumImpactVelocity = Vector3(0.0f);
    m_sumImpactHardness = 0;
    // Shifts the next event at random. An interval of 0.2 with a random part of 0.4 moves it by up
    // to 0.08, so the wait is 0.12 to 0.28 s.
    m_lastImpactTime = now + impactInterval * engine::Random::Global().Range(-impactIntervalRandom, impactIntervalRandom);
}

} // namespace KRT
