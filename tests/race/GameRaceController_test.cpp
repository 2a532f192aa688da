// Whole races on the virtual clock: the start and its countdown, the clock and the time
// limit, crashes and revives per mode, the finish of each mode with its handler, the
// nitro, challenge scoring, pause, the road's re-bend and the starts that cannot race.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "race/world/AIGameLevel.h"
#include "tests/race/RaceFixture.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/physics/VehicleStandardInput.h"

namespace {

using racefixture::kFrame;

// Shared helpers for the races below. Speed is the velocity along z, the direction of the road, so
// a car drifting sideways does not count as moving.
class GameRaceControllerTest : public racefixture::RaceTest {
protected:
    float Now() const { return engine::Time::time(); }
    const RaceOutcome* Last() const { return outcomes.empty() ? nullptr : &outcomes.back(); }
    float Speed() { return body().velocity().z; }
};

// ---- start -----------------------------------------------------------------------------------

TEST_F(GameRaceControllerTest, CountdownRunsWithTheRollInAndReleasesTheCarLive) {
    // LoadRace stops before the start, which this test needs in order to watch the countdown;
    // tests that only care about the running race use StartLive.
    ASSERT_NO_FATAL_FAILURE(LoadRace(ModeOption::Mission, 1));
    ASSERT_TRUE(RunUntil([&] { return race()->startConfigBegun(); }, 10.0f));
    // Time is taken from the moment the start configuration begins, so the frames spent loading do
    // not count towards the 4 s.
    const float start = Now();
    EXPECT_TRUE(body().isKinematic()) << "the car is moved by its roll-in, not by physics";
    EXPECT_NEAR(car().transform()->position().z, -race()->distanceFromStartPoint, 1.0f);
    EXPECT_NEAR(car().transform()->position().x, -4.0f, 1e-3f) << "lane 1";

    Run(3.9f);
    EXPECT_FALSE(race()->_isRacing) << "\"Ready\", \"3\", \"2\", \"1\" take 4 s";
    EXPECT_FLOAT_EQ(race()->raceTime(), 0.0f);
    // After 3.9 s not yet live, another 0.3 s at most is allowed, which brackets the start between
    // 3.9 and 4.2 s.
    ASSERT_TRUE(RunUntil([&] { return race()->_isRacing; }, 0.3f));
    // The countdown's last frame and the wait for the physics step come on top.
    EXPECT_NEAR(Now() - start, 4.0f, 0.1f) << "live once the countdown and the roll-in have ended";
    // The race goes live slightly before physics takes the car over, so the kinematic flag gets a
    // short wait of its own and is not checked in the same frame.
    EXPECT_TRUE(RunUntil([&] { return !body().isKinematic(); }, 0.05f));
    EXPECT_NEAR(car().transform()->position().z, GameRaceController::kRollInEndZ, 1.2f);
    // The roll-in covers its start distance in the 4 s of the countdown, so 12.5 per second stands
    // for 50 m / 4 s. The car must keep that speed when physics takes over.
    EXPECT_NEAR(Speed(), 12.5f, 1.0f) << "released at a quarter of its start distance per second";
    EXPECT_LT(race()->raceTime(), 0.06f);
}

// Each case runs a fresh race. Cutting level 1 to 20 s makes it too hard for the player's own car,
// and the third case shows that the lent car suppresses the offer on the very same limit.
TEST_F(GameRaceControllerTest, MissionStartWaitsForTheLevelHardOfferOnlyWhenItIsNeeded) {
    struct Case {
        const char* what;
        std::function<void(DataManager&, GameManager&)> tweak;
        bool offer;
    } cases[] = {
        {"a level that fits", {}, false},
        {"a level too hard for the car", [](DataManager& d, GameManager&) { d.levelDatas[0].maxTime = 20; }, true},
        {"the lent car on a hard level",
         [](DataManager& d, GameManager& g) {
             d.levelDatas[0].maxTime = 20;
             g.isTrySupperCar = true;
         },
         false},
    };
    // Six seconds outlast the 4 s countdown, so a race that is still not live afterwards is being
    // held by the offer and is not just slow to start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ASSERT_NO_FATAL_FAILURE(LoadRace(ModeOption::Mission, 1, c.tweak));
        Run(6.0f);
        EXPECT_EQ(hud().levelHardOpen(), c.offer);
        EXPECT_EQ(race()->_isRacing, !c.offer) << "the offer holds the start until it is answered";
        if (c.offer) {
            hud().OnContinueGame();
            EXPECT_TRUE(RunUntil([&] { return race()->_isRacing; }, 5.0f));
        }
    }
}

