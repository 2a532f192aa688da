/*
 * Detects the player's car passing close to a traffic car and reports it in two stages: entry
 * fixes the side and plays the sound, exit scores. isLeft carries the side from the first to the
 * second.
 */
#include "race/world/HitCheckForBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/core/GameController.h"
#include "race/world/AIController.h"
#include "race/world/FinishTrigger.h"
#include "vehicle/audio/SoundFX.h"

void HitCheckForBot::Start() {
    isTrgger = false;
    if (!controller) controller = GetComponentInParent<AIController>(true);
}

void HitCheckForBot::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* player = FinishTrigger::CarObject(other, "Player");
    AIController* car = controller.get();
    if (!player || isTrgger || (car && car->aiTrigger)) return;
    engine::Vector3 carPos = car ? car->transform()->position() : transform()->position();
    // Lanes run towards negative x, so a car at x -8 beside a player at x -4 gives true.
    isLeft = carPos.x < player->transform()->position().x;
    if (SoundFX* fx = SoundFX::Instance()) {
        if (car && car->isReverse) fx->carPassLowSnd(carPos, 20);
        else fx->carPassHighSnd(carPos, 20);
    }
}

void HitCheckForBot::OnTriggerExit(engine::Collider* other) {
    engine::GameObject* player = FinishTrigger::CarObject(other, "Player");
    AIController* car = controller.get();
    GameController* game = GameController::Instance();
    if (!player || isTrgger || (car && car->aiTrigger) || !game || !game->isRace()) return;
    // Marked before scoring, so later exits in the same life stop at the test above.
    isTrgger = true;
    game->GaintPoint(1, isLeft);
}
