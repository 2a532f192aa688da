// Under a display (Xvfb in CI): a walk through the screens around the garage as a new
// player meets them, in windows from 4:3 to 21:9, in two boots per size (so that neither
// runs long on a loaded machine). The language, daily-reward and age popups, the lucky
// wheel and its win card, a locked car picked from the car strip, the upgrade view and
// the rate popup; then the event ladder, its car picker and its result, the race set-up's
// mode and theme steps and the first mission's steering choice: at each, every control a
// player can see lies wholly inside the window and no label is cut.
// TURBOLANE_FIT_SCREENSHOTS=DIR writes each frame.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "engine/ui/CanvasScale.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "garage/CarGarage.h"
#include "garage/UISelectCar.h"
#include "garage/pupGarage.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "scenes/UiFactory.h"
#include "screens/ButtonModeSelect.h"
#include "screens/PopupSelectMode.h"
#include "screens/PopupSelectTheme.h"
#include "screens/PupAge.h"
#include "screens/PupGacha.h"
#include "screens/SelectCarEvent.h"
#include "screens/UIDailyRewardListView.h"
#include "screens/UIPopupEvent.h"
#include "screens/UIPopupResultEvent.h"
#include "screens/UISelectLevel.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"
#include "tests/app/GameRun.h"
#include "tests/app/WindowFit.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using windowfit::WindowSize;

namespace {

class ScreenWalk : public ::testing::TestWithParam<WindowSize> {
protected:
    bool Until(const std::function<bool()>& done, float seconds) { return windowfit::RunUntil(*platform, done, seconds); }
    static std::function<bool()> Up(popupBase* p) {
        return [p] { return p && p->isShow && p->gameObject()->activeInHierarchy(); };
    }
    static std::function<bool()> Gone(popupBase* p) {
        return [p] { return p && !p->gameObject()->activeInHierarchy(); };
    }
    // The screen as it stands, after `settle` seconds for its slides: every control inside
    // the window, no label cut, and the frame written when asked.
    void Check(const std::string& screen, float settle = 1.0f) {
        platform->Run(-1, settle);
        const Vector2 size = Canvas::ScreenSize();
        EXPECT_EQ(std::vector<std::string>{}, windowfit::OutsideTheWindow(size.x, size.y)) << screen;
        EXPECT_EQ(std::vector<std::string>{}, windowfit::CutTexts(size.x, size.y)) << screen;
        windowfit::Shot(screen + "-" + windowfit::Tag(GetParam()) + ".png");
    }

