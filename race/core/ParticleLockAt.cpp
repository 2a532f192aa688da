/*
 * Steers live particles by copying them out of the system each frame, editing the copies and
 * writing them back. OnEnable finds the system, sizes the buffer and fixes the lifetime that the
 * pull is measured against; Emit places the system, sets the target and starts it; LateUpdate then
 * does the pulling until the system stops. Without a target, LateUpdate leaves the particles
 * alone.
 */
#include "race/core/ParticleLockAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void ParticleLockAt::OnEnable() {
    if (!particle) particle = GetComponent<ParticleSystem>();
    ParticleSystem* ps = particle.get();
    if (!ps) return;
    // The buffer only grows, and the clamp to 0 keeps a negative limit from becoming a huge
    // unsigned size.
    if (particles_.size() < static_cast<size_t>(std::max(ps->main.maxParticles, 0)))
        particles_.resize(static_cast<size_t>(ps->main.maxParticles));
    startLifetime = ps->main.startLifetimeMultiplier();
    // A single constant lifetime replaces whatever was configured, so `pullTime` in LateUpdate
    // fits every particle emitted from here on.
    ps->main.startLifetime = MinMaxFloat(startLifetime);
}

void ParticleLockAt::Emit(Transform* start, Transform* end, const std::vector<ParticleBurst>& bursts,
                          bool lookAtTarget) {
    ParticleSystem* ps = particle.get();
    if (!ps) return;
    Transform* self = ps->transform();
    if (lookAtTarget && end) self->LookAt(end->position(), Vec::up);
    Vector3 here = self->position();
    // Only x and y come from `start`; the system keeps its own depth. Without a start it moves to
    // the origin.
    self->SetPosition(start ? Vector3(start->position().x, start->position().y, here.z) : Vector3(0.0f));
    target = end;
    // An empty list keeps the bursts the system already has.
    if (!bursts.empty()) ps->emission.bursts = bursts;
    ps->Play();
}

void ParticleLockAt::LateUpdate() {
    ParticleSystem* ps = particle.get();
    Transform* goal = target.get();
    if (!ps || !goal || ps->isStopped()) return;
    Transform* self = ps->transform();
    Vector3 goalWorld = goal->position();
    targetPosition = Vector3(goalWorld.x, goalWorld.y, posZ);
    Vector3 local = self->localPosition();
    self->SetLocalPosition(Vector3(local.x, local.y, goalWorld.z));

    numParticlesAlive = ps->GetParticles(particles_);
    if (numParticlesAlive <= 0) return;
    // With `lockAtTime` 0.2 and a 5 s lifetime, particles qualify in their last second.
    const float pullTime = lockAtTime * startLifetime;
    Vector3 r = goalWorld - self->position();
    for (int i = 0; i < numParticlesAlive; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        if (p.remainingLifetime < pullTime) {
            float t = lockAtTime > 0 ? std::clamp((lockAtTime - p.remainingLifetime) / lockAtTime, 0.0f, 1.0f) : 1.0f;
            p.position = glm::mix(p.position, targetPosition, t);
            if (isRotation) {
                float heading = std::atan2(p.position.y - r.y, r.x - p.position.x) * Mathf::Rad2Deg;
                // The turn grows with the pull: t 0.5, a 0.02 s frame and drift 10 cover a tenth
                // of the remaining angle.
                float k = std::clamp(t * Time::deltaTime() * drift, 0.0f, 1.0f);
                p.rotation = Mathf::Lerp(p.rotation, heading + deltaAngle, k);
            }
            if (glm::distance(p.position, goalWorld) < distanceToKill) p.remainingLifetime = 0;
        }
    }
    // Runs after all moves, so a particle killed by distance above is reported in the same frame.
    for (int i = 0; i < numParticlesAlive; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        if (p.remainingLifetime > 0.1f) continue;
        p.remainingLifetime = 0;
        OnEmitDone.Invoke(numParticlesAlive);
        ps->Stop(ParticleStopBehavior::StopEmitting);
        if (i == 0) OnTarget.Invoke(0);
    }
    ps->SetParticles(particles_, numParticlesAlive);
}
