// The race side of the app-flow manager on the virtual clock: starting a race with its
// scene choice and fallbacks, each mode's result handler (records, analytics and when its
// screen shows), results of races already left, paying, and the curvature glide.
#include "tests/support/AnalyticsCapture.h"
#include "foundation/app/GameManager.h"

#include "HubFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/app/SceneHelper.h"
#include "foundation/ui/UIManager.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "garage/pupGarage.h"
#include "race/camera/CurvedWorld.h"
#include "race/core/LoseType.h"
#include "race/core/pupIngame.h"
#include "screens/PlayerResultStats.h"
#include "screens/UIPopupResultEvent.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "services/ads/AdsController.h"

#include <functional>
#include <set>
#include <string>

using namespace engine;

namespace {

// The empty Start keeps the manager's own start-up from running, so the fixture can wire its
// fields and play the start sequence at a moment it controls.
struct QuietGameManager : GameManager {
    void Start() override {}
};

// The loaded hub, a 1920x1080 canvas with the screens the race flow shows, the scene
// swapper and the manager; `scenes` are the content scenes the build list knows.
class RaceFlow : public hubfixture::HubTest {
protected:
    // Builds things in the order they depend on each other: hub, canvas, UI manager, screens, then
    // the game manager that points to them. The first frame runs after all the fields are set.
    void SetUp() override {
        HubTest::SetUp();
        // A fatal failure inside Load leaves Load alone; this wrapper makes it end SetUp too,
        // before the hub is used.
        ASSERT_NO_FATAL_FAILURE(Load());
        Canvas::SetScreenSizeOverride({1920, 1080});
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        ui = root->AddComponent<UIManager>();
        ui->Garage = Screen<pupGarage>("Garage");
        ui->Ingame = Screen<pupIngame>("Ingame");
        ui->Complete = Screen<pupComplete>("Complete");
        ui->Fail = Screen<pupFail>("Fail");
        ui->uIeventResult = Screen<UIPopupResultEvent>("EventResult");
        GameObject::Create("SceneHelper")->AddComponent<SceneHelper>();
        curved = GameObject::Create("CurvedWorld")->AddComponent<CurvedWorld>();
        gm = GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        gm->dataManager = hub_;
        gm->_uiManager = ui;
        gm->curvedWorld = curved;
        // These are base names. The theme suffix is added when a scene is chosen, so "city"
        // becomes "city_day".
        gm->_sceneRaceList = {"city", "desert", "coast"};
        // A level whose next one is far off, so experience adds up without level-ups.
        hub_->_gameData.playerLevel = 20;
        hub_->_gameData.currentExp = 0;
        ASSERT_GT(hub_->targetExp(), 10);
        engine_->RunFrame(1.0f / 60);
        // The start sequence is played to its end here, so it cannot change the UI state in the
        // middle of a test. The check after it stops the test if 1.2 s was not enough.
        SequenceHandle start = ui->StartSequence(ui->OnStartGame(hub_, gm));
        Run(1.2f);
        ASSERT_TRUE(start.IsDone());
    }
    void TearDown() override {
        // The size override is static and would carry over into later tests.
        Canvas::SetScreenSizeOverride({0, 0});
        HubTest::TearDown();
    }

    // Screens hang under the UI manager, so it has to exist first. They start inactive, which
    // leaves showing them to the flow under test.
    template <typename T>
    T* Screen(const char* name) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, ui->transform());
        RectTransform::Of(go->transform())->Stretch();
        auto* s = go->AddComponent<T>();
        go->SetActive(false);
        return s;
    }
    // Each registered scene loads as one named object. A test makes a scene fail to load simply by
    // leaving its name out, as the fallback tests do.
    void Scenes(std::initializer_list<const char*> names) {
        for (const char* n : names)
            SceneManager::AddToBuildList(n, [](Scene s) { GameObject::Create("root of " + s.name()); });
    }
    void Run(float seconds) { engine_->RunSeconds(seconds, 60); }
    // A race on screen, as the race flow leaves it once its scene is up.
    void InRace() {
        // Sets the state directly instead of calling OnRace, so no scene is loaded, no start is
        // logged and no play is counted.
        gm->_isOnRace = true;
        ui->SetUIActive(UIGameState::Ingame);
        Run(0.5f);
    }
    UserPlayResult& Event() { return *hub_->levelResultDatas->eventResult; }
    UserPlayResult& Dual() { return *hub_->levelResultDatas->dualResult; }
    LevelResult& Mission() { return *hub_->levelResultDatas->missionResult; }

    UIManager* ui = nullptr;
    CurvedWorld* curved = nullptr;
    GameManager* gm = nullptr;
};

