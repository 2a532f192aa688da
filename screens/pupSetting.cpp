/*
 * Switches the screen between its race and garage forms and carries out its buttons. OnCheckRoad
 * sets inGame, which OnCancel later reads to choose between resuming the race and leaving the
 * screen, so it has to run before the buttons are used.
 */
#include "screens/pupSetting.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "race/core/UIIngameController.h"
#include "services/ads/AdsController.h"

using namespace engine;

namespace {

void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

} // namespace

void pupSetting::OnCheckRoad(bool isRace) {
    inGame = isRace;
    SetShown(title[1], isRace);
    SetShown(title[0], !isRace);
    SetShown(btnPause, isRace);
    SetShown(btnSettings, !isRace);
}

void pupSetting::_OnShowCompleted() {
    popupBase::_OnShowCompleted();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowMrec(Pelko::MrecName::Mrec_Default, true);
}

void pupSetting::_OnHideStart() {
    popupBase::_OnHideStart();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_Default);
}

void pupSetting::OnSave() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // With no earlier state to return to, as when this is the first screen, the garage is opened.
    ui->SetUIActive(ui->previousState == UIGameState::NONE ? UIGameState::Garage : ui->previousState);
}

void pupSetting::OnCancel() {
    if (inGame) OnContinueGame();
    else OnSave();
}

void pupSetting::OnContinueGame() {
    if (UIManager* ui = UIManager::Instance()) ui->SetUIActive(UIGameState::Ingame);
    if (UIIngameController* hud = UIIngameController::Instance()) hud->OnResumeGame();
}

void pupSetting::BackToHome() {
    // Captures nothing of the popup, so it can run after the ad even if the popup is gone by then.
    auto home = [] {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        if (gm->currentMode == ModeOption::Event)
            if (DataManager* dm = DataManager::Instance()) {
                dm->canPlayEvent = false;
                // Holds the end of the lock, not the moment of leaving: going home at 12:00 stores
                // 12:03.
                dm->_gameData.lastLoseEvent = DateTime::Now().AddMinutes(kEventLockMinutes);
            }
        gm->LoadCarGarage();
    };
    // Without an ads layer the way home is taken at once.
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowInter("back_home_pause", home);
    else home();
}