TEST_F(GameRaceControllerTest, MissionTimeLimitGrowsAfterRepeatedTimeOutsAndLevelTwoGetsARevive) {
    // The tweak edits the data before the race reads it, so the five time-outs are already on
    // record when the limit is worked out. A level of 50 s, for example, would then get 1.4 x 50 =
    // 70 s.
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 2, [](DataManager& d, GameManager&) {
        d.levelResultDatas->missionResult->loseTimeout = 5;
        d.levelCustomConfigs.assign(3, LevelCustomConfig{0, 1});
    }));
    EXPECT_FLOAT_EQ(race()->maxTime, 1.4f * static_cast<float>(data().currentLevel().maxTime));
    EXPECT_EQ(race()->reviveFreeCount, race()->reviveFreeDefault + 1) << "DestroyBot not yet learnt";
}

// The trial flag is cleared on use, and the lent car is a model of its own that the player does
// not own, so the garage's current car stays as it was.
TEST_F(GameRaceControllerTest, LentCarIsFastEnoughAndTheTrialIsConsumed) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1, [](DataManager& d, GameManager& g) {
        d.levelDatas[0].maxTime = 30;
        g.isTrySupperCar = true;
    }));
    EXPECT_TRUE(race()->isUseSupperCar);
    EXPECT_FALSE(services_.game->isTrySupperCar);
    EXPECT_NE(race()->currentCarModel, data().CurrentCar());
    EXPECT_FALSE(race()->currentCarModel->isOwner);
    // The speed needed to cover the level in its 30 s less the predicted extra time, plus a margin
    // of 2. The small tolerance below only absorbs float rounding.
    float floor = race()->levelLength() / (30.0f - race()->timeExtraPredict) + 2.0f;
    EXPECT_GE(car().maxSpeedForward + 1e-3f, floor);
}

TEST_F(GameRaceControllerTest, PlayerCarTakesItsPhysicsFromTheCatalogue) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    CarModel& model = *race()->currentCarModel;
    GameConfig& cfg = data()._gameConfig;
    // The other figures follow from this top speed, a fifth of the catalogue's value: for a
    // catalogue speed of 200, top is 40, the idle speed 16 and the drive force 80000.
    float top = model.maxSpeed(cfg) / 5.0f;
    EXPECT_FLOAT_EQ(car().maxSpeedForward, top);
    EXPECT_FLOAT_EQ(car().defaultSpeedIdle, 0.4f * top);
    EXPECT_FLOAT_EQ(car().maxDriveForce, 2000.0f * top);
    EXPECT_FLOAT_EQ(car().forceCurveShape, model.acceleration(cfg) / cfg.accelBaseValue);
    EXPECT_FLOAT_EQ(race()->nitroLoopTime, model.nitro(cfg) / cfg.nitroBaseValue);
    EXPECT_FLOAT_EQ(race()->player->vehicleNitro->nitroScaleSpeed, 1.2f);
    EXPECT_TRUE(car().isPlayer);
}

// Both ways into the start, the request and the answer to the offer, are tried on a live race.
// Each must be refused with its own log line, hence the count of two.
TEST_F(GameRaceControllerTest, StartConfigurationRunsOncePerRace) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    Run(1.0f);
    // Taken before the repeated calls: a second roll-in would put the car back behind the line,
    // and its z would then be below this value.
    float z = car().transform()->position().z;
    engine::LogCapture log;
    race()->RequestGameStartConfig();
    race()->OnContinueGame();
    Run(1.0f);
    EXPECT_EQ(log.Count("race start already run"), 2u);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_GT(car().transform()->position().z, z) << "no second roll-in pulls the car back";
    EXPECT_TRUE(race()->_isRacing);
}