// With three base scenes and the theme moving on at each restart, the races run as city_day,
// desert_sunset and coast_night. The level's analytics and play counter are checked after the
// first one.
TEST_F(RaceFlow, RaceStartsBehindTheLoadingScreenInTheRotationsNextSceneWithTheThemeSuffix) {
    Scenes({"gara", "city_day", "desert_sunset", "coast_night"});
    LogCapture log;
    AnalyticsCapture analytics;
    gm->currentMode = ModeOption::Mission;
    hub_->_gameData.currentLevel = 3;
    gm->OnRace();
    EXPECT_TRUE(gm->_isOnRace);
    gm->OnRace();  // a second start while the first is under way is ignored
    EXPECT_EQ(log.Count("OnRace while a race is being started"), 1u);
    Run(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "city_day");
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);
    ASSERT_EQ(analytics.Count("Level_all_start"), 1u);
    // The same start is logged under two names: a general event with the plain level in its id,
    // and one whose name pads the level to two digits, so 3 becomes 03.
    EXPECT_EQ(analytics.Named("Level_all_start")[0].Get("level_id"), "3_Mission");
    EXPECT_EQ(analytics.Count("Level_03_start_Mission"), 1u);
    // The ignored second call must not count as a play either.
    EXPECT_EQ(hub_->levelResultDatas->totalMissionPlay, 1);

    // Each restart advances the theme and the rotation.
    gm->OnReset(false);
    Run(3);
    EXPECT_EQ(gm->currentTheme, ThemeOption::Sunset);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "desert_sunset");
    gm->OnReset(false);
    Run(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "coast_night");
    // The scene list wraps, but the theme does not move: a restart advances it, and none has
    // happened since coast_night.
    EXPECT_EQ(gm->NextRaceScene(), "city_night");  // wraps round to the default scene
}

TEST_F(RaceFlow, SceneNamesForEventsAndAnEmptyRotationFallBack) {
    gm->currentMode = ModeOption::Event;
    // With no event scenes listed, the base name "event" gets the theme suffix.
    EXPECT_EQ(gm->NextRaceScene(), "event_day");
    gm->eventSceneList = {"Harbour_Event"};
    // A listed event scene is used in lower case and without a suffix.
    EXPECT_EQ(gm->NextRaceScene(), "harbour_event");
    gm->currentMode = ModeOption::Dual;
    gm->_sceneRaceList.clear();
    // Outside events an empty rotation falls back to the desert scene, here with the day theme.
    EXPECT_EQ(gm->NextRaceScene(), "desert_day");
}

TEST_F(RaceFlow, EveryFifthMissionLevelIsLoggedAsMissionAndRacedAsSpecial) {
    Scenes({"city_day", "desert_sunset"});
    AnalyticsCapture analytics;
    // 10 is a multiple of 5, so this level is raced as Special.
    hub_->_gameData.currentLevel = 10;
    gm->OnRace();
    Run(3);
    ASSERT_EQ(analytics.Count("Level_all_start"), 1u);
    // The id says Mission although the mode is Special by the time the race is up, so both levels
    // of naming have to be checked separately.
    EXPECT_EQ(analytics.Named("Level_all_start")[0].Get("level_id"), "10_Mission");
    EXPECT_EQ(gm->currentMode, ModeOption::Special);
    gm->OnReset(false);  // Special falls back to Mission, and the next load makes it Special again
    EXPECT_EQ(gm->currentMode, ModeOption::Mission);
    Run(3);
    EXPECT_EQ(gm->currentMode, ModeOption::Special);
    // The restart is logged under Mission as well, although the race it replaces had run as
    // Special.
    EXPECT_EQ(analytics.Count("Level_10_start_Mission"), 2u);
}

TEST_F(RaceFlow, AFailingRaceSceneIsReplacedByTheDesertSceneBeforeTheRaceShows) {
    // city_day is left out on purpose: it is the first choice, so its load fails and the fallback
    // has to take over.
    Scenes({"gara", "desert_day"});
    LogCapture log;
    gm->OnRace();
    // Longer than the 3 s of an ordinary start, to leave room for the failed attempt and the
    // second load.
    Run(5);
    EXPECT_TRUE(log.Contains("race scene city_day did not load; trying desert_day"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "desert_day");
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);
    EXPECT_TRUE(gm->_isOnRace);
}

