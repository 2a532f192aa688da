// The placement arithmetic on small table fixtures: which lanes, rows, kinds and
// directions a trap entry gives, where each car and pickup stands, and the refusals of
// table values that cannot be read.
#include <gtest/gtest.h>

#include <climits>

#include <map>

#include "race/world/RoadPlacement.h"

using RoadPlacement::TrapCar;

namespace {

// Trap lines as lane flags (lane 0 first), as the trap grid answers them.
std::array<int, 4> Grid(int line) {
    static const std::map<int, std::array<int, 4>> lines = {
        {0, {1, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {1, 1, 1, 1}}, {3, {0, 0, 1, 1}}};
    auto it = lines.find(line);
    return it == lines.end() ? std::array<int, 4>{} : it->second;
}

RoadPlacement::Road TwoWay() {
    RoadPlacement::Road road;
    road.oneWay = false;
    return road;
}

} // namespace

TEST(RoadPlacement, TrapEntriesFillTheirGridLanesWithTheKindsTheirSpecNames) {
    std::vector<TrapDetail> traps = {
        {2, 10, "01234"},  // characters 4..1 name lanes 0..3
        {3, 20, "0"},      // random kinds
        {0, 30, "0x000"},  // 'x' is no kind: random
        {1, 40, "00030"},  // only lane 1: character 3
        {0, 99, "0"},      // past the trap count
    };
    std::vector<TrapCar> cars = RoadPlacement::TrapCars(traps, 4, 100, Grid, 4);
    std::vector<TrapCar> want = {
        {0, 110, BotType::Turn}, {1, 110, BotType::C},      {2, 110, BotType::B},      {3, 110, BotType::A},
        {2, 120, BotType::Random}, {3, 120, BotType::Random}, {0, 130, BotType::Random}, {1, 140, BotType::C},
    };
    EXPECT_EQ(cars, want);
}

TEST(RoadPlacement, UnreadableTrapValuesSkipOnlyTheirCars) {
    std::vector<TrapDetail> traps = {
        {2, 10, "012"},  // lanes 0 and 1 would read characters 4 and 3: missing
        {2, 20, ""},     // names no lane at all
        {7, 30, "0"},    // a line the grid does not have: no flags
        {0, 40, "0"},
    };
    std::vector<TrapCar> cars = RoadPlacement::TrapCars(traps, 10, 0, Grid, 4);
    // "012": lanes 2 and 3 read characters 2 and 1.
    std::vector<TrapCar> want = {{2, 10, BotType::B}, {3, 10, BotType::A}, {0, 40, BotType::Random}};
    EXPECT_EQ(cars, want);
    EXPECT_TRUE(RoadPlacement::TrapCars(traps, -3, 0, Grid, 4).empty()) << "a negative count places nothing";
    EXPECT_EQ(RoadPlacement::TrapCars({{2, 5, "0"}}, 1, 0, Grid, 2).size(), 2u) << "a two-lane road takes two lanes";
}

TEST(RoadPlacement, CarsStandAheadOrBehindTheirRowAndOncomingLanesFaceThePlayer) {
    struct Case {
        TrapCar car;
        bool oneWay;
        int lane;
        bool reverse;
        float z;  // m
    };
    // Rows of 10 m, head start 0.4 per row up to 30 rows, then 12 rows.
    const Case cases[] = {
        {{0, 5, BotType::A}, false, 0, false, 30.0f},       // 5 - 2 rows
        {{2, 5, BotType::A}, false, 2, true, 70.0f},        // oncoming: 5 + 2 rows
        {{3, 50, BotType::B}, false, 3, true, 620.0f},      // 50 + 12 rows
        {{1, 50, BotType::B}, false, 1, false, 380.0f},     // 50 - 12 rows
        {{3, 50, BotType::B}, true, 3, false, 380.0f},      // one-way: every lane with the player
        {{1, 5, BotType::Turn}, false, 0, false, 30.0f},    // a Turn car starts in its pair's lane
        {{2, 5, BotType::Turn}, false, 3, true, 70.0f},
        {{0, 30, BotType::A}, true, 0, false, 180.0f},      // 30 rows: still 0.4 x 30 = 12
        {{0, 31, BotType::A}, true, 0, false, 190.0f},      // past 30 rows: 12
    };
    for (const Case& c : cases) {
        RoadPlacement::Road road;
        road.oneWay = c.oneWay;
        RoadPlacement::CarPose pose = RoadPlacement::PoseFor(c.car, road);
        SCOPED_TRACE(testing::Message() << "lane " << c.car.lane << " row " << c.car.row);
        EXPECT_EQ(pose.lane, c.lane);
        EXPECT_EQ(pose.reverse, c.reverse);
        EXPECT_FLOAT_EQ(pose.position.x, -4.0f * static_cast<float>(c.lane));
        EXPECT_NEAR(pose.position.z, c.z, 1e-3f);
        EXPECT_FLOAT_EQ(pose.yaw, c.reverse ? 180.0f : 0.0f);
        EXPECT_EQ(pose.botIndex, static_cast<int>(c.car.row));
    }
    // The spacing bonus stretches every row.
    RoadPlacement::Road spaced = TwoWay();
    spaced.extraDistance = 0.2f;
    EXPECT_NEAR(RoadPlacement::PoseFor({0, 50, BotType::A}, spaced).position.z, 380.0f * 1.2f, 1e-3f);
}

TEST(RoadPlacement, RepeatedMissionCrashesSpaceTheTrafficUpToFortyPercent) {
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(3, 1), 0.2f);
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(5, 1), 0.4f);
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(40, 1), 0.4f);
    // Extreme saved counts and authored allowances do not overflow the difference.
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(INT_MAX, INT_MIN), 0.4f);
    EXPECT_FLOAT_EQ(RoadPlacement::ExtraDistance(INT_MIN, INT_MAX), 0.0f);
    EXPECT_EQ(RoadPlacement::LevelPartKey({4, 5}, INT_MIN, 3), -1);
}

