#pragma once
// A returning player's game booted headless into the garage, rewarded ads served at once
// by the stand-in network, with the race set-up and the race loop driven through the
// screens' own handlers: races started from the set-up screens, the first race's
// steering question answered, and helpers to end a race by a
// time-up or a crash that the race does not revive for free.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "screens/ButtonModeSelect.h"
#include "screens/ButtonThemeSelect.h"
#include "screens/PopupSelectMode.h"
#include "screens/PopupSelectTheme.h"
#include "screens/UISelectLevel.h"
#include "screens/pupFail.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "screens/pupRate.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/app/GameRun.h"

#include <functional>

namespace setuprun {

class SetupRun : public ::testing::Test {
protected:
    // Boots a returning player of `playerLevel` into the garage. The stand-in ad network
    // answers at once with `adsUnit` for every unit.
    void BootAt(int playerLevel, bool window = false) {
        sdk::ServicesSettings::SetDocumentForTests(
            {{"ads", {{"startSeconds", 0}, {"units", {{"*", adsUnit}}}}}, {"consent", {{"canRequestAds", true}}}});
        GameData saved;
        saved.playerLevel = playerLevel;
        gamerun::SaveReturningPlayer(dir.path, saved);
        platform = gamerun::Boot(engine, dir.path, window);
        ASSERT_TRUE(gamerun::RunToGarage(*platform, 0.5f, 0.5f));
        ui = UIManager::Instance();
        gm = GameManager::Instance();
        dm = DataManager::Instance();
        setup = ui->selectLevel.get();
        ASSERT_TRUE(setup && setup->selectMode && setup->selectTheme);
        fail = ui->Fail.get();
    }
    void TearDown() override {
        if (platform) platform->Shutdown();
        sdk::ServicesSettings::Reset();
    }

    // Game seconds (unscaled), also in a window, where frames come as fast as they render.
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = engine::Time::unscaledTime() + seconds;
        while (!done() && engine::Time::unscaledTime() < end) {
            if (platform->Run(-1, 0.05f) == 0) break;  // the app is quitting
            EXPECT_TRUE(sdk::ads::AdNetwork::WaitIdle());
        }
        return done();
    }
    UIGameState State() const { return ui->lastStateActive; }
    PopupSelectMode* modes() const { return setup->selectMode.get(); }
    PopupSelectTheme* themes() const { return setup->selectTheme.get(); }
    ButtonModeSelect* Tile(ModeOption mode) const {
        PopupSelectMode* m = modes();
        switch (mode) {
        case ModeOption::Mission: return m->missionBtn.get();
        case ModeOption::Endless: return m->endlessBtn.get();
        case ModeOption::Challenge: return m->challengeBtn.get();
        case ModeOption::Dual: return m->dualBtn.get();
        default: return m->commingSoonList.empty() ? nullptr : m->commingSoonList[0].get();
        }
    }
    ButtonThemeSelect* ThemeTile(ThemeOption theme) const {
        for (auto& t : themes()->themeList)
            if (t && t->themeOption == theme) return t.get();
        return nullptr;
    }
    GameRaceController* race() const {
        GameController* g = GameController::Instance();
        return g ? g->raceController.get() : nullptr;
    }

    // What the post-race checks may have opened over the garage is closed first.
    void ClosePopups() {
        for (popupBase* p : {static_cast<popupBase*>(ui->_pupRate.get()), static_cast<popupBase*>(ui->popupGift.get()),
                             static_cast<popupBase*>(ui->popupRentCar.get())})
            if (p && p->isShow) p->Hide();
        Run(1.2f);
    }
    // The set-up screen opened from the garage with its mode step up.
    void OpenSetup() {
        ClosePopups();
        ui->SetUIActive(UIGameState::SelectLevel);
        ASSERT_TRUE(RunUntil([&] { return modes()->isShow && modes()->gameObject()->activeInHierarchy(); }, 3));
        Run(0.5f);
    }
    // Mode, theme and way tapped on the set-up screens, then the race run until it is live.
    void StartRace(ModeOption mode, ThemeOption theme, bool oneWay) {
        ASSERT_NO_FATAL_FAILURE(OpenSetup());
        modes()->OnSelectMode(Tile(mode));
        ASSERT_TRUE(RunUntil([&] { return themes()->isShow; }, 3)) << "no theme step for " << ToString(mode);
        Run(0.5f);
        themes()->OnSelectTheme(ThemeTile(theme));
        themes()->OnSelectWay(oneWay);
        ASSERT_NO_FATAL_FAILURE(RunToLive());
    }
    // Until the race is live, answering the first race's steering question.
    void RunToLive() {
        bool live = RunUntil([&] {
            UIIngameController* hud = UIIngameController::Instance();
            if (hud && hud->selectControlUI && hud->selectControlUI->gameObject()->activeInHierarchy() &&
                hud->selectControlUI->canSelect)
                hud->selectControlUI->OnSelectButton();
            return race() && race()->_isRacing && State() == UIGameState::Ingame;
        }, 40);
        ASSERT_TRUE(live) << "the race never went live";
    }
    // Ends the live race by its clock; the lose screen comes at once.
    void TimeUp() {
        race()->maxTime = race()->_timer + 0.05f;
        ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Lose; }, 2));
        Run(1.0f);  // the slide-in
    }
    // A crash the race does not revive for free; the lose screen follows its death effect.
    void Crash() {
        race()->reviveFreeCount = 0;
        GameController::Instance()->OnDead(3);
        ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Lose; }, 5));
        Run(1.0f);
    }

    // Rewarded ads fill, run 2 s and may be closed early; interstitials stay off in the game data.
    nlohmann::json adsUnit = {{"fill", true}, {"loadSeconds", 0}, {"showSeconds", 2}, {"closeEarly", true},
                              {"paidMicros", 1000}, {"currency", "USD"}};
    gamerun::DataDir dir{"setup-run"};
    engine::Engine engine;
    std::unique_ptr<engine::Platform> platform;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
    DataManager* dm = nullptr;
    UISelectLevel* setup = nullptr;
    pupFail* fail = nullptr;
};

} // namespace setuprun