TEST_F(RaceFlow, WhenNoRaceSceneLoadsTheGameGoesHomeInsteadOfHanging) {
    // Neither the first choice nor the desert fallback is known, so both loads fail and the garage
    // is the one scene left.
    Scenes({"gara"});
    LogCapture log;
    gm->OnRace();
    Run(8);
    EXPECT_TRUE(log.Contains("no race scene could be loaded; back to the garage"));
    EXPECT_FALSE(gm->_isOnRace);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "gara");
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);
    // Not locked out: the next race starts.
    log.Clear();
    // The failed start must have cleared its "under way" state, or this call would be turned away
    // like a double start. The log was emptied first so that older messages cannot decide the
    // check.
    gm->OnRace();
    EXPECT_TRUE(gm->_isOnRace);
    EXPECT_FALSE(log.Contains("ignored"));
}

// One row per handler and outcome: what it changes, and whether its screen shows at
// once or after the 3 s pause.
TEST_F(RaceFlow, EachResultHandlerShowsItsScreenAtOnceOrAfterThePause) {
    // The handlers run one after another on the same hub. Each row starts from a race on screen,
    // and its check runs right after the call, before any time passes.
    CarModel* car = hub_->CurrentCar();
    ASSERT_NE(car, nullptr);
    PlayerResultStats me(1, "Me", 61.7f, nullptr), rival(2, "Rival", 64.0f, nullptr);
    // `deferred` chooses the timing that is checked for `screen`. `check` may be empty for a row
    // that changes nothing worth testing.
    struct Case {
        const char* name;
        std::function<void()> hand;
        UIGameState screen;
        bool deferred;
        std::function<void()> check;
    };
    int exp0 = 0, winStreak0 = 0, totalWin0 = 0, totalLose0 = 0, eventLevel0 = 0;
    // Earlier rows have already moved the counters, so the checks compare with values taken just
    // before each call instead of fixed numbers.
    auto snapshot = [&] {
        // Experience is kept in whole tenths, so a gain of 1.5 is checked as 15 without comparing
        // floats.
        exp0 = static_cast<int>(hub_->_gameData.currentExp * 10);
        winStreak0 = Event().winStreak();
        eventLevel0 = hub_->_currentLevelEventIndex;
        totalWin0 = Dual().totalWin;
        totalLose0 = Dual().totalLose;
    };
    const Case cases[] = {
        {"mission won", [&] { Mission().loseCrash = 2; gm->OnCompleteMission(3.2f, 12, 48.9f, 300, car); },
         UIGameState::Complete, true, [&] { EXPECT_EQ(Mission().loseCrash, 0); }},
        {"challenge won", [&] { gm->OnCompleteChallenge(2, 8, 52, 40, car, ChallangeType::NearMiss, 30); },
         UIGameState::Complete, true, nullptr},
        {"special won", [&] { gm->OnCompleteSpecialLevel(4, 500, 120, 2, car); }, UIGameState::Complete, true,
         nullptr},
        {"endless finished", [&] { gm->OnCompleteEndless(3, 900, 50, 1, car, 75); }, UIGameState::Complete, false,
         [&] { EXPECT_EQ(static_cast<int>(hub_->_gameData.currentExp * 10) - exp0, 15); }},
        {"event won", [&] { gm->OnCompleteEvent(true, me, rival, car, true); }, UIGameState::EventResult, true,
         [&] {
             // A win at the finish lengthens the streak and moves on to the next event level, both
             // inside the call and not when the screen appears.
             EXPECT_EQ(Event().winStreak(), winStreak0 + 1);
             EXPECT_EQ(hub_->_currentLevelEventIndex, eventLevel0 + 1);
         }},
        {"event lost at the finish", [&] { gm->OnCompleteEvent(false, rival, me, car, true); },
         UIGameState::EventResult, true, [&] {
             EXPECT_EQ(Event().winStreak(), winStreak0 - 1);
             // The loop sets this to true before each call, so false here comes from the handler.
             EXPECT_FALSE(hub_->canPlayEvent);
         }},
        {"event result after a loss", [&] { gm->OnCompleteEvent(false, rival, me, car, false); },
         UIGameState::EventResult, false, [&] {
             // With the last argument false the streak stays as it was, unlike a loss at the
             // finish, but the event is still locked.
             EXPECT_EQ(Event().winStreak(), winStreak0);
             EXPECT_FALSE(hub_->canPlayEvent);
             // lastLoseEvent holds the moment the lock ends, not the moment of the loss. It is set
             // 180 s ahead and the clock is read slightly later, so the rest is at most 180; the
             // lower bound of 170 allows for a slow run.
             TimeSpan lock = hub_->_gameData.lastLoseEvent - DateTime::Now();
             EXPECT_GT(lock.TotalSeconds(), 170);
             EXPECT_LE(lock.TotalSeconds(), 180);
         }},
        {"dual won", [&] { gm->OnCompleteDual(true, car, false, 2, 10, 70); }, UIGameState::Complete, true, [&] {
             EXPECT_EQ(Dual().totalWin, totalWin0 + 1);
         }},
        {"dual lost", [&] { gm->OnCompleteDual(false, car, false, 2, 10, 70); }, UIGameState::Complete, true, [&] {
             EXPECT_EQ(Dual().totalLose, totalLose0 + 1);
         }},
        {"dual crash", [&] { gm->OnCompleteDual(false, car, true, 1, 10, 40); }, UIGameState::Complete, false, [&] {
             // A crash counts as neither a win nor a loss, although it is passed as not won.
             EXPECT_EQ(Dual().totalWin, totalWin0);
             EXPECT_EQ(Dual().totalLose, totalLose0);
         }},
        {"mission crash", [&] { Mission().loseCrash = 0; gm->OnLoseMision(LoseType::Crash, car, 7, false); },
         UIGameState::Lose, false, [&] { EXPECT_EQ(Mission().loseCrash, 1); }},
        {"mission time-up", [&] { Mission().loseTimeout = 0; gm->OnLoseMision(LoseType::Timeup, car, 0, false); },
         UIGameState::Lose, false, [&] { EXPECT_EQ(Mission().loseTimeout, 1); }},
        {"challenge time-up", [&] { gm->OnLoseChallenge(LoseType::Timeup, car, 0, false); }, UIGameState::Lose, false,
         nullptr},
        {"endless crash", [&] { gm->OnLoseEndless(LoseType::Crash, car, 3, false); }, UIGameState::Lose, false,
         nullptr},
        {"event time-up", [&] { gm->OnLoseEvent(LoseType::Timeup, car, 0, false); }, UIGameState::Lose, false,
         nullptr},
        {"dual time-up", [&] { gm->OnLoseDual(LoseType::Timeup, car, 0, false); }, UIGameState::Lose, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InRace();
        snapshot();
        // Event losses in earlier rows lock the event, so the flag is reset before each call.
        hub_->canPlayEvent = true;
        c.hand();
        if (c.check) c.check();
        if (!c.deferred) {
            EXPECT_EQ(ui->lastStateActive, c.screen);
        } else {
            // The two waits bracket the 3 s pause: nothing may show at 2.9 s, and the screen must
            // be up at 3.1 s.
            Run(2.9f);
            EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);
            Run(0.2f);
            EXPECT_EQ(ui->lastStateActive, c.screen);
        }
        Run(1.5f);
        EXPECT_EQ(ui->lastStateActive, c.screen);  // nothing else shows later
        // Leaves the result screen and lets the change play out, so the next row does not begin
        // with the last row's screen still showing.
        ui->SetUIActive(UIGameState::Garage);
        Run(1.1f);
    }
}

