// The data hub's progress operations: experience and levels, currencies and their
// saves, unlocks before and after the load, event state, the rival's no-repeat speed
// draws across runs and the rival car picks.
#include <algorithm>
#include <climits>
#include <set>

#include "engine/core/Log.h"
#include "tests/foundation/HubFixture.h"

namespace {

namespace fs = std::filesystem;

// Each test brings the hub to a known state, runs one progress operation and reads the result from
// the live record, or from the save file through SavedRecord when the write itself matters. Load
// comes first, except where the state before it is the subject, and the tables and fields a test
// replaces are set after it. Restarts go through NextRun, or through StartRun and then Load when a
// value has to be in place before the record is read. The expected numbers follow from the small
// level table below and the fixture's three rival speeds.
class DataManagerProgressionTest : public hubfixture::HubTest {
protected:
    // A player-level table of ten entries whose last condition is 12.
    void UseLevelTable() {
        // Level n takes entry n - 1, so level 5 needs 5 and level 10 needs 12. The list is emptied
        // first because the load may have filled it already.
        auto& t = hub_->playerExpData.playerLevelConditions;
        t.clear();
        for (float c : {2.0f, 3.0f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 9.0f, 10.0f, 12.0f}) t.push_back({"", 0, c});
    }
};

// A claim is added to the current experience; when the sum reaches the target, that target is
// taken off and the level goes up by one. At level 2 with 2.5, a claim of 1 makes 3.5, and 3.5 - 3
// leaves 0.5 at level 3.
TEST_F(DataManagerProgressionTest, ClaimEXPGainsAtMostOneLevelAndKeepsTheSurplus) {
    Load();
    UseLevelTable();
    struct Case {
        int level;
        float exp, claim;
        int levelAfter;
        float expAfter;
    };
    const Case cases[] = {
        {2, 0.0f, 0.25f, 2, 0.2f},  // target 3; one decimal, midpoint to even
        {2, 2.5f, 1.0f, 3, 0.5f},   // target 3
        {1, 0.0f, 10.0f, 2, 8.0f},  // target 2: one level, however much is claimed
        {1, 1.9f, 0.1f, 2, 0.0f},   // exactly the target
        {13, 0.0f, 14.9f, 13, 14.9f},  // past the table: target 12 + 3 = 15
        {13, 0.0f, 15.0f, 14, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " exp " + std::to_string(c.exp) + " + " +
                     std::to_string(c.claim));
        // Level and experience are both set for each row, so no case depends on what the one
        // before it left behind.
        hub_->_gameData.playerLevel = c.level;
        hub_->_gameData.currentExp = c.exp;
        hub_->ClaimEXP(c.claim);
        EXPECT_EQ(hub_->_gameData.playerLevel, c.levelAfter);
        EXPECT_FLOAT_EQ(hub_->_gameData.currentExp, c.expAfter);
    }

    // The surplus is spent by the next claims, one level each.
    hub_->_gameData.playerLevel = 1;
    hub_->_gameData.currentExp = 0;
    hub_->ClaimEXP(10);  // 10 - 2 = 8 left at level 2
    hub_->ClaimEXP(0);   // 8 - 3 = 5 left at level 3
    EXPECT_EQ(hub_->_gameData.playerLevel, 3);
    EXPECT_FLOAT_EQ(hub_->_gameData.currentExp, 5.0f);

    // NaN compares false with every number, so once stored it could never reach a target again.
    // The claim must leave both the experience and the level as they were.
    const int level = hub_->_gameData.playerLevel;
    hub_->ClaimEXP(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(hub_->_gameData.currentExp, 5.0f) << "a non-number claim is refused";
    EXPECT_EQ(hub_->_gameData.playerLevel, level);
}

// Past the table the target is the last entry plus the number of levels beyond it: level 11 gives
// 12 + (11 - 10) = 13. Levels below 1 take the first entry, so a bad level neither reads in front
// of the list nor gets a target of 0.
TEST_F(DataManagerProgressionTest, TargetExpAlongAndPastTheTable) {
    Load();
    UseLevelTable();
    for (auto [level, target] : std::initializer_list<std::pair<int, float>>{
             {1, 2}, {10, 12}, {11, 13}, {13, 15}, {0, 2}, {-4, 2}}) {
        hub_->_gameData.playerLevel = level;
        EXPECT_EQ(hub_->targetExp(), target) << "level " << level;
    }
    hub_->playerExpData.playerLevelConditions.clear();
    hub_->_gameData.playerLevel = 4;
    EXPECT_EQ(hub_->targetExp(), 4.0f) << "without a table each level needs its number";
    hub_->_gameData.currentExp = 0;
    // The target is 4 here, so 1 point must not be enough. A target of 0 for the empty table would
    // turn any claim into a level.
    hub_->ClaimEXP(1);
    EXPECT_EQ(hub_->_gameData.playerLevel, 4) << "no level for nothing";
}

TEST_F(DataManagerProgressionTest, NextLevelsAdvanceTheirModeWithTheirExperience) {
    Load();
    UseLevelTable();
    GameData& g = hub_->_gameData;
    // The three steps together give 4.5, which stays under the target of 5. No level is gained, so
    // the experience still shows the plain sum.
    g.playerLevel = 5;  // target 5
    g.currentExp = 0;
    hub_->NextLevelMission();
    hub_->NextLevelChallenge();
    hub_->NextLevelDual(2.0f);
    EXPECT_EQ(g.currentLevel, 2);
    EXPECT_EQ(g.currentLevelChallenge, 2);
    EXPECT_EQ(g.currentLevelDual, 2);
    EXPECT_FLOAT_EQ(g.currentExp, 4.5f);

    const int events = hub_->totalLevelEvent();
    ASSERT_GT(events, 1);
    // Finishing the last event level stores a number one past the ladder, the value
    // CheckEventPlayEnd reads as the end of the event. The separate index must not follow it,
    // because it has to name a level that exists.
    g.currentLevelEvent = events;
    hub_->NextLevelEvent();
    EXPECT_EQ(g.currentLevelEvent, events + 1);
    EXPECT_EQ(hub_->_currentLevelEventIndex, events) << "the index stays on the last event level";
    EXPECT_FLOAT_EQ(g.currentExp, 4.5f) << "event levels give no experience";

    // Adding 1 to INT_MAX is undefined for a signed int, so the level has to stay at the top.
    g.currentLevel = INT_MAX;
    hub_->NextLevelMission();
    EXPECT_EQ(g.currentLevel, INT_MAX);
}

TEST_F(DataManagerProgressionTest, GoldSavesEveryChangeDiamondsOnlyWhenAsked) {
    Load();
    // With the file removed, its mere existence later tells whether an operation has written.
    fs::remove(SaveFile());
    hub_->OnGoldChange(0);
    hub_->OnDiamondChange(5, false);
    EXPECT_EQ(hub_->_gameData.diamondCollected, 5);
    EXPECT_FALSE(fs::exists(SaveFile())) << "neither a zero gold change nor an unsaved diamond change writes";

    hub_->OnGoldChange(-40);
    EXPECT_EQ(SavedRecord().goldCollected, -40) << "no floor at 0; spending callers check first";
    hub_->OnDiamondChange(7, true);
    EXPECT_EQ(SavedRecord().diamondCollected, 12);

    // Currency sums stop at the limits of int and do not wrap: INT_MAX - 10 + 100 ends at INT_MAX,
    // and INT_MIN + 1 - 5 ends at INT_MIN.
    hub_->_gameData.goldCollected = INT_MAX - 10;
    hub_->OnGoldChange(100);
    EXPECT_EQ(hub_->_gameData.goldCollected, INT_MAX);
    hub_->_gameData.diamondCollected = INT_MIN + 1;
    hub_->OnDiamondChange(-5, false);
    EXPECT_EQ(hub_->_gameData.diamondCollected, INT_MIN);

    // Gold starts from 0 so that the saved amount is the bonus alone. The fraction is cut off and
    // not rounded, which is why 5000.9 gives 5000.
    hub_->_gameData.goldCollected = 0;
    hub_->_gameConfig.BonusRate = 5000.9f;
    hub_->OnRateApp();
    EXPECT_EQ(SavedRecord().goldCollected, 5000);
}

TEST_F(DataManagerProgressionTest, UnlocksWaitForTheLoadAndThePlayerLevel) {
    // Level 50 is set to show that the refusal comes from the missing load and not from a low
    // level.
    hub_->_gameData.playerLevel = 50;
    EXPECT_FALSE(hub_->isUnlockDual());
    EXPECT_FALSE(hub_->isUnlockEndless());
    Load();
    // The unlock level itself counts as unlocked; the Challenge checks below cover both sides of
    // the same border, the exact level and one less.
    hub_->_gameData.playerLevel = hub_->_gameConfig.levelUnlockDual;
    EXPECT_TRUE(hub_->isUnlockDual());
    EXPECT_EQ(hub_->isUnlockEndless(), hub_->_gameData.playerLevel >= hub_->_gameConfig.levelUnlockEndless);
    hub_->_gameData.playerLevel = hub_->_gameConfig.levelUnlockChallenge;
    EXPECT_TRUE(hub_->isUnlockChallenge());
    hub_->_gameData.playerLevel = hub_->_gameConfig.levelUnlockChallenge - 1;
    EXPECT_FALSE(hub_->isUnlockChallenge());
}

TEST_F(DataManagerProgressionTest, ANewEventWeekResetsTheLadderOnce) {
    Load();
    GameData& g = hub_->_gameData;
    // The record was last played in event 6 while the remote value says 7. That difference
    // triggers the reset of the level, the index and the claim flags.
    g.currentEventCount = 6;
    g.currentLevelEvent = 4;
    hub_->_currentLevelEventIndex = 4;
    hub_->eventClaimSaveDatas[0] = hub_->eventClaimSaveDatas[1] = true;
    hub_->_currentEventRemote = 7;
    hub_->CheckNewEvent();
    EXPECT_EQ(g.currentEventCount, 7);
    EXPECT_EQ(g.currentLevelEvent, 1);
    EXPECT_EQ(hub_->_currentLevelEventIndex, 1);
    EXPECT_TRUE(std::none_of(hub_->eventClaimSaveDatas.begin(), hub_->eventClaimSaveDatas.end(), [](bool b) { return b; }));

    // The first check stored 7 in the record, so the second finds equal numbers and must keep the
    // progress made since.
    g.currentLevelEvent = 3;
    hub_->CheckNewEvent();
    EXPECT_EQ(g.currentLevelEvent, 3) << "the same week changes nothing";

    hub_->currentEventStatus = EventStatus::Happenning;
    g.currentLevelEvent = hub_->totalLevelEvent();
    hub_->CheckEventPlayEnd();
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Happenning);
    EXPECT_TRUE(hub_->canShowEventTip());
    // Standing on the last level is still play in progress; only the number one past it ends the
    // event.
    g.currentLevelEvent = hub_->totalLevelEvent() + 1;
    hub_->CheckEventPlayEnd();
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Ended);
}