// Whatever keeps the race from starting, the result is one BackToGarage outcome and a race that
// never goes live, so the player is not left on a dead track.
TEST_F(GameRaceControllerTest, StartsThatCannotRaceGoBackToTheGarage) {
    struct Case {
        const char* what;
        std::function<void(DataManager&, GameManager&)> tweak;
    } cases[] = {
        {"an unknown mode", {}},
        {"an empty catalogue", [](DataManager& d, GameManager&) { d.carDatas.listCars.clear(); }},
        {"a car without a template", [](DataManager& d, GameManager&) { d.CurrentCar()->carRace = "NoSuchCar"; }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Restart();
        // The first case fails through its mode, so its tweak is empty; the other two use a valid
        // mode and break the catalogue or the car's template name.
        ASSERT_NO_FATAL_FAILURE(LoadRace(i == 0 ? ModeOption::CommingSoon : ModeOption::Mission, 1, cases[i].tweak));
        Run(2.0f);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, RaceOutcome::Kind::BackToGarage);
        EXPECT_FALSE(race()->_isRacing);
    }
}

// A saved level of -3 must still lead to a real level: StartLive has to succeed and the race must
// end up with a time limit above zero.
TEST_F(GameRaceControllerTest, LevelBelowOneStillRaces) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1, [](DataManager& d, GameManager&) {
        d._gameData.currentLevel = -3;
    }));
    EXPECT_GT(race()->maxTime, 0.0f);
}

// ---- clock and time limit ---------------------------------------------------------------------

TEST_F(GameRaceControllerTest, ClockRunsWhileLiveAndTheLimitEndsAMissionAsATimeOut) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    Run(2.0f);
    // Two frames of slack, as the clock moves in whole frames and may start or stop one off the
    // time that was run.
    EXPECT_NEAR(race()->raceTime(), 2.0f, 2 * kFrame);
    EXPECT_NEAR(race()->timeRemain(), race()->maxTime - race()->raceTime(), 1e-4f);

    // The limit is pulled to half a second from now, so the time-out comes without running the
    // whole level.
    race()->maxTime = race()->raceTime() + 0.5f;
    Run(0.6f);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].handler, "OnLoseMision");
    EXPECT_EQ(outcomes[0].loseType, LoseType::Timeup);
    EXPECT_FALSE(outcomes[0].reviveFree);
    EXPECT_FALSE(race()->_isRacing);
    float stopped = race()->raceTime();
    Run(1.0f);
    EXPECT_FLOAT_EQ(race()->raceTime(), stopped) << "the clock stops at the limit";
    EXPECT_TRUE(car().paused());

    float limit = race()->maxTime;
    // Buying time is the way back from a time-out: the limit grows by 30 s and the clock goes on
    // from where it stopped. The second purchase below finds the race live and must change
    // nothing.
    facade().OnBuyTime(30);
    EXPECT_TRUE(race()->_isRacing) << "more time goes live at once";
    EXPECT_FLOAT_EQ(race()->maxTime, limit + 30.0f);
    Run(1.0f);
    EXPECT_GT(race()->raceTime(), stopped + 0.9f);
    EXPECT_EQ(outcomes.size(), 1u);
    facade().OnBuyTime(30);
    EXPECT_FLOAT_EQ(race()->maxTime, limit + 30.0f) << "no more time for a live race";
}

// ---- crashes -----------------------------------------------------------------------------------------