TEST_F(RaceFlow, HandlersLogTheirAnalyticsWithTheModesLevelAndControl) {
    CarModel* car = hub_->CurrentCar();
    hub_->_gameData.currentLevel = 4;
    hub_->_gameData.controlVihecle = ControlVihecle::Left;
    AnalyticsCapture analytics;
    InRace();
    // A win pays, and so advances the level, as its result is filled: the loss comes first.
    gm->OnLoseMision(LoseType::Crash, car, 7, false);
    // The handler is given 48.9 s and the log carries 48: the fraction is cut off, not rounded.
    gm->OnCompleteMission(3, 10, 48.9f, 200, car);
    gm->OnCompleteSpecialLevel(3, 10, 1, 1, car);
    gm->OnLoseEndless(LoseType::Timeup, car, 0, false);
    gm->OnLoseEvent(LoseType::Timeup, car, 0, false);
    const std::string id = std::to_string(car->carId);
    auto wins = analytics.Named("Level_all_win");
    ASSERT_EQ(wins.size(), 2u);
    // The win is logged under level 4, the level that was played, even though paying for it moves
    // the player on.
    EXPECT_EQ(wins[0].Get("level_id"), "4_Mission");
    EXPECT_EQ(wins[0].Get("car_id"), id);
    EXPECT_EQ(wins[0].Get("time_play"), "48");
    // None of the numbers passed to the special handler is 100; the handler supplies this value
    // itself.
    EXPECT_EQ(wins[1].Get("time_play"), "100");
    auto crashed = analytics.Named("Level_04_failed_crashed_Mission");
    ASSERT_EQ(crashed.size(), 1u);
    // The 7 passed as the third argument of the lose handler arrives here as the bot index.
    EXPECT_EQ(crashed[0].Get("bot_index"), "7");
    EXPECT_EQ(crashed[0].Get("control_type"), "Left");
    // An event time-up reports tilt; an Endless time-up logs nothing.
    EXPECT_EQ(analytics.Count("Level_all_failed_timeup"), 1u);
    std::vector<std::string> controls;
    // The underscore at the end of the pattern picks the events that go on to name a mode and
    // skips "Level_all_failed_timeup", which ends there.
    for (const auto& e : analytics.Events())
        if (e.name.find("_failed_timeup_") != std::string::npos) controls.push_back(e.Get("control_type"));
    EXPECT_EQ(controls, std::vector<std::string>{"TiltSteering"});
}

