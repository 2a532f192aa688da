#pragma once
// Particles that fly to a HUD target: after every frame each particle near the end of its
// life is pulled the rest of the way to the target and dies there, and the system reports
// the arrival (OnTarget) and the end of its emission (OnEmitDone). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

class ParticleLockAt : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::ParticleSystem> particle;
    float drift = 10;           // how fast a particle turns toward its heading, per second
    float deltaAngle = 90;      // degrees added to the heading
    float lockAtTime = 1;       // fraction of the life over which the pull runs
    float startLifetime = 5;    // s
    float distanceToKill = 0.025f;  // m from the target
    bool isRotation = false;
    float posZ = 0;
    engine::Vector3 nextPos{0.0f}, targetPosition{0.0f}, pos{0.0f};
    int numParticlesAlive = 0;
    engine::Event<int> OnTarget;
    engine::Event<int> OnEmitDone;

    float StartLifetime() const { return startLifetime; }

    void OnEnable() override;
    void LateUpdate() override;

    void Emit(engine::Transform* start, engine::Transform* end, const std::vector<engine::ParticleBurst>& bursts,
              bool lookAtTarget);
    void SetTargetTransform(engine::Transform* value) { target = value; }

private:
    std::vector<engine::Particle> particles_;
};
