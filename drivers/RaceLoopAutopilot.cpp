#include "drivers/RaceLoopAutopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Application.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/ui/UIManager.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "garage/pupGarage.h"
#include "drivers/RaceAutopilot.h"
#include "screens/PupAge.h"
#include "screens/ButtonModeSelect.h"
#include "screens/PopupSelectMode.h"
#include "screens/PopupSelectTheme.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardListView.h"
#include "screens/UISelectLevel.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"
#include "screens/pupSetting.h"

#include <cstdio>
#include <filesystem>

using engine::Log;
using engine::Time;

namespace {

int g_exitCode = 1;

// Shown, and its entry over, so a press lands on a screen a player could see.
bool Up(popupBase* p) { return p && p->isShow && p->gameObject()->activeInHierarchy(); }

} // namespace

int RaceLoopAutopilot::ExitCode() { return g_exitCode; }

RaceLoopAutopilot* RaceLoopAutopilot::Launch(int races) {
    engine::Random::Global().SetSeed(1);
    g_exitCode = 1;
    engine::GameObject* o = engine::GameObject::Create("RaceLoopAutopilot");
    engine::DontDestroyOnLoad(o);
    auto* pilot = o->AddComponent<RaceLoopAutopilot>();
    pilot->races = races;
    return pilot;
}

void RaceLoopAutopilot::Start() {
    engine::DontDestroyOnLoad(gameObject());
    stageStarted_ = Time::time();
    Log::Info("[RaceLoopAutopilot] playing " + std::to_string(races) + " Mission races");
}

bool RaceLoopAutopilot::Press(popupBase* screen) {
    if (!Up(screen)) return false;
    // A screen is pressed once it has been up a moment, as a player reads it first.
    float now = Time::realtimeSinceStartup();
    if (seen_.get() != screen) {
        seen_ = screen;
        seenAt_ = now;
    }
    if (now - seenAt_ < pressPause) return false;
    seen_ = nullptr;
    return true;
}

bool RaceLoopAutopilot::AnswerPopups() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    // The first popup up is answered once it has been read; while one is up nothing else is pressed.
    auto answer = [this](popupBase* p, auto&& act) {
        if (!Up(p)) return false;
        if (Press(p)) act();
        return true;
    };
    return answer(ui->pupSelectLanguage.get(),
                  [ui] {
                      ui->pupSelectLanguage->OnSelectLanguage(0);
                      ui->pupSelectLanguage->OnSaveLanguage();
                  }) ||
           answer(ui->pupSelectAge.get(), [ui] { ui->pupSelectAge->OnChooseAge(); }) ||
           answer(ui->dailyRewardUI.get(), [ui] { ui->dailyRewardUI->OnClaim(); }) ||
           answer(ui->spinUI.get(), [ui] { ui->spinUI->OnClose(); }) ||
           answer(ui->_pupRate.get(), [ui] { ui->_pupRate->OnClickIgnore(); }) ||
           // A gift's own action would start a race of its own; the driver only runs the ones asked for.
           answer(ui->popupGift.get(), [ui] { ui->popupGift->OnCloseClick(); }) ||
           answer(ui->popupRentCar.get(), [ui] { ui->popupRentCar->OnClose(); });
}

void RaceLoopAutopilot::Finish(bool ok, const std::string& why) {
    if (finished_) return;
    finished_ = true;
    succeeded_ = ok;
    g_exitCode = ok ? 0 : 1;
    stage_ = Stage::Done;
    std::string line = std::string(ok ? "done: " : "failed: ") + why;
    if (ok) Log::Info("[RaceLoopAutopilot] " + line);
    else Log::Error("[RaceLoopAutopilot] " + line);
    std::printf("races: %s\n", line.c_str());
    std::fflush(stdout);
    engine::Application::RequestQuit();
}