TEST_F(RaceFlow, ACrashWithAFreeReviveIsLoggedButShowsNoLoseScreen) {
    InRace();
    AnalyticsCapture analytics;
    Mission().loseCrash = 0;
    // The last argument says a free revive is available. The loss is still logged and counted, and
    // only the screen is held back.
    gm->OnLoseMision(LoseType::Crash, hub_->CurrentCar(), 2, true);
    // Longer than the 3 s pause, so a screen that was merely deferred would have appeared by now.
    Run(4);
    ASSERT_EQ(analytics.Count("Level_all_failed_crashed"), 1u);
    EXPECT_EQ(analytics.Named("Level_all_failed_crashed")[0].Get("mode_id"), "Mission");
    EXPECT_EQ(Mission().loseCrash, 1);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);
}

// A won mission waits 3 s before its screen shows. The race is left after 1 s, so the waiting
// result has to be dropped, whether the player goes home or straight into another race.
TEST_F(RaceFlow, AResultOfARaceAlreadyLeftNeverShows) {
    Scenes({"gara", "city_day", "city_sunset", "desert_sunset"});
    struct Leave {
        const char* name;
        std::function<void()> go;
        UIGameState after;
    };
    const Leave leaves[] = {
        {"home", [&] { gm->LoadCarGarage(); }, UIGameState::Garage},
        {"next race", [&] { gm->OnRestart(false); }, UIGameState::Ingame},
    };
    for (const Leave& l : leaves) {
        SCOPED_TRACE(l.name);
        InRace();
        gm->OnCompleteMission(3, 10, 40, 100, hub_->CurrentCar());
        Run(1);
        l.go();
        // Runs well past the moment the old result was due, and long enough for the garage or the
        // next race to come up.
        Run(6);
        EXPECT_EQ(ui->lastStateActive, l.after);
    }
}

TEST_F(RaceFlow, PayingAdvancesTheModesLevelAndTheDuelsExperience) {
    int level = hub_->_gameData.currentLevel;
    int gold = hub_->_gameData.goldCollected;
    // Special shares its level counter with Mission, so paying for it raises currentLevel.
    gm->currentMode = ModeOption::Special;
    gm->SaveDataComlete(120, 0, true);
    EXPECT_EQ(hub_->_gameData.currentLevel, level + 1);
    EXPECT_EQ(hub_->_gameData.goldCollected, gold + 120);
    gm->currentMode = ModeOption::Endless;
    gm->SaveDataComlete(0, 0, true);
    // Still one above the start: Endless pays without moving the level.
    EXPECT_EQ(hub_->_gameData.currentLevel, level + 1);

    struct Duel {
        bool won, crash;
        // Whole tenths again: a win gives 1.5, a loss 0.5 and a crash nothing.
        int tenthsOfExp;
    } duels[] = {{true, false, 15}, {false, false, 5}, {false, true, 0}};
    for (const Duel& d : duels) {
        SCOPED_TRACE(d.won ? "won" : d.crash ? "crash" : "lost");
        // Reset for each duel so the gains do not add up: a win ends at 1.6, a loss at 0.6 and a
        // crash at 0.1.
        hub_->_gameData.currentExp = 0.1f;
        int dualLevel = hub_->_gameData.currentLevelDual;
        gm->SaveDataComleteDual(0, 0, d.won, d.crash);
        EXPECT_NEAR(hub_->_gameData.currentExp, 0.1f + d.tenthsOfExp / 10.0f, 1e-4f);
        EXPECT_EQ(hub_->_gameData.currentLevelDual, dualLevel + (d.won ? 1 : 0));
    }
}