TEST_F(DataManagerProgressionTest, RemoteConfigurationBeforeTheLoadRunsTheEventCheck) {
    Load();
    GameData g = SavedRecord();
    g.currentEventCount = 2;
    g.currentLevelEvent = 3;
    WriteSave(g);
    // The two remote fields have to be set between building the hub and loading it, so StartRun
    // and Load are called separately. The load then finds 3 against the saved 2 and resets the
    // ladder.
    StartRun();
    hub_->firebaseRemoteLoaded = true;
    hub_->_currentEventRemote = 3;
    Load();
    EXPECT_EQ(hub_->_gameData.currentEventCount, 3);
    EXPECT_EQ(hub_->_gameData.currentLevelEvent, 1);
}

TEST_F(DataManagerProgressionTest, EventLockAtLoadFollowsTheLastLostEvent) {
    Load();
    GameData g = SavedRecord();
    // A time still ahead locks the event and one already past opens it. The margins are whole
    // minutes, so a slow test run cannot cross the border.
    g.lastLoseEvent = engine::DateTime::Now().AddMinutes(3);
    WriteSave(g);
    NextRun();
    EXPECT_FALSE(hub_->canPlayEvent);
    g.lastLoseEvent = engine::DateTime::Now().AddMinutes(-1);
    WriteSave(g);
    NextRun();
    EXPECT_TRUE(hub_->canPlayEvent);
}

