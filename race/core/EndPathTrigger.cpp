/*
 * Leaves the mark armed after a crossing, so a later one asks for another part unless DeActive
 * came first.
 */
#include "race/core/EndPathTrigger.h"

#include "race/world/AISpawn.h"
#include "race/world/FinishTrigger.h"

void EndPathTrigger::SetAiSpawnManager(AISpawn* _spawner) {
    spawner = _spawner;
    Active();
}

void EndPathTrigger::OnTriggerEnter(engine::Collider* other) {
    AISpawn* s = spawner.get();
    if (!isActive || !s || !FinishTrigger::CarObject(other, "Player")) return;
    s->SpawnNextPathEndLess();
}