TEST_F(RaceFlow, HomeWithAnExpiringRentedCarSwitchesToTheFirstCar) {
    Scenes({"gara"});
    auto& cars = hub_->carDatas.listCars;
    ASSERT_GE(cars.size(), 3u);
    CarModel& rented = cars[2];
    rented.isOwner = false;
    rented.isRented = true;
    // One use is left, so this return home is the one that ends the rental.
    rented.rentCount = 1;
    hub_->SetCurrentCar(&rented);
    // The current car is kept both as a pointer and as an id, and the two have to agree.
    hub_->SetCurrentCarIndex(rented.carId);
    InRace();
    gm->LoadCarGarage();
    // Checked before any frame runs: the rental ends and the car is switched inside the call, not
    // once the garage has loaded.
    EXPECT_FALSE(rented.isRented);
    EXPECT_EQ(hub_->currentCarIndex(), 1);
    Run(3);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);
    gm->LoadCarGarage();  // not in a race any more: ignored
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);
}

TEST_F(RaceFlow, AtLevelThreeTheFirstReturnHomeGivesTwoNitroWhoseGiftStartsTheNextRace) {
    Scenes({"gara", "city_sunset"});
    for (CarModel& c : hub_->carDatas.listCars)
        if (c.unlockType == UnlockType::Level) c.isOwner = true;  // no level car to hand out first
    auto* gift = Screen<PopupGift>("Gift");
    hub_->_gameData.playerLevel = 3;
    int nitro = hub_->nitroColection();
    // This flag is what makes the gift a single one: it must be clear now, and it is set when the
    // nitro is given.
    ASSERT_FALSE(hub_->GetTutorialStatus(TutorialID::UseNitro));
    InRace();
    gm->LoadCarGarage();
    Run(3);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);
    EXPECT_EQ(hub_->nitroColection(), nitro + 2);
    EXPECT_TRUE(hub_->GetTutorialStatus(TutorialID::UseNitro));
    ASSERT_TRUE(gift->isShow);
    EXPECT_FALSE(gm->useSuggestion);
    // Pressing the gift's button is what starts the race here; the test itself never calls OnRace.
    gift->OnMainAction();
    Run(0.1f);
    EXPECT_TRUE(gm->_isOnRace);
    EXPECT_EQ(gm->currentMode, ModeOption::Mission);

    // Only once: the next return home gives nothing.
    Run(3);
    gm->LoadCarGarage();
    Run(3);
    // Still two more than at the start, although this was a second return home at the same flow.
    EXPECT_EQ(hub_->nitroColection(), nitro + 2);
}

TEST_F(RaceFlow, NoCarIsSuggestedForRentWhileAnotherIsRented) {
    Scenes({"gara"});
    auto& cars = hub_->carDatas.listCars;
    ASSERT_GE(cars.size(), 2u);
    // Owning the level cars rules out a return home that hands one out, which could take the place
    // of a rental offer.
    for (CarModel& c : cars)
        if (c.unlockType == UnlockType::Level) c.isOwner = true;
    CarModel& rented = cars.back();
    rented.isOwner = false;
    rented.isRented = true;
    rented.rentCount = 5;
    auto* rent = Screen<PopupRentCar>("Rent");
    ui->popupRentCar = rent;
    // Keeps the rating prompt from competing with the rental offer.
    hub_->_gameData.canShowRate = false;
    // Many returns home: with another car rented no draw offers one.
    for (int i = 0; i < 30; ++i) {
        // The offer is drawn at random. With a 1-in-10 chance, 30 independent returns would pass
        // without one about 4 times in 100, so this silence is a fair sign that the rental blocks
        // it.
        InRace();
        gm->LoadCarGarage();
        Run(2);
        ASSERT_FALSE(rent->isShow) << "return " << i;
    }
    rented.isRented = false;
    int offers = 0;
    // The loop stops at the first offer, so the count ends at 0 or 1. Sixty independent draws at 1
    // in 10 would all miss about twice in a thousand.
    for (int i = 0; i < 60 && !offers; ++i) {
        InRace();
        gm->LoadCarGarage();
        Run(2);
        if (rent->isShow) ++offers;
    }
    EXPECT_EQ(offers, 1);  // the 1-in-10 draw comes up once the rental is over
}