void RaceLoopAutopilot::Update() {
    if (finished_) return;
    if (Time::time() - stageStarted_ > maxSecondsPerRace) {
        Finish(false, "stuck after " + std::to_string(racesDone_) + " races");
        return;
    }
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    if (!ui || !gm || !dm || !gm->completeInit) return;
    if (AnswerPopups()) return;

    auto next = [this](Stage s) {
        stage_ = s;
        stageStarted_ = Time::time();
    };
    switch (stage_) {
    case Stage::ToGarage:
        // The garage may open the set-up by itself, to show a mode that has just opened.
        if (ui->lastStateActive == UIGameState::SelectLevel) {
            next(Stage::ToRace);
            return;
        }
        if (ui->lastStateActive != UIGameState::Garage) return;
        if (Press(ui->gameStatesUI[UIGameState::Garage].get())) {
            if (pupGarage* g = pupGarage::instance()) g->OnRaceButton();
            next(Stage::ToRace);
        }
        return;
    case Stage::ToRace: {
        // Mission on the mode step, then the theme shown first and two-way traffic.
        UISelectLevel* setup = Up(ui->selectLevel.get()) ? ui->selectLevel.get() : nullptr;
        PopupSelectMode* modes = setup ? setup->selectMode.get() : nullptr;
        PopupSelectTheme* themes = setup ? setup->selectTheme.get() : nullptr;
        if (modes && Press(modes)) {
            modes->OnSelectMode(modes->missionBtn.get());
            return;
        }
        if (themes && Press(themes)) {
            if (racesDone_ == 0) startedLevel_ = dm->_gameData.currentLevel;
            if (!pilot_) pilot_ = gameObject()->AddComponent<RaceAutopilot>();
            else pilot_->Rearm();
            themes->OnSelectWay(false);
            next(Stage::Racing);
        }
        return;
    }
    case Stage::Racing: {
        // A race paused behind the settings screen (the window lost its focus) goes on.
        if (ui->lastStateActive == UIGameState::Setting) {
            if (Press(ui->Settings.get())) ui->Settings->OnContinueGame();
            return;
        }
        // Next leads to the garage instead when a level opens a mode or a feature; the run
        // goes on from there as a player would, through the Race button or the set-up it opens.
        if (afterNext_ && !gm->_isOnRace &&
            (ui->lastStateActive == UIGameState::Garage || ui->lastStateActive == UIGameState::SelectLevel)) {
            afterNext_ = false;
            next(Stage::ToGarage);
            return;
        }
        if (ui->lastStateActive == UIGameState::Ingame) afterNext_ = false;
        pupComplete* complete = ui->lastStateActive == UIGameState::Complete ? ui->Complete.get() : nullptr;
        pupFail* fail = ui->lastStateActive == UIGameState::Lose ? ui->Fail.get() : nullptr;
        if (!Press(complete) && !Press(fail)) return;
        ++racesDone_;
        Log::Info("[RaceLoopAutopilot] race " + std::to_string(racesDone_) + " ended: " +
                  (complete ? "complete" : "lost"));
        if (racesDone_ >= races) {
            if (complete) complete->OnHomeClick();
            else fail->BackToHome();
            quietSince_ = -1;
            next(Stage::Home);
            return;
        }
        if (pilot_) pilot_->Rearm();
        if (complete) complete->OnNextClick();
        else fail->OnReplay();
        afterNext_ = complete != nullptr;
        next(Stage::Racing);
        return;
    }
    case Stage::Home: {
        // The post-race checks may open popups a moment after the garage is back, and the
        // race selection when a mode unlocks: the driver goes back to the garage.
        if (ui->lastStateActive == UIGameState::SelectLevel && Press(ui->selectLevel.get())) {
            ui->selectLevel->OnBack();
            quietSince_ = -1;
            return;
        }
        if (ui->lastStateActive != UIGameState::Garage || gm->_isOnRace) {
            quietSince_ = -1;
            return;
        }
        float now = Time::realtimeSinceStartup();
        if (quietSince_ < 0) quietSince_ = now;
        if (now - quietSince_ < 2.0f) return;
        if (!dm->Save()) {
            Finish(false, std::to_string(racesDone_) + " races played, not saved");
            return;
        }
        Finish(true, std::to_string(racesDone_) + " races from level " + std::to_string(startedLevel_) +
                         ", now level " + std::to_string(dm->_gameData.currentLevel) + ", saved");
        return;
    }
    case Stage::Done: return;
    }
}