TEST_F(GameRaceControllerTest, MissionCrashesReviveForFreeTwiceThenTheLoseScreenAndAPaidReviveRefills) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    ASSERT_EQ(race()->reviveFreeDefault, 2);
    Run(2.0f);

    // Crashes the car and runs 1.9 s, just short of the settlement, returning the speed it had
    // before. The second contact uses bot + 100, so if it replaced the first, 7 would show up as
    // 107.
    auto crash = [&](int bot) {
        float before = Speed();
        facade().OnDead(bot);
        EXPECT_FALSE(race()->_isRacing);
        EXPECT_TRUE(car().isImmortal);
        facade().OnDead(bot + 100);  // a second contact of the same crash
        EXPECT_EQ(race()->currentBotCrashIndex, bot);
        Run(1.9f);
        return before;
    };

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        size_t seen = outcomes.size();
        float before = crash(7 + i);
        EXPECT_EQ(outcomes.size(), seen) << "settled only when the death effect has faded in";
        // 1.9 s and then 0.15 s place the settlement between 1.9 and 2.05 s after the crash: no
        // new outcome before, exactly one after.
        Run(0.15f);
        ASSERT_EQ(outcomes.size(), seen + 1);
        EXPECT_EQ(outcomes.back().handler, "OnLoseMision");
        EXPECT_EQ(outcomes.back().botIndex, 7 + i);
        EXPECT_TRUE(outcomes.back().reviveFree);
        ASSERT_TRUE(RunUntil([&] { return race()->_isRacing; }, 0.4f)) << "revived 0.2 s later";
        Run(0.1f);
        // The speed from before the crash is compared with a wide margin, since the car has
        // already been driving for 0.1 s since its revive.
        EXPECT_NEAR(Speed(), before, 3.0f) << "a free revive resumes at the speed it had";
        EXPECT_TRUE(car().isImmortal) << "immortal while it flickers";
        facade().OnDead(50);
        EXPECT_TRUE(race()->_isRacing) << "a contact during the flicker does not count";
        // Together with the 0.1 s above this is 2.5 s since the revive, by which time the
        // immortality must be over. The next crash depends on that, as contacts before it are
        // ignored.
        Run(2.4f);
        EXPECT_FALSE(car().isImmortal);
    }

    crash(9);
    Run(0.2f);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes.back().reviveFree);
    Run(2.0f);
    EXPECT_FALSE(race()->_isRacing) << "the lose screen decides now";
    // The crash is already settled, so calling this directly must not add a fourth outcome.
    race()->OnCrash();  // a stray second settlement
    EXPECT_EQ(outcomes.size(), 3u);

    float limit = race()->maxTime;
    // Only a car waiting on the lose screen can be revived. The second call comes when it is live
    // again and must not add another 10 s.
    facade().OnRevive();
    EXPECT_FLOAT_EQ(race()->maxTime, limit + 10.0f);
    ASSERT_TRUE(RunUntil([&] { return race()->_isRacing; }, 0.4f));
    facade().OnRevive();
    EXPECT_FLOAT_EQ(race()->maxTime, limit + 10.0f) << "no revive for a live car";
    // Wait out the flicker first, or the crash below would be ignored as a contact of an immortal
    // car.
    Run(2.5f);
    crash(11);
    Run(0.2f);
    EXPECT_TRUE(outcomes.back().reviveFree) << "free again after a paid revive";
}

// Three crashes in a row go one past the two free revives of a mission, so a count wrongly applied
// to these modes would show on the third.
TEST_F(GameRaceControllerTest, EventAndDualCrashesAlwaysReviveFromRestWithNoTimeAdded) {
    for (ModeOption mode : {ModeOption::Event, ModeOption::Dual}) {
        SCOPED_TRACE(ToString(mode));
        Restart();
        ASSERT_NO_FATAL_FAILURE(StartLive(mode, 1));
        Run(2.0f);
        for (int i = 0; i < 3; ++i) {
            facade().OnDead(3);
            Run(2.1f);
            ASSERT_EQ(outcomes.size(), static_cast<size_t>(i + 1));
            EXPECT_EQ(outcomes.back().handler, mode == ModeOption::Event ? "OnLoseEvent" : "OnLoseDual");
            EXPECT_TRUE(outcomes.back().reviveFree);
            ASSERT_TRUE(RunUntil([&] { return race()->_isRacing; }, 0.4f));
            EXPECT_LT(std::fabs(Speed()), 1.0f) << "from rest";
            // These modes run without a time limit, so it must stay 0 and not pick up extra
            // seconds from a revive.
            EXPECT_FLOAT_EQ(race()->maxTime, 0.0f);
            Run(2.5f);
        }
    }
}

// An endless race ends in two steps: the crash reports a loss, and the race counts as completed
// only once the lose screen's home is chosen.
TEST_F(GameRaceControllerTest, EndlessCrashReportsTheClockAndEndsAtTheLoseScreensHome) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Endless, 1));
    Run(3.5f);
    facade().OnDead(12);
    Run(2.1f);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].handler, "OnLoseEndless");
    // The field carries the clock here, not a bot: 3.5 s is cut to 3, and bot 12 does not appear.
    // The clock stops at the crash, as the 2.1 s that follow would otherwise make it 5.
    EXPECT_EQ(outcomes[0].botIndex, 3) << "whole seconds of the clock";
    EXPECT_FALSE(outcomes[0].reviveFree);
    Run(1.0f);
    EXPECT_FALSE(race()->_isRacing);
    facade().CompleteEndless();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].handler, "OnCompleteEndless");
    EXPECT_EQ(outcomes[1].kind, RaceOutcome::Kind::Completed);
}

