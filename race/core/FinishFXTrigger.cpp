/*
 * Plays the celebration once per object: isActive is not cleared here, so reactivating the object
 * does not allow a replay.
 */
#include "race/core/FinishFXTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "race/world/FinishTrigger.h"

void FinishFXTrigger::OnTriggerEnter(engine::Collider* other) {
    if (isActive || !FinishTrigger::CarObject(other, "Player")) return;
    isActive = true;
    for (auto& ps : particleSystem)
        if (engine::ParticleSystem* p = ps.get()) p->Play();
    // The handle is kept so that OnDisable can stop the wait.
    hide_ = StartSequence(HideLater());
}

engine::Sequence FinishFXTrigger::HideLater() {
    co_await engine::Wait(kHideAfter);
    gameObject()->SetActive(false);
}

void FinishFXTrigger::OnDisable() { StopSequence(hide_); }
