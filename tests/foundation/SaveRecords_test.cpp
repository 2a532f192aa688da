// The save records' own rules: point repair, streaks, upgrade values, merging saved
// results, and the packing of flag lists into 32-bit masks.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/LevelResultDatas.h"
#include "foundation/data/UpgradeItem.h"
#include "foundation/data/UserPlayResult.h"

namespace {

// The getters write as well as read: a win point of 0 or -3 becomes 0.1, and a lose point of 0 or
// 2 becomes -1. The fields are therefore checked after the getter calls, since before them they
// still hold the raw values.
TEST(SaveRecords, PointsAreRepairedWhenRead) {
    struct Case {
        float winStored, winRead, loseStored, loseRead;
    } cases[] = {
        {0.0f, 0.1f, 0.0f, -1.0f},
        {-3.0f, 0.1f, 2.0f, -1.0f},
        {0.5f, 0.5f, -0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        UserPlayResult r;
        r.SetWinPoint(c.winStored);
        r.SetLosePoint(c.loseStored);
        EXPECT_FLOAT_EQ(r.winPoint(), c.winRead) << c.winStored;
        EXPECT_FLOAT_EQ(r._winPoint, c.winRead) << "the repair is stored";
        EXPECT_FLOAT_EQ(r.losePoint(), c.loseRead) << c.loseStored;
        EXPECT_FLOAT_EQ(r._losePoint, c.loseRead) << "the repair is stored";
    }
}

// Each case starts from a win streak of 5 and a losing streak of 4, so a counter that was cleared
// can be told from one left alone.
TEST(SaveRecords, APositiveStreakEndsTheOtherKind) {
    struct Case {
        bool setWin;
        int value, winAfter, loseAfter;
    } cases[] = {
        {true, 3, 3, 0},    // a win streak ends the losing one
        {true, 0, 0, 4},    // zero leaves it
        {false, 2, 0, 2},
        {false, -1, 5, -1},
    };
    for (const Case& c : cases) {
        UserPlayResult r;
        r._winStreak = 5;
        r._loseStreak = 4;
        if (c.setWin) r.SetWinStreak(c.value);
        else r.SetLoseStreak(c.value);
        EXPECT_EQ(r.winStreak(), c.winAfter) << c.setWin << " " << c.value;
        EXPECT_EQ(r.loseStreak(), c.loseAfter) << c.setWin << " " << c.value;
        // The level point is the win streak minus the losing streak; in the last case that is 5 -
        // (-1) = 6.
        EXPECT_FLOAT_EQ(r.levelPoint(), float(c.winAfter - c.loseAfter));
    }
}

// The value is base * (1 + level * step). Level 5 is first cut to the maximum of 3, giving 100 *
// 1.075 = 107.5, and the cut level is stored back; level 2 gives 105 and stays.
TEST(SaveRecords, UpgradeValueClampsAndKeepsTheLevel) {
    UpgradeItem over{"max_speed", 0, 5, 3, 100.0f};
    EXPECT_FLOAT_EQ(over.GetcurentValue(0.025f), 107.5f);
    EXPECT_EQ(over.level, 3);
    UpgradeItem within{"accel", 1, 2, 3, 100.0f};
    EXPECT_FLOAT_EQ(within.GetcurentValue(0.025f), 105.0f);
    EXPECT_EQ(within.level, 2);
}

TEST(SaveRecords, UpdateFromSaveDataTakesWhatTheSaveHolds) {
    LevelResultDatas live;
    live.totalMissionPlay = 3;
    live.endlessResult->maxDistance = 900;
    live.eventResult->totalWin = 4;

    LevelResultDatas saved;
    saved.totalMissionPlay = 11;
    saved.missionResult->loseCrash = 2;
    saved.endlessResult.reset();  // the file lacked it
    saved.dualResult->totalLose = 6;

    // A null save is accepted and leaves the live total as it was.
    live.UpdateFromSaveData(nullptr);
    EXPECT_EQ(live.totalMissionPlay, 3);

    live.UpdateFromSaveData(&saved);
    EXPECT_EQ(live.totalMissionPlay, 11);
    EXPECT_EQ(live.missionResult->loseCrash, 2);
    ASSERT_TRUE(live.endlessResult.has_value());
    EXPECT_EQ(live.endlessResult->maxDistance, 900) << "a missing result keeps the live one";
    EXPECT_EQ(live.eventResult->totalWin, 0) << "a present result replaces the live one";
    EXPECT_EQ(live.dualResult->totalLose, 6);
}

TEST(SaveRecords, FlagListsPackIntoThirtyTwoBits) {
    std::vector<bool> forty(40);
    // Every flag from 30 up is set, so flags 32 to 39 would show if they survived; they must come
    // back false.
    for (size_t i = 0; i < forty.size(); ++i) forty[i] = (i % 3 == 0) || i >= 30;
    engine::LogCapture log;
    const int mask = DataManager::SaveBoolList(forty);
    EXPECT_TRUE(log.Contains("[DataManager] 40 flags packed")) << "flags past 32 are lost, so say so";
    std::vector<bool> back = DataManager::RetrieveBoolList(mask, 40);
    ASSERT_EQ(back.size(), 40u);
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(back[i], i < 32 && forty[i]) << i;

    // Flag 0 is the lowest bit, so flags 1 and 3 give 0b1010. Thirty-two set flags fill the sign
    // bit too, which makes the int -1.
    struct Case {
        std::vector<bool> flags;
        int mask;
    } cases[] = {
        {{}, 0},
        {{true}, 1},
        {{false, true, false, true}, 0b1010},
        {std::vector<bool>(32, true), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataManager::SaveBoolList(c.flags), c.mask);
        EXPECT_EQ(DataManager::RetrieveBoolList(c.mask, int(c.flags.size())), c.flags);
    }
    // A negative count yields an empty list whatever the mask.
    EXPECT_TRUE(DataManager::RetrieveBoolList(-1, -5).empty());
    // The sign bit alone must come back as flag 31.
    EXPECT_EQ(DataManager::RetrieveBoolList(1 << 31, 32).back(), true);
}

} // namespace
