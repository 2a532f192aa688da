// The race's arithmetic: time bonus, easing entries, the lent car's floor, the car's
// physics from its stats, the rival's factor, the free-revive count, scoring by
// challenge type, result values and the car choices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/data/CarModel.h"
#include "foundation/data/GameConfig.h"
#include "race/core/RaceRules.h"

namespace {

using namespace RaceRules;
// NaN fails every comparison, while infinity passes a plain test for greater than zero, so the
// divisor test needs both beside zero and a negative number.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each time-out beyond the tolerated number adds 0.1 to a scale of 1, and the excess counts for at
// most four steps: 5 against 1 gives 1.4, and so does 10 against 1. Fewer time-outs than tolerated
// must not shrink the bonus, so 0 against 3 stays at 1.
TEST(RaceRules, MissionTimeBonusGrowsTenPercentPerTimeOutBeyondTheToleratedUpToForty) {
    struct Case {
        int timeOuts, tolerated;
        float scale;
    } cases[] = {{0, 0, 1.0f}, {1, 1, 1.0f}, {2, 1, 1.1f}, {5, 1, 1.4f}, {10, 1, 1.4f}, {3, 0, 1.3f}, {0, 3, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MissionTimeScale(c.timeOuts, c.tolerated), c.scale) << c.timeOuts << " over " << c.tolerated;
}

// Levels count from 1 and the list from 0, so level 1 reads the first entry. Level 3 lies one past
// this list, and zero or a negative level would index before its start; these get the fallback.
TEST(RaceRules, EasingEntryOnlyForLevelsInTheList) {
    std::vector<LevelCustomConfig> list{{1, 2}, {3, 4}};
    LevelCustomConfig fallback{9, 9};
    EXPECT_EQ(CustomConfigFor(list, fallback, 1), (LevelCustomConfig{1, 2}));
    EXPECT_EQ(CustomConfigFor(list, fallback, 2), (LevelCustomConfig{3, 4}));
    for (int level : {3, 0, -1, -100}) EXPECT_EQ(CustomConfigFor(list, fallback, level), fallback) << level;
}

TEST(RaceRules, LentCarGetsTheSpeedTheLevelNeedsWhenThereIsTimeToSpare) {
    // 1000 m in 52 s less 6 s of slack needs 21.74 m/s, plus 2.
    EXPECT_NEAR(LentCarTopSpeed(20.0f, 1000.0f, 52.0f, 6.0f), 1000.0f / 46.0f + 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(LentCarTopSpeed(40.0f, 1000.0f, 52.0f, 6.0f), 40.0f) << "a fast car keeps its speed";
    // At 6 s the slack uses up the whole limit and the divisor is zero; below that it is negative.
    // Both must leave the car's own speed alone.
    for (float maxTime : {6.0f, 5.0f, 0.0f, -3.0f})
        EXPECT_FLOAT_EQ(LentCarTopSpeed(20.0f, 1000.0f, maxTime, 6.0f), 20.0f) << "no time to spare: " << maxTime;
}

TEST(RaceRules, LevelLooksHardWhenTheRoadAtTopSpeedPlusSlackExceedsTheLimit) {
    EXPECT_FALSE(LevelLooksHard(1000.0f, 36.0f, 6.0f, 52.0f));  // 33.8 s
    EXPECT_TRUE(LevelLooksHard(1000.0f, 20.0f, 6.0f, 52.0f));   // 56 s
    // At zero speed the travel time has no finite value, yet the level must still count as hard.
    EXPECT_TRUE(LevelLooksHard(1000.0f, 0.0f, 6.0f, 52.0f)) << "a car that cannot move";
}

// The stats here give round results: 180 scales to 36 m/s, the idle speed is 0.4 of that, the
// drive force 2000 times it, the nitro loop 50 / 25 = 2 s and the curve shape 60 / 60 = 1.
TEST(RaceRules, CarPhysicsFromCatalogueStats) {
    CarPhysics p = PhysicsFromStats(180.0f / kSpeedDataScale, 60.0f, 50.0f, 25.0f, 60.0f);
    EXPECT_FLOAT_EQ(p.maxSpeedForward, 36.0f);
    EXPECT_FLOAT_EQ(p.defaultSpeedIdle, 14.4f);
    EXPECT_FLOAT_EQ(p.maxDriveForce, 72000.0f);
    EXPECT_FLOAT_EQ(p.nitroLoopTime, 2.0f);
    EXPECT_FLOAT_EQ(p.forceCurveShape, 1.0f);
}

TEST(RaceRules, RemoteDivisorsThatAreNotPositiveAndFiniteFallBackToTheirDefaults) {
    // Both divisors are bad at once, so each has to fall back by itself. Unchecked, infinity would
    // quietly give zero and NaN would spread into the car's physics.
    for (float bad : {0.0f, -5.0f, kNaN, kInf}) {
        CarPhysics p = PhysicsFromStats(36.0f, 120.0f, 50.0f, bad, bad);
        EXPECT_FLOAT_EQ(p.nitroLoopTime, 50.0f / kDefaultNitroBase) << bad;
        EXPECT_FLOAT_EQ(p.forceCurveShape, 120.0f / kDefaultAccelBase) << bad;
    }
}

// Base and streak are percentages: 70 with three wins at 10 each makes 1.0. Only that sum is
// clamped, so the random part may pass the upper bound: 150 is cut to 1.2, then 5 more gives 1.25.
// Four losses bring 0.3, raised to 0.5, plus 0.1.
TEST(RaceRules, RivalFactorClampsBeforeItsRandomPart) {
    EXPECT_FLOAT_EQ(RivalSpeedFactor(150.0f, 10.0f, 0, 0.5f, 1.2f, 5.0f), 1.25f);
    EXPECT_FLOAT_EQ(RivalSpeedFactor(70.0f, 10.0f, 3, 0.5f, 1.2f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(RivalSpeedFactor(70.0f, 10.0f, -4, 0.5f, 1.2f, 10.0f), 0.6f) << "a losing streak slows it";
    EXPECT_FLOAT_EQ(RivalSpeedFactor(20.0f, 10.0f, 0, 0.5f, 1.2f, 0.0f), 0.5f);
}

TEST(RaceRules, FreeRevivesCountDownAndRefillWhenEmpty) {
    int count = 2;
    std::vector<int> seen;
    // Each result feeds the next step. A count of zero refills to the full 2 on the following
    // crash instead of going negative.
    for (int crash = 0; crash < 4; ++crash) seen.push_back(count = FreeReviveCountStep(count, 2));
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 2, 1}));
}

TEST(RaceRules, ScoringFollowsTheChallengeType) {
    struct Case {
        ChallangeType type;
        bool nearMiss;
        ScoreHit want;
    } cases[] = {
        {ChallangeType::Points, true, {true, 1, 1}},   {ChallangeType::NearMiss, true, {true, 1, 1}},
        {ChallangeType::Destroy, true, {false, 0, 0}}, {ChallangeType::Points, false, {true, 5, 5}},
        {ChallangeType::Destroy, false, {true, 1, 5}}, {ChallangeType::NearMiss, false, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        // Near misses pass 1 and wrecks pass 5. With a Destroy challenge a wreck therefore counts
        // as one hit but still earns 5 points, which is why amount and points are checked apart.
        ScoreHit got = c.nearMiss ? NearMissScore(c.type, 1) : DestroyScore(c.type, 5);
        EXPECT_EQ(got.counted, c.want.counted) << static_cast<int>(c.type) << c.nearMiss;
        EXPECT_EQ(got.amount, c.want.amount) << static_cast<int>(c.type) << c.nearMiss;
        EXPECT_EQ(got.points, c.want.points) << static_cast<int>(c.type) << c.nearMiss;
    }
}

TEST(RaceRules, ResultTimesAndProgressNeverDivideByZero) {
    EXPECT_FLOAT_EQ(TimeRemainAtCompletion(60.0f, 41.5f), 18.5f);
    // Finishing on the limit or after it still leaves 1 s, so the result is never zero or
    // negative.
    EXPECT_FLOAT_EQ(TimeRemainAtCompletion(60.0f, 60.0f), 1.0f);
    EXPECT_FLOAT_EQ(TimeRemainAtCompletion(60.0f, 75.0f), 1.0f);
    // The rival's missing 200 m at 25 m/s add 8 s to the 40 s already driven.
    EXPECT_FLOAT_EQ(EstimatedRivalTime(40.0f, 1000.0f, 800.0f, 25.0f), 48.0f);
    EXPECT_FLOAT_EQ(EstimatedRivalTime(40.0f, 1000.0f, 1010.0f, 25.0f), 40.04f) << "past the line: 1 m left";
    EXPECT_FLOAT_EQ(EstimatedRivalTime(40.0f, 1000.0f, 800.0f, 0.0f), 40.0f) << "a rival that cannot move";
    EXPECT_FLOAT_EQ(SafeRatio(500.0f, 0.0f), 0.0f) << "no finish line";
    EXPECT_FLOAT_EQ(SafeRatio(500.0f, 1000.0f), 0.5f);
}

// The top speed is stored as an upgrade line found under its fixed name, in catalogue units rather
// than m/s. It is the only line these cars have.
CarModel Car(int id, float speed, bool owned, UnlockType unlock = UnlockType::Gold) {
    CarModel c;
    c.carId = id;
    c.name = "car" + std::to_string(id);
    c.isOwner = owned;
    c.unlockType = unlock;
    UpgradeItem line;
    line.name = std::string(CarModel::kMaxSpeedLine);
    line.valueBase = speed;
    line.maxLevel = 5;
    c.upgrade.push_back(line);
    return c;
}

TEST(RaceRules, LentCarIsAFasterCarThePlayerNeitherOwnsNorRents) {
    GameConfig config;
    engine::Random random(7);
    std::vector<CarModel> cars{Car(1, 180, true), Car(2, 170, false), Car(3, 200, true), Car(4, 220, false),
                               Car(5, 230, false)};
    cars[4].isRented = true;
    // The choice is random, so it is repeated to show that no draw lands on a slower, owned or
    // rented car.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ChooseLentCar(cars, &cars[0], config, random), &cars[3]) << "only car 4 is faster, free and not rented";
    // None qualifies: the last car of the catalogue.
    EXPECT_EQ(ChooseLentCar(cars, &cars[3], config, random), &cars.back());
    // With an empty catalogue there is no last car to fall back on, so the player keeps the
    // current one.
    std::vector<CarModel> none;
    CarModel current = Car(9, 100, true);
    EXPECT_EQ(ChooseLentCar(none, &current, config, random), &current);
}

TEST(RaceRules, EventFallbackCarIsAnEventsCarElseTheLast) {
    engine::Random random(3);
    std::vector<CarModel> cars{Car(1, 180, true), Car(2, 190, false, UnlockType::Events), Car(3, 200, false)};
    EXPECT_EQ(ChooseEventFallbackCar(cars, random), &cars[1]);
    // Without an Events car the choice no longer depends on chance: it is the last entry. Only an
    // empty catalogue gives null, which callers have to expect.
    cars[1].unlockType = UnlockType::Gold;
    EXPECT_EQ(ChooseEventFallbackCar(cars, random), &cars[2]);
    std::vector<CarModel> none;
    EXPECT_EQ(ChooseEventFallbackCar(none, random), nullptr);
}

} // namespace
