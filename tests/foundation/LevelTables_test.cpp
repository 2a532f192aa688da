// The level tables: row layouts, where a table stops, the trap grid and the getters.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/data/GameData.h"
#include "foundation/data/LevelTables.h"
#include "foundation/data/NumberParse.h"

namespace {

// `count` Mission rows "L<n>,<length>,30,0", length = 1000 + row number.
std::string MissionRows(int count) {
    // Line breaks go between the rows and not after the last one, because a trailing break is an
    // extra empty line that ends the table with a logged error.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + ("L" + std::to_string(i) + "," + std::to_string(1000 + i) + ",30,0");
    return text;
}

TEST(LevelTables, ParsesEveryRowLayout) {
    LevelTables t;
    // Four leading cells (name, length, time, trap count) are followed by three for each trap:
    // type, pattern, position. The first trap, 3,01230,10, becomes {3, 10, "01230"}; the pattern
    // stays text, so its leading zero is kept.
    t.ParseLevelDataMission("x,500,45,2,3,01230,10,0,0,20");
    ASSERT_EQ(t.levelDatas.size(), 1u);
    const LevelData& m = t.levelDatas[0];
    // The name comes from the row's place in the table, counted from 1, and not from the "x" in
    // the file; the index counts from 0.
    EXPECT_EQ(m.name, "1");
    EXPECT_EQ(m.index, 0);
    EXPECT_EQ(m.length, 500);
    EXPECT_EQ(m.maxTime, 45);
    EXPECT_EQ(m.trapDetail, (std::vector<TrapDetail>{{3, 10, "01230"}, {0, 20, "0"}}));

    // Here the counts of traps and items stand side by side, and all traps come before the items.
    // The row's own first cell, 10, is the index.
    t.ParseSpecialLevelData("10,50,1,1,2,0,15,1,4,30");
    ASSERT_EQ(t.specialLevelDatasList.size(), 1u);
    const SpecialLevelData& s = t.specialLevelDatasList[0];
    EXPECT_EQ(s.index, 10);
    EXPECT_EQ(s.timePlay, 50);
    EXPECT_EQ(s.trapDetail, (std::vector<TrapDetail>{{2, 15, "0"}}));
    EXPECT_EQ(s.ItemDetail, (std::vector<ItemDetail>{{1, 30, 4}}));  // type, lane, position in the file

    t.ParseChallengeLevelData("c,2,90,12,3,0,1,2");
    ASSERT_EQ(t.challengeLevelDatas.size(), 1u);
    EXPECT_EQ(t.challengeLevelDatas[0].challangeType, ChallangeType::Destroy);  // goals counted from 1
    EXPECT_EQ(t.challengeLevelDatas[0].maxTime, 90);
    EXPECT_EQ(t.challengeLevelDatas[0].point, 12);
    EXPECT_EQ(t.challengeLevelDatas[0].partList, (std::vector<int>{0, 1, 2}));

    // The part count (2, then 1) comes before the speed cell, and the parts follow after it.
    t.ParseEventLevelData("e,300,2,100,1,2\ne,310,1,100,3");
    ASSERT_EQ(t.eventLevelDatas.size(), 2u);
    EXPECT_EQ(t.eventLevelDatas[1].name, "2");
    EXPECT_EQ(t.eventLevelDatas[1].length, 310);
    EXPECT_EQ(t.eventLevelDatas[1].aiscaleSpeed, 100);
    EXPECT_EQ(t.eventLevelDatas[1].partList, (std::vector<int>{3}));

    // Part 1 is listed twice and stays twice: the list keeps repeats and order.
    t.ParseDualLevelData("d,250,2,1,1");
    ASSERT_EQ(t.dualLevelDatas.size(), 1u);
    EXPECT_EQ(t.dualLevelDatas[0].partList, (std::vector<int>{1, 1}));
}

// Extreme integers used to reach sums and differences (the challenge goal minus one, part
// counts) that overflow: each cell is held to its field's bounds where the table is read.
TEST(LevelTables, CellsOutsideTheirFieldsBoundsAreRefusedAndTheDefaultKept) {
    LevelTables t;
    engine::LogCapture log;
    // Goal, point and part count are out of bounds, which gives the three logged cells; the time
    // of 90 between them is still read. A refused cell does not cost the row.
    t.ParseChallengeLevelData("c,-2147483648,90,2147483647,-2147483648,0,0,0,0,0");
    ASSERT_EQ(t.challengeLevelDatas.size(), 1u);
    const ChallengeLevelData& c = t.challengeLevelDatas[0];
    EXPECT_EQ(c.challangeType, ChallangeType::NearMiss);  // the default goal, 1
    EXPECT_EQ(c.maxTime, 90);
    EXPECT_EQ(c.point, ChallengeLevelData{}.point);
    EXPECT_EQ(c.totalPart, ChallengeLevelData{}.totalPart);
    EXPECT_EQ(3u, log.Count("[LevelTables] ChallengeLevelData line 1: cell "));

    // A time of 0 is refused as well. The trap stays in the list with its pattern, while its type
    // and its position of -5 both fall back to 0.
    t.ParseLevelDataMission("x,-2147483648,0,1,2147483647,01230,-5");
    ASSERT_EQ(t.levelDatas.size(), 1u);
    EXPECT_EQ(t.levelDatas[0].length, LevelData{}.length);
    EXPECT_EQ(t.levelDatas[0].maxTime, LevelData{}.maxTime);
    EXPECT_EQ(t.levelDatas[0].trapDetail, (std::vector<TrapDetail>{{0, 0, "01230"}}));
    EXPECT_TRUE(log.Contains("LevelData line 1: cell 4 value 2147483647 is outside 0..100000"));
}

TEST(LevelTables, GroupsEndlessAndChallengePartsByDifficultyInFileOrder) {
    LevelTables t;
    // The first cell is the difficulty. Rows 1, 0, 1 put lengths 100 and 102 in group 1 and 101 in
    // group 0, so a group keeps the order of the file.
    t.ParseLevelDataEndless("1,100,0,0\n0,101,0,0\n1,102,1,0,3,2,50");
    ASSERT_EQ(t.levelEndlessDatas.size(), 2u);
    ASSERT_EQ(t.levelEndlessDatas[1].size(), 2u);
    EXPECT_EQ(t.levelEndlessDatas[1][0].length, 100);
    EXPECT_EQ(t.levelEndlessDatas[1][1].length, 102);
    EXPECT_EQ(t.levelEndlessDatas[1][1].ItemDetail, (std::vector<ItemDetail>{{3, 50, 2}}));

    // These rows have no item count: difficulty, length and trap count, then the traps.
    t.ParseChallangePartData("2,100,0\n2,90,1,4,0,10");
    ASSERT_EQ(t.challengePartDataList[2].size(), 2u);
    EXPECT_EQ(t.challengePartDataList[2][1].trapDetail, (std::vector<TrapDetail>{{4, 10, "0"}}));
}

// One table text with the number of rows expected to survive and of error lines expected in the
// log.
struct StopCase {
    const char* name;
    std::string text;
    size_t rowsKept;
    size_t errorsLogged;
};

// A readable row with too few cells for its counts ends the table without a word; a cell that
// cannot be read as a number, or is missing from the fixed part, ends it with one error. Either
// way the good row placed after it is not read. A final line break keeps all three rows but still
// logs, because the empty last line is tried as a row.
TEST(LevelTables, MissionTableStopsKeepingTheRowsBefore) {
    const StopCase cases[] = {
        // 3 traps need 13 cells; 10 end the table silently, later rows included.
        {"short row", MissionRows(2) + "\nx,100,30,3,1,0,5,1,0,6\n" + MissionRows(1), 2, 0},
        {"bad integer", MissionRows(1) + "\nx,1.5,30,0\n" + MissionRows(1), 1, 1},
        {"bad trap position", MissionRows(1) + "\nx,100,30,1,0,0,far", 1, 1},
        {"too few cells to read", MissionRows(1) + "\nx,100", 1, 1},
        {"trailing line break", MissionRows(3) + "\n", 3, 1},
        {"blanks and signs", "x, 100 ,+30, -0 \r", 1, 0},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        LevelTables t;
        // Seven stale rows: any left over would show up in the count.
        t.levelDatas.resize(7);  // emptied before parsing
        t.ParseLevelDataMission(c.text);
        EXPECT_EQ(t.levelDatas.size(), c.rowsKept) << c.name;
        EXPECT_EQ(log.Count("[LevelTables] LevelData line"), c.errorsLogged) << c.name;
    }
}

TEST(LevelTables, TablesWithoutCountCheckStopOnAMissingCellWithAnError) {
    engine::LogCapture log;
    LevelTables t;
    // Parts start at cell 4, so three of them need cells 4 to 6, and the row ends at cell 5. The
    // half-read row is not kept, and the complete second row is not reached.
    t.ParseEventLevelData("e,300,3,100,1,2\ne,300,1,100,2");  // 3 parts declared, 2 given
    EXPECT_TRUE(t.eventLevelDatas.empty());
    EXPECT_TRUE(log.Contains("[LevelTables] EventLevelData line 1: no cell 6"));
}

TEST(LevelTables, EndlessAndPartRowsCheckTheirCounts) {
    engine::LogCapture log;
    LevelTables t;
    // Four fixed cells plus three for the trap and three for the item make ten; the row has seven.
    // The row before it is kept.
    t.ParseLevelDataEndless("0,100,0,0\n0,100,1,1,0,0,5");  // 1 trap + 1 item need 10 cells
    EXPECT_EQ(t.levelEndlessDatas[0].size(), 1u);
    // Three fixed cells plus two traps of three make nine, and only six are there.
    t.ParseChallangePartData("0,100,2,0,0,5");  // 2 traps need 9 cells
    EXPECT_TRUE(t.challengePartDataList.empty());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(LevelTables, MissingTableLeavesItEmptySilently) {
    engine::LogCapture log;
    LevelTables t;
    t.levelDatas.resize(3);
    // No text at all is different from a bad text: the old rows are cleared just the same, but
    // nothing is logged.
    t.ParseLevelDataMission(std::nullopt);
    t.ParseTrapData(std::nullopt);
    EXPECT_TRUE(t.levelDatas.empty());
    EXPECT_EQ(t.trapData.lineCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// Blanks around the number and one sign are accepted; a fraction, hex, an inner blank or a sign
// alone is not. 2147483648 is one above the largest int and is refused instead of wrapping round.
TEST(LevelTables, IntegersParseAsTheInvariantRuntimeDoes) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"42", 42},         {"  -7\t", -7},      {"+0", 0},       {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN}, {"2147483648", {}}, {"1.0", {}}, {"", {}},
                 {"--1", {}},        {"1 2", {}},         {"0x10", {}},    {"+", {}}};
    for (const auto& c : cases) {
        // The start value of 99 is none of the expected results, so a success that did not write
        // the output would be noticed.
        int out = 99;
        bool ok = NumberParse::TryParseInt32(c.text, out);
        EXPECT_EQ(ok, c.value.has_value()) << '"' << c.text << '"';
        if (c.value) {
            EXPECT_EQ(out, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(LevelTables, TrapGridStoresLaneColumnsReversed) {
    LevelTables t;
    t.ParseTrapData("A,1,,1\nB,,,,1\nC,1,1,1,1");
    EXPECT_EQ(t.trapData.width(), 5);
    EXPECT_EQ(t.trapData.lineCount(), 3);
    EXPECT_EQ(t.GetTrapByIndex(0), (std::array<int, 4>{0, 1, 0, 1}));  // columns 4, 3, 2, 1
    EXPECT_EQ(t.GetTrapByIndex(1), (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(t.GetTrapByIndex(2), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(t.trapData.Flag(0, 0), 1);  // the label column stays first
}

TEST(LevelTables, BadTrapIndexGivesNoTrafficAndLogsOncePerIndex) {
    engine::LogCapture log;
    LevelTables wide, narrow;
    wide.ParseTrapData("A,1,,1\nB,,,,1");
    narrow.ParseTrapData("A,1,1\nB,1");
    const std::array<int, 4> none{0, 0, 0, 0};
    EXPECT_EQ(wide.GetTrapByIndex(2), none);
    EXPECT_EQ(wide.GetTrapByIndex(2), none);
    EXPECT_EQ(wide.GetTrapByIndex(-1), none);
    EXPECT_EQ(narrow.GetTrapByIndex(0), none);
    // Index 2 was asked for twice and is logged once, which keeps a race that repeats the request
    // from filling the log.
    EXPECT_EQ(log.Count("[TrapGrid] trap line 2 "), 1u);
    EXPECT_EQ(log.Count("[TrapGrid] trap line -1 "), 1u);
    EXPECT_EQ(log.Count("[TrapGrid] trap line 0 "), 1u);
}

TEST(LevelTables, MissionGetterSkipsSpecialLevelsAndRepeatsFromRowEleven) {
    LevelTables t;
    t.ParseLevelDataMission(MissionRows(20));
    // Each fifth level is special and uses no mission row, so level 6 takes row 4 and level 24
    // takes row 23 - 4 = 19, the last of the twenty. Level 26 would be row 25 - 5 = 20, one past
    // the end, and goes back to row 11; level 27 follows with 12.
    const std::pair<int, int> levelToRow[] = {{1, 0}, {4, 3}, {6, 4}, {24, 19}, {26, 11}, {27, 12}, {0, 0}};
    for (auto [level, row] : levelToRow) {
        GameData g;
        g.currentLevel = level;
        EXPECT_EQ(t.currentLevel(g).index, row) << "level " << level;
    }
    GameData g;
    g.currentLevel = 0;
    t.currentLevel(g);
    EXPECT_EQ(g.currentLevel, 1);  // a stored 0 is repaired
}

TEST(LevelTables, OtherGettersRepeatFromTheFirstRow) {
    LevelTables t;
    t.ParseChallengeLevelData("c,1,60,10,0\nc,1,60,20,0\nc,1,60,30,0\nc,1,60,40,0\nc,1,60,50,0\n"
                              "c,1,60,60,0\nc,1,60,70,0\nc,1,60,80,0\nc,1,60,90,0\nc,1,60,100,0");
    t.ParseDualLevelData("d,100,0\nd,200,0\nd,300,0");
    t.ParseEventLevelData("e,100,0,0\ne,200,0,0");
    t.ParseSpecialLevelData("5,40,0,0\n10,41,0,0\n15,42,0,0");
    // Levels count from 1, so with ten rows level 25 gives (25 - 1) % 10 = 4. A level below 1
    // takes the first row.
    const std::pair<int, int> challenge[] = {{1, 0}, {10, 9}, {11, 0}, {25, 4}, {-3, 0}};
    for (auto [level, row] : challenge) {
        GameData g;
        g.currentLevelChallenge = level;
        EXPECT_EQ(t.currentChallengeLevel(g).index, row) << "challenge " << level;
    }
    const std::pair<int, int> dual[] = {{1, 100}, {3, 300}, {4, 100}, {0, 100}};
    for (auto [level, length] : dual) {
        GameData g;
        g.currentLevelDual = level;
        EXPECT_EQ(t.currentLevelDual(g).length, length) << "dual " << level;
    }
    // This getter takes the number itself by reference and repairs it: 0 is turned into 1. With
    // two rows, 4 gives (4 - 1) % 2 = 1, the row of length 200.
    int eventIndex = 0;
    EXPECT_EQ(t.currentLevelEvent(eventIndex).length, 100);
    EXPECT_EQ(eventIndex, 1);
    eventIndex = 4;
    EXPECT_EQ(t.currentLevelEvent(eventIndex).length, 200);
    // One row for each fifth level: level 20 is the fourth special level, and with three rows it
    // starts over at the first, whose index is 5.
    const std::pair<int, int> special[] = {{5, 5}, {10, 10}, {15, 15}, {20, 5}};
    for (auto [level, index] : special) {
        GameData g;
        g.currentLevel = level;
        EXPECT_EQ(t.currentLevelSpec(g).index, index) << "special at level " << level;
    }
}

// A getter on an empty table returns a record with default values, so callers get a usable length
// and time and need no check for a missing row.
TEST(LevelTables, EmptyTablesGiveNewRecords) {
    LevelTables t;
    GameData g;
    int eventIndex = 1;
    EXPECT_EQ(t.currentLevel(g).length, 1000);
    EXPECT_EQ(t.currentLevel(g).maxTime, 30);
    EXPECT_EQ(t.currentChallengeLevel(g).point, 1000);
    EXPECT_EQ(t.currentLevelSpec(g).timePlay, 100);
    EXPECT_EQ(t.currentLevelEvent(eventIndex).totalPart, 5);
    EXPECT_EQ(t.currentLevelDual(g).length, 1000);
}

// Has no behaviour of its own; it is there because a load sequence needs a component to run on.
class Loader : public engine::Component {};

TEST(LevelTables, LoaderParsesAtOnceThenWaitsAFrame) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("data");
    auto* owner = go->AddComponent<Loader>();
    LevelTables t;
    t.levelDataFile = MissionRows(4);            // an authored text wins over the resource
    t.filenameTrapData = "Data/NoSuchTable";     // missing: stays empty
    auto mission = owner->StartSequence(t.LoadLevelDataMission());
    auto traps = owner->StartSequence(t.LoadTrapData());
    // No frame has run yet, so the rows were parsed while the sequence was being started. Both
    // sequences still wait for a frame, even the one whose table is missing, so the time to finish
    // does not depend on the data.
    EXPECT_EQ(t.totalLevelMission(), 4);
    EXPECT_FALSE(mission.IsDone());
    EXPECT_FALSE(traps.IsDone());
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(mission.IsDone());
    EXPECT_TRUE(traps.IsDone());
    EXPECT_EQ(t.trapData.lineCount(), 0);
}

} // namespace

#include "foundation/data/EventDataBase.h"

namespace {

// The ladder's totals are sums of authored values: clamped instead of overflowing.
TEST(EventLadder, TotalsOfExtremeRungsSaturate) {
    EventDataBase ladder;
    for (int i = 0; i < 3; ++i) {
        EventItem rung;
        rung.eventType = EventRewardType::GOLD;
        // Two such rungs already exceed the int range, and the third checks that a total once
        // clamped stays at INT_MAX.
        rung.value = INT_MAX;
        ladder.listDatas.push_back(rung);
    }
    // The totals are computed from the list by this call, so it comes after the rungs are added.
    ladder.ForceData();
    EXPECT_EQ(INT_MAX, ladder.totalGold);
}

} // namespace
