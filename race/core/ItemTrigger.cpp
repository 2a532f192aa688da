/*
 * Turns contact with a car, or falling behind the player, into one hand-back to the spawner, with
 * `isActive` as the gate until SetStart arms the pickup again.
 */
#include "race/core/ItemTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/core/GameRaceController.h"
#include "race/world/AISpawn.h"
#include "race/world/FinishTrigger.h"

void ItemTrigger::SetStart(AISpawn* _spawner, GameRaceController* _raceController) {
    if (!spawner) spawner = _spawner;
    if (!raceController) raceController = _raceController;
    Active();
}

void ItemTrigger::HandBack(bool collected) {
    // Disarming precedes the callback, so the spawner receives a pickup that already ignores
    // further contacts.
    DeActive();
    if (AISpawn* s = spawner.get()) s->OnTriggerItem(this, collected);
}

void ItemTrigger::FixedUpdate() {
    const GameRaceController* race = raceController.get();
    if (!isActive || !race || !race->isRace()) return;
    // At race distance 250, a pickup at z 239 goes back and one at 240 stays.
    if (transform()->position().z < race->distance() - kPassedBehind) HandBack(false);
}

void ItemTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!isActive) return;
    if (FinishTrigger::CarObject(other, "Player")) HandBack(true);
    else if (FinishTrigger::CarObject(other, "AIPlayer")) HandBack(false);
}