    std::unique_ptr<Platform> platform;
};

// The first start's popups, the lucky wheel and the garage's car strip and upgrade view.
TEST_P(ScreenWalk, TheFirstRunPopupsAndTheGarageViewsFit) {
    const WindowSize size = GetParam();
    SCOPED_TRACE(windowfit::Tag(size));
    gamerun::DataDir dir("walk-first-" + windowfit::Tag(size));
    Engine engine;
    platform = gamerun::BootWindowOrSkip(engine, dir.path, size.width, size.height);
    if (!platform) return;
    ASSERT_TRUE(Until([] { return UIManager::Instance() && UIManager::Instance()->pupSelectLanguage; }, 60));
    UIManager* ui = UIManager::Instance();
    // The confirm buttons of the language and age popups come a moment after the choice
    // and the wheel turns a second: the walk is about the screens, not their timings.
    auto quickConfirm = [] {
        if (DataManager* dm = DataManager::Instance()) dm->_gameConfig.TimeShowCloseAge = 0.2f;
    };

    // The first start: language, then the first day's reward.
    pupSelectLanguage* lang = ui->pupSelectLanguage.get();
    ASSERT_TRUE(Until(Up(lang), 90)) << "the language popup";
    ASSERT_TRUE(Until([&] {
        quickConfirm();
        lang->OnSelectLanguage(0);
        return lang->choose;
    }, 20));
    ASSERT_TRUE(Until([&] { return lang->saveBtn->activeSelf(); }, 30));
    Check("language");
    lang->OnSaveLanguage();
    UIDailyRewardListView* daily = ui->dailyRewardUI.get();
    ASSERT_TRUE(Until(Up(daily), 30)) << "the daily reward";
    Check("daily");
    daily->OnClaim();
    ASSERT_TRUE(Until(Gone(daily), 30));
    ASSERT_TRUE(Until([&] { return ui->lastStateActive == UIGameState::Garage; }, 30));

    // The age question (the next start's), the wheel and its win card.
    PupAge* age = ui->pupSelectAge.get();
    ui->ShowChooseAgePopup(nullptr);
    ASSERT_TRUE(Until(Up(age), 30)) << "the age popup";
    ASSERT_TRUE(Until([&] {
        quickConfirm();
        age->SetAge(1);
        return age->isSelected;
    }, 20));
    ASSERT_TRUE(Until([&] { return age->btnDone->activeSelf(); }, 30));
    Check("age", 0.5f);
    age->OnChooseAge();
    ASSERT_TRUE(Until(Gone(age), 30));
    PupGacha* wheel = ui->spinUI.get();
    ui->ShowSpinPopup(nullptr);
    ASSERT_TRUE(Until(Up(wheel), 30)) << "the wheel";
    Check("wheel");
    wheel->maxLerpRotationTime = 1.0f;
    wheel->OnSpin();
    ASSERT_TRUE(Until([&] { return windowfit::Landed(wheel->Reward.get()); }, 60)) << "the wheel's win card";
    Check("wheel-win", 0.3f);
    wheel->OnClose();
    ASSERT_TRUE(Until(Gone(wheel), 30));

    // A locked car from the strip, then back to the player's own; the upgrade view.
    pupGarage* garage = ui->Garage.get();
    CarGarage* list = garage->carGarage.get();
    ASSERT_NE(list, nullptr);
    UISelectCar* locked = nullptr;
    for (const auto& cell : list->cells())
        if (cell && cell->carLock && cell->carLock->activeSelf()) {
            locked = cell.get();
            break;
        }
    ASSERT_NE(locked, nullptr) << "a first-time player has locked cars";
    list->OnSelectCar(locked);
    Check("car-locked");
    garage->OnBackCarClicked();
    platform->Run(-1, 0.5f);
    garage->OnUpgrade(false);
    Check("upgrade", pupGarage::kDockTime + 0.7f);
    garage->backShop();
    Check("garage-after-upgrade", 1.0f);

    // The rate popup, as a later visit brings it.
    pupRate* rate = ui->_pupRate.get();
    ui->ShowRate(nullptr);
    ASSERT_TRUE(Until(Up(rate), 30)) << "the rate popup";
    Check("rate");
    rate->OnClickIgnore();
    ASSERT_TRUE(Until(Gone(rate), 30));
    platform->Shutdown();
}

// A returning player's event (its ladder, its car picker, a race of it and its result) and
// the race set-up's two steps into the first mission, which asks how to steer.
TEST_P(ScreenWalk, TheEventAndTheRaceSetUpFit) {
    const WindowSize size = GetParam();
    SCOPED_TRACE(windowfit::Tag(size));
    gamerun::DataDir dir("walk-event-" + windowfit::Tag(size));
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    platform = gamerun::BootWindowOrSkip(engine, dir.path, size.width, size.height);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 0.5f, 1.0f));
    UIManager* ui = UIManager::Instance();
    pupGarage* garage = ui->Garage.get();
    garage->OnEventBtnClick();
    UIPopupEvent* event = ui->popupEvent.get();
    ASSERT_TRUE(Until(Up(event), 30)) << "the event screen";
    Check("event");
    event->OnRaceClick();
    ASSERT_TRUE(Until([&] { return event->currentState == UIEventState::Selectcar; }, 10));
    Check("event-cars");
    event->OnRaceClick();
    auto live = [] {
        GameController* g = GameController::Instance();
        return g && g->raceController && g->raceController->_isRacing;
    };
    ASSERT_TRUE(Until(live, 120)) << "the event race went live";
    platform->Run(-1, 1.0f);
    GameController::Instance()->CompleteEvent();
    UIPopupResultEvent* result = ui->uIeventResult.get();
    // The buttons come up and the title lands (its pop-in starts ten times too large).
    auto settled = [&] { return result->isShow && windowfit::Landed(result->backBtn.get()) && windowfit::Landed(result->titleAnim.get()); };
    ASSERT_TRUE(Until(settled, 60)) << "the event result's buttons came up and its title landed";
    Check("event-result", 0.5f);
    result->OnBackClick();
    ASSERT_TRUE(Until(Up(event), 120)) << "back on the event screen";
    platform->Run(-1, 0.5f);
    event->OnBack();
    ASSERT_TRUE(Until([&] { return ui->lastStateActive == UIGameState::Garage; }, 30));
    platform->Run(-1, 1.0f);

    // The race set-up's two steps into the first mission.
    UISelectLevel* setup = ui->selectLevel.get();
    garage->OnRace();
    PopupSelectMode* modes = setup->selectMode.get();
    ASSERT_TRUE(Until(Up(modes), 30)) << "the mode step";
    Check("modes");
    modes->OnSelectMode(modes->missionBtn.get());
    PopupSelectTheme* themes = setup->selectTheme.get();
    ASSERT_TRUE(Until(Up(themes), 30)) << "the theme step";
    Check("themes");
    themes->OnSelectWay(true);
    SelectControl* choice = nullptr;
    ASSERT_TRUE(Until([&] {
        UIIngameController* hud = UIIngameController::Instance();
        choice = hud ? hud->selectControlUI.get() : nullptr;
        return choice && choice->gameObject()->activeInHierarchy() && choice->canSelect &&
               !ui->uILoading->gameObject()->activeInHierarchy();
    }, 120)) << "the first mission's steering choice, the loading screen gone";
    Check("control-choice", 0.5f);
    choice->OnSelectButton();
    platform->Run(-1, 0.5f);
    platform->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(FourByThreeToTwentyOneByNine, ScreenWalk,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}, WindowSize{2560, 1080},
                                           WindowSize{1800, 700}),
                         windowfit::TestName);

