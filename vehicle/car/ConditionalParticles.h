#pragma once
// A group of particle systems that emit while a condition holds: after every frame each
// system is played when the condition holds and it is not emitting, and stopped when
// the condition fails and it is. Unset systems are skipped.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

struct ConditionalParticles {
    std::function<bool()> condition = [] { return false; };
    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    ConditionalParticles() = default;
    explicit ConditionalParticles(std::vector<engine::Ref<engine::ParticleSystem>> parts) : particles(std::move(parts)) {}

    void Update() const;
};