TEST_F(DataManagerProgressionTest, RivalSpeedDrawsNeverRepeatWithinACycleAndGoOnAcrossRuns) {
    Load();
    for (int cycle = 0; cycle < 2; ++cycle) {
        // The order of draws is random, so a sorted multiset compares the content only. A repeated
        // speed would push out one of the three and fail the comparison.
        std::multiset<float> drawn;
        for (int i = 0; i < 3; ++i) drawn.insert(hub_->GetAISpeedRandomValue());
        EXPECT_EQ(drawn, (std::multiset<float>{5, 10, 15})) << "cycle " << cycle;
    }
    // The flags stay set when a cycle is complete; the next draw clears them and then marks its
    // own entry, which makes the count go from 3 to 1.
    EXPECT_EQ(std::count(hub_->aiSpeedExtraSaveList.begin(), hub_->aiSpeedExtraSaveList.end(), true), 3);
    hub_->GetAISpeedRandomValue();
    EXPECT_EQ(std::count(hub_->aiSpeedExtraSaveList.begin(), hub_->aiSpeedExtraSaveList.end(), true), 1)
        << "a full cycle starts a new one";

    // Two draws of an Event cycle, a save and a restart: the third draw is the one left.
    const float first = hub_->GetAISpeedEventRandomValue();
    const float second = hub_->GetAISpeedEventRandomValue();
    EXPECT_NE(first, second);
    hub_->Save();
    NextRun();
    const float third = hub_->GetAISpeedEventRandomValue();
    EXPECT_EQ(std::multiset<float>({first, second, third}), (std::multiset<float>{5, 10, 15}));

    hub_->ResetAiSpeedEventExtraList();
    EXPECT_EQ(std::count(hub_->aiSpeedEventExtraSaveList.begin(), hub_->aiSpeedEventExtraSaveList.end(), true), 0);

    // With no speeds there are no flags to choose from, and the draw has to return without picking
    // from an empty list.
    speeds.clear();
    NextRun();
    EXPECT_TRUE(hub_->aiSpeedExtraSaveList.empty());
    EXPECT_EQ(hub_->GetAISpeedRandomValue(), 0.0f) << "no entries: no bonus";
}