// ---- finishes -----------------------------------------------------------------------------------------

TEST_F(GameRaceControllerTest, EachModeFinishesThroughItsHandler) {
    struct Case {
        ModeOption mode;
        std::function<void(GameRaceControllerTest&)> finish;
        const char* handler;
    } cases[] = {
        {ModeOption::Mission, [](GameRaceControllerTest& t) { t.facade().OnCompleteTrigger(); }, "OnCompleteMission"},
        {ModeOption::Event, [](GameRaceControllerTest& t) { t.facade().OnCompleteTrigger(); }, "OnCompleteEvent"},
        {ModeOption::Dual, [](GameRaceControllerTest& t) { t.facade().OnCompleteTrigger(); }, "OnCompleteDual"},
        {ModeOption::Special, [](GameRaceControllerTest& t) { t.facade().OnDead(4); t.Run(2.1f); },
         "OnCompleteSpecialLevel"},
        {ModeOption::Special,
         [](GameRaceControllerTest& t) {
             // Moving the limit just ahead of the clock makes the time-out happen within the 0.3 s
             // run below.
             t.race()->maxTime = t.race()->raceTime() + 0.2f;
             t.Run(0.3f);
         },
         "OnCompleteSpecialLevel"},
        {ModeOption::Endless,
         [](GameRaceControllerTest& t) {
             t.facade().OnDead(4);
             t.Run(2.1f);
             t.facade().CompleteEndless();
         },
         "OnCompleteEndless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        Restart();
        ASSERT_NO_FATAL_FAILURE(StartLive(c.mode, 1));
        Run(1.0f);
        c.finish(*this);
        facade().OnCompleteTrigger();  // a second crossing
        Run(0.5f);
        ASSERT_FALSE(outcomes.empty());
        // Only completions are counted, not all outcomes, because Endless also records its crash
        // before it completes. The extra crossing must not add a second one.
        EXPECT_EQ(std::count_if(outcomes.begin(), outcomes.end(),
                                [](const RaceOutcome& o) { return o.kind == RaceOutcome::Kind::Completed; }),
                  1);
        EXPECT_EQ(outcomes.back().handler, c.handler);
        EXPECT_FALSE(race()->_isRacing);
    }
}

TEST_F(GameRaceControllerTest, MissionCompletionHandsInTheTimeLeft) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    Run(3.0f);
    // Read before the crossing, while the race is still live, so it is the value the outcome has
    // to carry.
    float left = race()->maxTime - race()->raceTime();
    facade().OnCompleteTrigger();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NEAR(outcomes[0].timeRemain, left, 1e-4f);
}

// The order of the crossings decides the event. If the player is first, the rival has no time yet
// and gets an estimate later than the player's; if the rival is first, its real time is kept.
TEST_F(GameRaceControllerTest, EventWonAtTheLineEstimatesTheRivalAndLostKeepsItsCrossingTime) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Event, 1));
    ASSERT_TRUE(race()->aiPlayer);
    Run(2.0f);
    facade().OnCompleteTrigger();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].canWin);
    EXPECT_EQ(race()->_playerResult._index, 1);
    EXPECT_GT(race()->_aiResult._timeRace, race()->raceTime()) << "the rival still had road to cover";
    EXPECT_EQ(race()->_aiResult._name, services_.game->aiFakeInfor.aiPlayerName);

    Restart();
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Event, 1));
    Run(2.0f);
    // The rival crosses first, and the extra second before the player's crossing separates the two
    // times, so mixing them up would show.
    facade().SetAIResult();
    float crossed = race()->raceTime();
    Run(1.0f);
    facade().OnCompleteTrigger();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].canWin);
    EXPECT_EQ(race()->_playerResult._index, 2);
    EXPECT_FLOAT_EQ(race()->_aiResult._timeRace, crossed);
}

