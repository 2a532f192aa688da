/*
 * Decides by position when a lesson starts and when it is over: x gives the side gap between the
 * player and the car, z the way along the road. OnTriggerEnter stores the GameController that
 * FixedUpdate needs and sets isTrigger, which both blocks further entries and switches the finish
 * check on.
 */
#include "race/core/TutorialTrigger.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/core/GameController.h"
#include "race/world/AIController.h"
#include "race/world/FinishTrigger.h"
#include "vehicle/physics/VehicleController.h"

void TutorialTrigger::SetTarget(engine::Transform* target, TutorialID value) {
    targetBot = target;
    tutorialID = value;
}

bool TutorialTrigger::GetBotReverse() const {
    const engine::Transform* t = targetBot.get();
    const AIController* car = t ? t->gameObject()->GetComponent<AIController>() : nullptr;
    return car && car->isReverse;
}

// A DestroyBot entry at 3 m and 20 m/s fits; exactly 2 m or exactly 15 m/s does not. UseNitro
// ignores gap and speed, and PlayerDead has no lower limit for the gap.
bool TutorialTrigger::WantsLesson(TutorialID id, float d, float playerSpeed, bool boosting) {
    switch (id) {
    case TutorialID::DestroyBot: return d > 2.0f && d < 5.5f && playerSpeed > 15.0f;
    case TutorialID::UseNitro: return !boosting;
    case TutorialID::PlayerDead: return d < 3.0f && !boosting;
    default: return false;
    }
}

void TutorialTrigger::OnTriggerEnter(engine::Collider* other) {
    if (isTrigger) return;
    engine::GameObject* playerObject = FinishTrigger::CarObject(other, "Player");
    GameController* game = GameController::Instance();
    if (!playerObject || !game) return;
    gameController = game;
    if (game->isUseTutorial()) return;  // stays armed for a later entry
    engine::Transform* target = targetBot.get();
    const KRT::VehicleController* car = game->player();
    if (target) {
        float d = std::fabs(target->position().x - playerObject->transform()->position().x);
        // Without a player car the speed counts as 0, which rules DestroyBot out.
        if (WantsLesson(tutorialID, d, car ? car->speed() : 0.0f, game->isBoosting()))
            game->CheckShowTutorial(target, tutorialID);
    }
    isTrigger = true;
}

void TutorialTrigger::FixedUpdate() {
    GameController* game = gameController.get();
    const engine::Transform* target = targetBot.get();
    if (!isTrigger || !game || !target) return;
    const KRT::VehicleController* car = game->player();
    // Repeats on each physics step while the player is ahead, so OnFinishTutorial has to accept
    // repeated calls.
    if (car && car->transform()->position().z > target->position().z) game->OnFinishTutorial();
}
