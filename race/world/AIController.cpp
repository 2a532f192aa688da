#include "race/world/AIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "race/core/GameController.h"
#include "race/world/FinishTrigger.h"
#include "vehicle/audio/SoundFX.h"

using engine::Vector3;

void AIController::Awake() {
    if (!box) box = GetComponent<engine::BoxCollider>();
}

void AIController::OnTriggerEnter(engine::Collider* other) {
    if (aiTrigger) return;
    engine::GameObject* player = FinishTrigger::CarObject(other, "Player");
    GameController* game = GameController::Instance();
    if (!player || !game || !game->isRace()) return;

    Vector3 carPos = transform()->position();
    Vector3 playerPos = player->transform()->position();
    engine::BoxCollider* b = box.get();
    Vector3 c = b ? b->ClosestPoint(playerPos) : carPos;
    float rearZ = b ? carPos.z + b->center().z - 0.5f * b->size().z : carPos.z;
    bool deadly = isReverse || c.z <= rearZ + botLengthDeadCheck;
    aiTrigger = true;
    if (deadly && !game->isUseTutorial() && !game->isBoosting()) {
        game->OnDead(isReverse ? -botIndex : botIndex);
        return;
    }
    bool isLeft = carPos.x < playerPos.x;
    game->DestroyTrigger(c, isLeft);
    if (SoundFX* fx = SoundFX::Instance()) fx->hitBotSnd(Vector3(0.0f), 20);
    if (game->isUseTutorial()) game->OnFinishTutorial();
    else if (!game->isBoosting()) game->CamDestroyAnim(c);
    // For now the knocked car leaves the road at once instead of flying off.
    gameObject()->SetActive(false);
}

void HitCheckForBot::Start() {
    isTrgger = false;
    if (!controller) controller = GetComponentInParent<AIController>();
}

void HitCheckForBot::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* player = FinishTrigger::CarObject(other, "Player");
    AIController* car = controller.get();
    if (!player || isTrgger || (car && car->aiTrigger)) return;
    isLeft = transform()->position().x < player->transform()->position().x;
    if (SoundFX* fx = SoundFX::Instance()) {
        if (car && car->isReverse) fx->carPassLowSnd(Vector3(0.0f), 20);
        else fx->carPassHighSnd(Vector3(0.0f), 20);
    }
}

void HitCheckForBot::OnTriggerExit(engine::Collider* other) {
    engine::GameObject* player = FinishTrigger::CarObject(other, "Player");
    AIController* car = controller.get();
    GameController* game = GameController::Instance();
    if (!player || isTrgger || (car && car->aiTrigger) || !game || !game->isRace()) return;
    isTrgger = true;
    game->GaintPoint(1, isLeft);
}
