/*
 * Matches each listed system to the condition, which is asked afresh for each; an empty function
 * counts as false.
 */
#include "vehicle/car/ConditionalParticles.h"

#include "engine/render/ParticleSystem.h"

void ConditionalParticles::Update() const {
    for (const auto& ref : particles) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        bool on = condition && condition();
        if (on && !ps->isEmitting()) ps->Play();
        else if (!on && ps->isEmitting()) ps->Stop();
    }
}