TEST(RoadPlacement, GoldComesInPairsAndUnreadableTypesAreSkipped) {
    std::vector<ItemDetail> items = {{1, 10, 2}, {2, 20, 1}, {0, 30, 3}, {3, 40, 4}, {1, 50, 1}};
    std::vector<RoadPlacement::Item> placed = RoadPlacement::Items(items, 4, 100);
    std::vector<RoadPlacement::Item> want = {{0, 2, 110.5f}, {0, 2, 109.5f}, {1, 1, 120.0f}, {2, 4, 140.0f}};
    EXPECT_EQ(placed, want);
    // Gold at row 10 in lane 2: coins at 95 m and 105 m, one lane width toward -x.
    std::vector<RoadPlacement::Item> gold = RoadPlacement::Items({{1, 10, 2}}, 1, 0);
    ASSERT_EQ(gold.size(), 2u);
    engine::Vector3 a = RoadPlacement::ItemPosition(gold[0], 4.0f, 10.0f);
    engine::Vector3 b = RoadPlacement::ItemPosition(gold[1], 4.0f, 10.0f);
    EXPECT_FLOAT_EQ(a.z, 105.0f);
    EXPECT_FLOAT_EQ(b.z, 95.0f);
    EXPECT_FLOAT_EQ(a.x, -4.0f);
}

TEST(RoadPlacement, PartGroupsFallBackToDifficultyOneAndRefuseEmptyGroups) {
    std::map<int, std::vector<int>> table = {{1, {10, 11}}, {2, {20}}, {3, {}}};
    int used = -5;
    ASSERT_NE(RoadPlacement::PartGroup(table, 2, used), nullptr);
    EXPECT_EQ(used, 2);
    ASSERT_NE(RoadPlacement::PartGroup(table, 9, used), nullptr);
    EXPECT_EQ(used, 1) << "a key the table lacks reads difficulty 1";
    used = -5;
    EXPECT_EQ(RoadPlacement::PartGroup(table, 3, used), nullptr) << "an empty group places nothing";
    EXPECT_EQ(used, -5);
    std::map<int, std::vector<int>> noOne = {{2, {20}}};
    EXPECT_EQ(RoadPlacement::PartGroup(noOne, 5, used), nullptr);

    // The level's part list, read at min(part, totalPart - 1); shorter lists repeat their last.
    EXPECT_EQ(RoadPlacement::LevelPartKey({4, 5, 6}, 3, 1), 5);
    EXPECT_EQ(RoadPlacement::LevelPartKey({4, 5, 6}, 3, 9), 6);
    EXPECT_EQ(RoadPlacement::LevelPartKey({4, 5}, 5, 4), 5);
    EXPECT_EQ(RoadPlacement::LevelPartKey({}, 3, 0), -1);
    EXPECT_EQ(RoadPlacement::LevelPartKey({4}, 0, 0), -1);
    EXPECT_EQ(RoadPlacement::EndlessPartKey({2, 3}, 1, 5), 3);
    EXPECT_EQ(RoadPlacement::EndlessPartKey({2, 3}, 2, 5), 4);
}