TEST_F(GameRaceControllerTest, RivalStartsBehindTheLineInLaneTwoAndLeavesWithThePlayer) {
    ASSERT_NO_FATAL_FAILURE(LoadRace(ModeOption::Dual, 1));
    ASSERT_TRUE(RunUntil([&] { return race()->aiPlayer.get() != nullptr; }, 5.0f));
    engine::Transform* rival = race()->aiPlayer->transform();
    float z = rival->position().z;
    // The start place is one of three fixed distances behind the line, so the test accepts each of
    // them and nothing in between.
    EXPECT_TRUE(z == -45.0f || z == -50.0f || z == -55.0f) << z;
    EXPECT_NEAR(rival->position().x, -8.0f, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return race()->_isRacing; }, 6.0f));
    // The rival may start 45, 50 or 55 m back, yet it must be level with the player when the race
    // goes live, so its roll-in has to fit its own distance.
    EXPECT_NEAR(rival->position().z, car().transform()->position().z, 0.3f) << "both reach the line together";
    EXPECT_FALSE(race()->aiPlayer->m_rigidbody->isKinematic());
    EXPECT_FLOAT_EQ(race()->aiPlayer->vehicleNitro->nitroScaleSpeed, 1.3f);
    EXPECT_FLOAT_EQ(race()->player->vehicleNitro->nitroScaleSpeed, 1.3f);
}

// ---- nitro ----------------------------------------------------------------------------------------------

TEST_F(GameRaceControllerTest, BoostRunsItsLengthFlameOutBeforeTheEndAndUsesTheChargeAtTheEnd) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1, [](DataManager& d, GameManager&) {
        d._gameData.nitroCollected = 1;
    }));
    auto* input = engine::FindObjectOfType<KRT::InputManager>();
    VehicleNitro& nitro = *race()->player->vehicleNitro;
    const float loop = race()->nitroLoopTime;
    ASSERT_GT(loop, 1.0f);
    // Noted before the boost, which raises this same field by the nitro scale; afterwards it has
    // to return to this value exactly.
    const float top = car().maxSpeedForward;

    input->SetBoostMobile(true);
    ASSERT_TRUE(RunUntil([&] { return race()->isBoosting; }, 0.1f));
    const float start = Now();
    EXPECT_TRUE(nitro.useEffect);
    EXPECT_FLOAT_EQ(car().maxSpeedForward, top * 1.2f);
    EXPECT_EQ(data()._gameData.nitroCollected, 1) << "the charge goes at the end";

    ASSERT_TRUE(RunUntil([&] { return !nitro.useEffect; }, loop));
    // The flame stops 0.6 s before the boost does: in a 3 s boost it would go out at about 2.4 s,
    // with the car still boosting until 3 s.
    EXPECT_NEAR(Now() - start, loop - 0.6f, 0.05f);
    EXPECT_TRUE(race()->isBoosting);
    ASSERT_TRUE(RunUntil([&] { return !race()->isBoosting; }, 1.0f));
    EXPECT_NEAR(Now() - start, loop, 0.05f);
    EXPECT_EQ(data()._gameData.nitroCollected, 0);
    EXPECT_FLOAT_EQ(car().maxSpeedForward, top);
    EXPECT_FALSE(KRT::InputManager::MobileInput.boostButton) << "one press, one boost";
    Run(0.5f);
    EXPECT_FALSE(race()->isBoosting) << "no charge left";
}

TEST_F(GameRaceControllerTest, NitroPickupStartsABoostThatUsesTheChargeItBrought) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1, [](DataManager& d, GameManager&) {
        d._gameData.nitroCollected = 0;
    }));
    // The pickup itself adds the charge and asks for the boost, so no button is pressed. Once the
    // boost ends, both the charge and the request must be gone, or another would follow.
    race()->OnTriggerItem(ItemType::NITRO, engine::Vector3(0.0f));
    EXPECT_EQ(data()._gameData.nitroCollected, 1);
    ASSERT_TRUE(RunUntil([&] { return race()->isBoosting; }, 0.05f)) << "at the next physics step";
    ASSERT_TRUE(RunUntil([&] { return !race()->isBoosting; }, race()->nitroLoopTime + 0.2f));
    EXPECT_EQ(data()._gameData.nitroCollected, 0);
    EXPECT_FALSE(race()->autoNitro);
}

