#include "race/core/TutorialIngameManager.h"

#include "engine/core/Log.h"
#include "race/core/UIIngameController.h"

void TutorialIngameManager::EndAtOnce(const char* lesson) {
    engine::Log::Info(std::string("[TutorialIngameManager] ") + lesson + " lesson (not built yet)");
    if (UIIngameController* hud = UIIngameController::Instance()) {
        hud->isUSeTutorial = false;
        hud->OnFinishTutorial();
    }
}

void TutorialIngameManager::StartTutorialDestroyBot(bool, engine::RectTransform*, engine::Transform*) {
    EndAtOnce("destroy-bot");
}
void TutorialIngameManager::StartTutorialUseNitro(engine::RectTransform*, engine::Transform*) { EndAtOnce("nitro"); }
void TutorialIngameManager::StartTutorialPlayerDead(engine::RectTransform*, engine::Transform*) {
    EndAtOnce("player-dead");
}