TEST_F(RaceFlow, InterstitialsComeBeforeTheRaceFromTheirLevelOnAndBeforeDeferredResults) {
    Scenes({"city_day", "desert_sunset"});
    auto* ads = GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
    ads->logDebug = true;
    // One above the player's level, so the first race must start without asking for an ad.
    hub_->_gameConfig.InterStartFromLevel = 21;  // the player is at 20
    LogCapture log;
    gm->OnRace();
    Run(3);
    EXPECT_EQ(ads->interPlacement, "start");  // not asked for below its level
    EXPECT_TRUE(gm->loadMrec);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);

    // The limit is inclusive: a player at level 20 gets the ad when it starts from 20.
    hub_->_gameConfig.InterStartFromLevel = 20;
    gm->OnReset(false);
    Run(3);
    EXPECT_EQ(ads->interPlacement, "Start_Level");  // asked for, and the flow went on
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame);

    gm->OnCompleteMission(1, 1, 30, 10, hub_->CurrentCar());
    // Just past the 3 s pause, so the deferred result and the ad that comes before it are both
    // due.
    Run(3.1f);
    EXPECT_EQ(ads->interPlacement, "complete_Level");  // asked for, and the flow went on
    // The mission result has taken the screen, so the race state is put back before the event
    // result is handed in.
    ui->SetUIActive(UIGameState::Ingame);
    gm->OnCompleteEvent(true, {}, {}, hub_->CurrentCar(), true);
    Run(3.1f);
    EXPECT_EQ(ads->interPlacement, "complete_Event");  // asked for, and the flow went on
    EXPECT_EQ(ui->lastStateActive, UIGameState::EventResult);
}

TEST_F(RaceFlow, RandomCurvatureGlidesToItsStepInSixSecondsAndANewGlideReplacesTheOld) {
    curved->SetCurvedValue(Vector2(0.0f));
    // The first call asks for a glide and a distance of 300; the distance applies at once while
    // the curvature takes its six seconds.
    gm->SetRandomCurvedValue(true, 300);
    EXPECT_FLOAT_EQ(curved->Distance, 300);
    Run(6.1f);
    Vector2 target = curved->Curvature;
    const std::set<int> steps = {-2, -1, 0, 1, 2};
    // The steps are 1/25 apart, so multiplying by 25 turns curvatures from -0.08 to 0.08 into
    // whole numbers from -2 to 2.
    EXPECT_TRUE(steps.count(static_cast<int>(std::lround(target.x * 25))));
    EXPECT_TRUE(steps.count(static_cast<int>(std::lround(target.y * 25))));
    // Rounding above would also accept a value between two steps, such as one from an unfinished
    // glide; this checks that x really sits on one.
    EXPECT_NEAR(target.x * 25, std::lround(target.x * 25), 1e-3f);

    gm->SetRandomCurvedValue(true, 0);
    // Counted with one glide already running. If the next call added a tween instead of replacing
    // the old one, the number would go up.
    size_t live = TweenManager::ActiveCount();
    gm->SetRandomCurvedValue(true, 0);
    EXPECT_TRUE(TweenManager::IsTweening("SetNewCurvedValue"));
    EXPECT_EQ(TweenManager::ActiveCount(), live);
    EXPECT_FLOAT_EQ(curved->Distance, 300);  // a distance of 0 keeps the old one

    gm->SetFixedCurvedValue(Vector2(0.5f, -0.3f), 120);
    // The given values are scaled by a tenth, 0.5 to 0.05 and -0.3 to -0.03, and are in place
    // without a frame having run.
    EXPECT_NEAR(curved->Curvature.x, 0.05f, 1e-6f);
    EXPECT_NEAR(curved->Curvature.y, -0.03f, 1e-6f);
}

} // namespace