TEST_F(GameRaceControllerTest, SpecialBoostsWithoutEndAndForFree) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Special, 1, [](DataManager& d, GameManager&) {
        d._gameData.nitroCollected = 0;
    }));
    int idle = 0;
    // Stepped frame by frame to count the gaps between boosts. Two and a half lengths take in two
    // restarts, and with the first start that allows three idle frames.
    for (float t = 0; t < race()->nitroLoopTime * 2.5f; t += kFrame) {
        engine_->RunFrame(kFrame);
        if (!race()->isBoosting) ++idle;
    }
    EXPECT_LE(idle, 3) << "a new boost starts at the step after one ends";
    EXPECT_EQ(data()._gameData.nitroCollected, 0);
}

// ---- scoring --------------------------------------------------------------------------------------------

TEST_F(GameRaceControllerTest, NearMissChallengeIgnoresDestroyedCarsAndCompletesOnTheTargetStoppingTheBoost) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Challenge, 1, [](DataManager& d, GameManager&) {
        d.challengeLevelDatas[0].challangeType = ChallangeType::NearMiss;
        d.challengeLevelDatas[0].point = 3;
        d.challengeLevelDatas[0].maxTime = 60;
        d._gameData.nitroCollected = 1;
    }));
    EXPECT_EQ(race()->challengePointTarget, 3);
    // A destroyed car scores nothing in this challenge, so the target count starts from 0 and the
    // three near misses below are what reaches 3.
    facade().DestroyTrigger(engine::Vector3(0.0f), true);
    EXPECT_EQ(race()->challangeTarget, 0);
    EXPECT_EQ(race()->points(), 0);
    facade().GaintPoint(1, true);
    facade().GaintPoint(1, false);
    race()->autoNitro = true;
    // The boost is started with one point still missing, so the last near miss ends the race in
    // the middle of it.
    ASSERT_TRUE(RunUntil([&] { return race()->isBoosting; }, 0.1f));
    EXPECT_TRUE(outcomes.empty());
    facade().GaintPoint(1, true);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].handler, "OnCompleteChallenge");
    EXPECT_EQ(outcomes[0].challengeTarget, 3);
    EXPECT_FALSE(race()->isBoosting);
    EXPECT_EQ(data()._gameData.nitroCollected, 0) << "the stopped boost used its charge";
    EXPECT_GT(outcomes[0].timeRemain, 50.0f);
}

TEST_F(GameRaceControllerTest, PointsCountNearMissesAndDestroyedCarsOutsideChallenges) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    facade().GaintPoint(1, true);
    facade().DestroyTrigger(engine::Vector3(0.0f), false);
    // One point for the near miss and five for the destroyed car make 6, and outside a challenge
    // both counters take them.
    EXPECT_EQ(race()->points(), 6);
    EXPECT_EQ(race()->challangeTarget, 6);
}

// ---- pause and road ---------------------------------------------------------------------------------------

TEST_F(GameRaceControllerTest, PauseStopsTheClockAndFreezesBothCars) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Event, 1));
    Run(1.0f);
    race()->PauseGame(true);
    // A short run lets the pause take hold before the clock and the position are noted.
    Run(0.1f);
    float t = race()->raceTime();
    float z = car().transform()->position().z;
    Run(1.0f);
    EXPECT_FLOAT_EQ(race()->raceTime(), t);
    EXPECT_NEAR(car().transform()->position().z, z, 1e-3f);
    EXPECT_TRUE(race()->aiPlayer->vehicleController->paused());
    race()->PauseGame(false);
    Run(0.5f);
    EXPECT_GT(race()->raceTime(), t);
    EXPECT_FALSE(race()->aiPlayer->vehicleController->paused());
}

TEST_F(GameRaceControllerTest, RoadBendsAgainPastEveryFourHundredMetres) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    ASSERT_TRUE(race()->_randomCurvedValue);
    std::vector<int> counts;
    // The count goes up once per 400 m passed: 399 is still the first bend, 401 the second, 700
    // stays on the second, and 801 reaches the third.
    for (float d : {399.0f, 401.0f, 700.0f, 801.0f}) {
        race()->SetDistance(d);
        counts.push_back(race()->pathCurvedCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(GameRaceControllerTest, ProgressIsZeroWithoutAFinishLine) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Endless, 1));
    Run(1.0f);
    // An endless road has no length to divide by, so progress has to stay at 0 even after a second
    // of driving.
    EXPECT_FLOAT_EQ(race()->levelLength(), 0.0f);
    EXPECT_FLOAT_EQ(race()->_proccessLevel, 0.0f);
}

} // namespace
