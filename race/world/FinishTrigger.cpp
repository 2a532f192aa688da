/*
 * Sorts each collider that enters the finish volume into player, rival or neither by its tag, then
 * passes the crossing on to the race controller and, for the rival, to the components on its car.
 */
#include "race/world/FinishTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/core/GameController.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

void FinishTrigger::Awake() {
    if (engine::GameObject* vfx = finishVFX.get()) vfx->SetActive(false);
}

engine::GameObject* FinishTrigger::CarObject(engine::Collider* other, const char* tag) {
    if (!other) return nullptr;
    if (other->gameObject()->CompareTag(tag)) return other->gameObject();
    if (engine::Rigidbody* body = other->attachedRigidbody())
        if (body->gameObject()->CompareTag(tag)) return body->gameObject();
    return nullptr;
}

void FinishTrigger::OnTriggerEnter(engine::Collider* other) {
    GameController* game = GameController::Instance();
    if (CarObject(other, "Player")) {
        // Returning before the effect line keeps finishVFX from being lit when the player passes
        // outside a live race or when no controller exists.
        if (!game || !game->isRace()) return;
        game->OnCompleteTrigger();
        if (engine::GameObject* vfx = finishVFX.get()) vfx->SetActive(true);
        return;
    }
    if (engine::GameObject* rival = CarObject(other, "AIPlayer")) {
        // Driver, game and vehicle controller are tested separately, so a missing one does not
        // hold back the others.
        if (auto* driver = rival->GetComponentInParent<KRT::VehicleStandardInput>()) driver->GameComplete();
        if (game) game->SetAIResult();
        if (auto* vc = rival->GetComponentInParent<KRT::VehicleController>()) vc->isImmortal = true;
    }
}
