/*
 * Waits for a quiet garage, starts one requested race by writing its level into the saved game
 * data, and puts the player's progress right afterwards. Update drives this as a one-way sequence
 * of stages and does nothing until the UI, game and data managers exist and the game has finished
 * initialising. Start_ records the old levels that Restore later compares with, so the two must
 * run in that order.
 */
#include "scenes/CommandLineRace.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/popupBase.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "screens/PupAge.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardListView.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"

CommandLineRace* CommandLineRace::Launch(const RaceSceneLauncher::RaceRequest& request) {
    engine::GameObject* o = engine::GameObject::Create("CommandLineRace");
    // The object is made before the garage is up and has to survive the scene loads on the way
    // there.
    engine::DontDestroyOnLoad(o);
    auto* race = o->AddComponent<CommandLineRace>();
    race->request = request;
    return race;
}

namespace {
// A popup that hasn't been created counts as closed, and so does one whose parent is inactive.
bool Open(popupBase* p) { return p && p->gameObject()->activeInHierarchy(); }
bool StartUpPopupOpen(UIManager& ui) {
    return Open(ui.pupSelectLanguage.get()) || Open(ui.pupSelectAge.get()) || Open(ui.dailyRewardUI.get()) ||
           Open(ui.spinUI.get()) || Open(ui._pupRate.get()) || Open(ui.popupGift.get()) || Open(ui.popupRentCar.get());
}
} // namespace

void CommandLineRace::Update() {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    if (!ui || !gm || !dm || !gm->completeInit) return;
    switch (stage_) {
    case Stage::WaitForGarage: {
        // The start-up popups (language, age, daily reward, lucky wheel, rate) are the
        // player's to answer first, as on any start.
        if (ui->lastStateActive != UIGameState::Garage || gm->_isOnRace || StartUpPopupOpen(*ui)) {
            // Any interruption starts the wait afresh, so only unbroken quiet counts.
            quietSince_ = -1;
            return;
        }
        const double now = engine::Time::realtimeAsDouble();
        // Half a second without a popup lets one that follows another still appear: if it opens
        // after 0.3 s, the count begins again once it closes. Real time keeps this independent of
        // the game's time scale.
        if (quietSince_ < 0) quietSince_ = now;
        if (now - quietSince_ < 0.5) return;
        Start_();
        return;
    }
    case Stage::Racing:
        // Next and Replay go from race to race; the trip ends back in the garage.
        if (gm->_isOnRace) raceSeen_ = true;
        // Just after Start_ the garage can still be the last active state; without raceSeen_ that
        // would pass for the return trip and end the race's bookkeeping at once.
        if (!raceSeen_ || gm->_isOnRace || ui->lastStateActive != UIGameState::Garage) return;
        Restore();
        stage_ = Stage::Done;
        engine::Destroy(gameObject());
        return;
    case Stage::Done: return;
    }
}

void CommandLineRace::Start_() {
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    GameData& data = dm->_gameData;
    // Taken before the switch overwrites one of them.
    mission_ = data.currentLevel;
    challenge_ = data.currentLevelChallenge;
    event_ = data.currentLevelEvent;
    dual_ = data.currentLevelDual;
    ModeOption mode = request.mode;
    switch (request.mode) {
    case ModeOption::Mission: data.currentLevel = request.level; break;
    case ModeOption::Special:
        // Every fifth Mission level is played as Special by the race flow.
        data.currentLevel = 5 * request.level;
        // Special 3 becomes Mission level 15. From here the race runs as Mission, while the log
        // still names the requested mode.
        mode = ModeOption::Mission;
        break;
    case ModeOption::Challenge: data.currentLevelChallenge = request.level; break;
    case ModeOption::Event:
        data.currentLevelEvent = request.level;
        dm->_currentLevelEventIndex = request.level;
        break;
    case ModeOption::Dual: data.currentLevelDual = request.level; break;
    default: break;
    }
    engine::Log::Info(std::string("[CommandLineRace] ") + ToString(request.mode) + " level " +
                      std::to_string(request.level) + " from the garage");
    gm->currentMode = mode;
    gm->currentTheme = ThemeOption::Day;
    gm->isOneWay = false;
    stage_ = Stage::Racing;
    if (mode == ModeOption::Event) gm->OnRaceEvent(dm->CurrentCar());
    else gm->OnRace();
}

void CommandLineRace::Restore() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    GameData& data = dm->_gameData;
    // With progress at 12, a look at level 3 that moves on to 4 leaves 12; with progress at 2,
    // reaching 9 keeps 9.
    data.currentLevel = std::max(data.currentLevel, mission_);
    data.currentLevelChallenge = std::max(data.currentLevelChallenge, challenge_);
    data.currentLevelEvent = std::max(data.currentLevelEvent, event_);
    data.currentLevelDual = std::max(data.currentLevelDual, dual_);
    dm->Save();
    engine::Log::Info("[CommandLineRace] back in the garage");
}
