#include "screens/pupFail.h"

#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"

void pupFail::SetLostType(LoseType _loseType, ModeOption mode, bool _reviveFree) {
    _currentLoseType = _loseType;
    currentMode = mode;
    reviveFree = _reviveFree;
    const char* title = _loseType == LoseType::Timeup ? "TIME UP!" : _loseType == LoseType::Crash ? "CRASH!" : "TOO SLOW!";
    if (engine::Text* t = titleText.get()) t->SetText(title);
}

void pupFail::OnReplayClick() {
    if (GameManager* gm = GameManager::Instance()) gm->OnRestart(false);
}

void pupFail::OnHomeClick() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (currentMode == ModeOption::Event) gm->OnLoseEventAction();
    else gm->LoadCarGarage();
}