// Headless: the walk's checks see what they claim to, on a 4:3 canvas of a few controls.
TEST(WindowFitChecks, FindControlsAndLabelsCutByTheWindowOrTheirBox) {
    Engine engine;
    Canvas::SetScreenSizeOverride({800, 600});
    Canvas* canvas = UiFactory::MakeCanvas("Canvas", 0);
    canvas->gameObject()->AddComponent<CanvasScale>();  // 4:3 matches width: 1920x1440 units
    Transform* root = canvas->transform();
    UiFactory::MakeButton("Inside", root, "OK", {300, 100}, {0, 0}, nullptr);
    UiFactory::MakeButton("CutByTheRight", root, "GO", {300, 100}, {860, 0}, nullptr);  // its caption still shows
    UiFactory::MakeButton("ParkedBelow", root, "LATER", {300, 100}, {0, -2000}, nullptr);
    UiFactory::MakeLabel("Fits", root, "A TITLE", 40, {600, 60}, {0, 200});
    UiFactory::MakeLabel("TooLow", root, "A TITLE THAT WRAPS ONTO A SECOND LINE", 60, {500, 70}, {0, 300});
    UiFactory::MakeLabel("TwoLines", root, "TWO <color=#ff8800>WORDS</color>", 60, {300, 400}, {-500, 400});
    UiFactory::MakeLabel("OneLongWord", root, "UNBREAKABLEWORD", 60, {300, 400}, {-500, -100});
    UiFactory::MakeLabel("PastTheTop", root, "UP HERE", 40, {600, 200}, {0, 710});
    Text* faded = UiFactory::MakeLabel("Faded", root, "A TITLE THAT WRAPS ONTO A SECOND LINE", 60, {500, 70}, {0, -300});
    faded->color.a = 0;
    engine.RunFrame(1.0f / 60.0f);
    Canvas::ForceUpdateCanvases();

    const Vector2 screen = Canvas::ScreenSize();
    EXPECT_EQ(windowfit::OutsideTheWindow(screen.x, screen.y), std::vector<std::string>{"Canvas/CutByTheRight"});
    EXPECT_EQ(windowfit::CutTexts(screen.x, screen.y),
              (std::vector<std::string>{"Canvas/TooLow \"A TITLE THAT WRAPS ONTO A SECOND LINE\": lines cut",
                                        "Canvas/OneLongWord \"UNBREAKABLEWORD\": a word broken across lines",
                                        "Canvas/PastTheTop \"UP HERE\": past the window"}));
    Canvas::SetScreenSizeOverride({0, 0});
}

} // namespace