TEST_F(DataManagerProgressionTest, RivalCarPicksAndTheirFallbacks) {
    Load();
    auto& cars = hub_->carDatas.listCars;
    ASSERT_GE(cars.size(), 3u);
    // Clearing the shipped templates first leaves car 1 as the only candidate, so a random pick
    // has one possible result.
    for (auto& car : cars) car.carAI.clear();
    cars[1].carAI = "rival";
    hub_->PickNewCarAiModel();
    EXPECT_EQ(hub_->currentAiCar, &cars[1]);
    cars[1].carAI.clear();
    hub_->PickNewCarAiModel();
    EXPECT_EQ(hub_->currentAiCar, &cars.back()) << "no rival template: the last car";

    // No car may be of the Events kind for the first pick, so that the fallback is what gets
    // tested. The comparisons are by address: the hub points into its own car list and does not
    // hold a copy.
    for (auto& car : cars) car.unlockType = UnlockType::Gold;
    hub_->SetCurrentCarEvent(&cars[0]);
    hub_->PickNewCarAiModelForEvent();
    EXPECT_EQ(hub_->currentAICarEvent, &cars[0]) << "no event car: the player's event car";
    cars[2].unlockType = UnlockType::Events;
    hub_->PickNewCarAiModelForEvent();
    EXPECT_EQ(hub_->currentAICarEvent, &cars[2]);
    hub_->SetCurrentCarEvent(nullptr);
    EXPECT_EQ(hub_->currentCarEvent(), &cars.back());
}

TEST_F(DataManagerProgressionTest, UpgradeOfferNeedsGoldAndRoomToUpgrade) {
    Load();
    CarModel* car = hub_->CurrentCar();
    ASSERT_NE(car, nullptr);
    ASSERT_FALSE(car->isUpgradeMax());
    // Gold equal to the price is enough, and one less is not.
    hub_->_gameData.goldCollected = car->itemPricesList.upgradePrice;
    EXPECT_TRUE(hub_->canUpgrade());
    hub_->_gameData.goldCollected = car->itemPricesList.upgradePrice - 1;
    EXPECT_FALSE(hub_->canUpgrade());
    hub_->_gameData.goldCollected = INT_MAX;
    // Gold is at its maximum here, so only the finished upgrade lines can be the reason for the
    // refusal.
    for (auto& line : car->upgrade) line.level = line.maxLevel;
    EXPECT_FALSE(hub_->canUpgrade());
}

} // namespace
