// The road and its placement in a race scene: a mission level from a small table
// fixture (lanes, rows, directions, spacing, the lesson trigger), the path mark of the
// part-by-part modes, and the treadmill keeping the road continuous under the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "race/core/EndPathTrigger.h"
#include "race/core/TutorialTrigger.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/AISpawn.h"
#include "race/world/RoadPlacement.h"
#include "race/world/RoadSpawn.h"
#include "scenes/RaceSceneTemplates.h"

#include "RaceFixture.h"

using engine::Vector3;

namespace {

// Trap lines as the table writes them: a label, then lanes 3, 2, 1, 0.
constexpr const char* kTraps = "T0,,,,1\nT1,1,,1,\nT2,1,1,1,1\n";

// One traffic car cut down to what the layout tests compare. The order is by z and then by lane,
// so cars side by side in a row get a fixed place; direction and type play no part in it.
struct Placed {
    int lane;
    bool reverse;
    float z;
    BotType type;
    bool operator<(const Placed& o) const { return z < o.z || (z == o.z && lane < o.lane); }
};

class Spawn : public racefixture::RaceTest {
protected:
    // The flag is set before any test body loads its race, so the start sequence already sees it.
    void SetUp() override {
        RaceTest::SetUp();
        withTraffic = true;
    }
    // Runs the start sequence until the traffic has been placed.
    void Placed_(ModeOption mode, int level, const std::function<void(DataManager&, GameManager&)>& tweak) {
        // A fatal failure in here leaves just this helper, so the tests wrap their call to it in
        // ASSERT_NO_FATAL_FAILURE again in order to stop too.
        ASSERT_NO_FATAL_FAILURE(LoadRace(mode, level, tweak));
        // The manager may still be null while the scene comes up, so it is tested before its
        // player is read. A set player is the sign that placement is done.
        ASSERT_TRUE(RunUntil([] { return AIManager::Instance() && AIManager::Instance()->player; }, 10.0f));
    }
    // Sorting makes the result independent of the order in which the cars are found, so tests can
    // index it and take back() as the farthest car.
    static std::vector<Placed> Cars() {
        std::vector<Placed> out;
        for (AIController* c : engine::FindObjectsOfType<AIController>())
            out.push_back({c->laneIndex, c->isReverse, c->transform()->position().z, c->botType()});
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

TEST_F(Spawn, AMissionLevelPlacesItsTrapsInTheirLanesAndRows) {
    ASSERT_NO_FATAL_FAILURE(Placed_(ModeOption::Mission, 1, [](DataManager& dm, GameManager&) {
        dm.ParseTrapData(std::string(kTraps));
        LevelData& level = dm.levelDatas[0];
        level.length = 100;
        level.trapCount = 3;
        // Each entry is a trap number, a row and a spec. T0 fills lane 0, T1 lanes 3 and 1, T2 all
        // four. With trapCount at 3 the entry at row 80 is not placed, which leaves 1 + 2 + 4 = 7
        // cars.
        level.trapDetail = {{0, 10, "0"}, {1, 40, "02000"}, {2, 60, "0"}, {2, 80, "0"}};
    }));
    std::vector<Placed> cars = Cars();
    // Two-way road: lanes 2 and 3 come toward the player. Head start 0.4 per row up to
    // 30 rows, 12 rows after.
    std::vector<Placed> want = {
        {0, false, 60.0f, BotType::Random},   // row 10 - 4
        {1, false, 280.0f, BotType::Random},  // row 40 - 12; its spec names lane 1 '0'
        {1, false, 480.0f, BotType::Random},  // row 60 - 12
        {0, false, 480.0f, BotType::Random},
        {3, true, 520.0f, BotType::B},        // row 40 + 12, spec character 1
        {2, true, 720.0f, BotType::Random},   // row 60 + 12
        {3, true, 720.0f, BotType::Random},
    };
    // The list above is written trap by trap, with lane 1 before lane 0 at z 480. Sorting it with
    // the same operator lines it up with Cars().
    std::sort(want.begin(), want.end());
    // Fatal, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(cars.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cars[i].lane, want[i].lane);
        EXPECT_EQ(cars[i].reverse, want[i].reverse);
        EXPECT_NEAR(cars[i].z, want[i].z, 1e-3f);
        EXPECT_EQ(cars[i].type, want[i].type);
    }
    EXPECT_TRUE(engine::FindObjectsOfType<TutorialTrigger>().empty()) << "no lesson on level 1";
}

TEST_F(Spawn, RepeatedCrashesSpreadTheMissionAndLevelTwoHangsTheLessonOnANearLaneCar) {
    ASSERT_NO_FATAL_FAILURE(Placed_(ModeOption::Mission, 2, [](DataManager& dm, GameManager&) {
        dm.ParseTrapData(std::string(kTraps));
        // Level data counts from 0, so level 2 is entry 1.
        LevelData& level = dm.levelDatas[1];
        level.trapCount = 1;
        level.trapDetail = {{2, 50, "0"}};
        // With no config for single levels, the crash limit comes from the default set on the next
        // line.
        dm.levelCustomConfigs.clear();
        dm.levelCustomConfigDefault.crashCount = 1;
        dm.levelResultDatas->missionResult->loseCrash = 3;  // two over: 20 % more room
    }));
    // T2 at row 50 gives (50 - 12) * 10 = 380 for lanes 0 and 1, and (50 + 12) * 10 = 620 for the
    // oncoming lanes. The extra room stretches these to 456 and 744.
    for (const Placed& c : Cars()) EXPECT_NEAR(c.z, (c.reverse ? 620.0f : 380.0f) * 1.2f, 1e-2f);
    std::vector<TutorialTrigger*> lessons = engine::FindObjectsOfType<TutorialTrigger>();
    ASSERT_EQ(lessons.size(), 2u) << "one on each near-lane car (lanes 0 and 1)";
    for (TutorialTrigger* t : lessons) {
        EXPECT_EQ(t->tutorialID, TutorialID::DestroyBot);
        ASSERT_TRUE(t->targetBot);
        // Being a child of its car, the trigger moves along with it.
        EXPECT_EQ(t->transform()->parent(), t->targetBot.get());
        EXPECT_FALSE(t->GetBotReverse());
    }
}

TEST_F(Spawn, WithoutALessonTemplateNoLessonIsHung) {
    // Placed_ would run straight through to the placed traffic. The load and the wait are split
    // here so the template name can be changed in between.
    ASSERT_NO_FATAL_FAILURE(LoadRace(ModeOption::Mission, 2, [](DataManager& dm, GameManager&) {
        dm.ParseTrapData(std::string(kTraps));
        dm.levelDatas[1].trapCount = 1;
        dm.levelDatas[1].trapDetail = {{2, 50, "0"}};
    }));
    engine::FindObjectOfType<AISpawn>()->triggerTutorialPrefab = "NoSuchTemplate";
    ASSERT_TRUE(RunUntil([] { return AIManager::Instance() && AIManager::Instance()->player; }, 10.0f));
    EXPECT_FALSE(engine::FindObjectOfType<AISpawn>()->useTutorial);
    EXPECT_TRUE(engine::FindObjectsOfType<TutorialTrigger>().empty());
    // The missing template costs just the lesson: the four cars of T2 are still placed.
    EXPECT_EQ(Cars().size(), 4u);
}

TEST_F(Spawn, ThePathMarkSitsAtTheFirstPartsLengthAndEachCrossingAddsAPart) {
    ASSERT_NO_FATAL_FAILURE(Placed_(ModeOption::Endless, 1, [](DataManager& dm, GameManager&) {
        dm.ParseTrapData(std::string(kTraps));
        LevelDataEndless part;
        part.length = 100;
        part.trapCount = 1;
        part.trapDetail = {{0, 50, "0"}};
        part.itemCount = 1;
        part.ItemDetail = {{3, 20, 2}};
        // One part in every group the scene's difficulty list names, and in the fallback 1.
        dm.levelEndlessDatas = {{0, {part}}, {1, {part}}, {2, {part}}, {3, {part}}};
    }));
    AISpawn* spawn = engine::FindObjectOfType<AISpawn>();
    EndPathTrigger* mark = spawn->triggerSpawn.get();
    ASSERT_NE(mark, nullptr);
    // A row is 10 m, so a part of 100 rows puts the mark at z 1000. Three parts are laid at the
    // start, hence row 300 as the next spawn position.
    EXPECT_FLOAT_EQ(mark->transform()->position().z, 1000.0f);
    EXPECT_EQ(spawn->currentSpawnPos, 300);
    EXPECT_EQ(Cars().size(), 3u) << "three parts of one car";
    // Called directly in place of driving over the mark. It moves the mark on by one part and lays
    // a fourth one, from row 300 to 400.
    spawn->SpawnNextPathEndLess();
    EXPECT_EQ(spawn->pathTriggerCount, 2);
    EXPECT_FLOAT_EQ(mark->transform()->position().z, 2000.0f);
    EXPECT_TRUE(mark->isActive);
    EXPECT_EQ(spawn->currentSpawnPos, 400);
    std::vector<Placed> cars = Cars();
    ASSERT_EQ(cars.size(), 4u);
    EXPECT_NEAR(cars.back().z, (350.0f - 12.0f) * 10.0f, 1e-2f) << "the fourth part's car, lane 0";
}

TEST_F(Spawn, TheTreadmillKeepsTheRoadContinuousUnderAndAheadOfTheCar) {
    ASSERT_NO_FATAL_FAILURE(Placed_(ModeOption::Mission, 1, {}));
    RoadSpawn* road = engine::FindObjectOfType<RoadSpawn>();
    ASSERT_EQ(road->pathList.size(), 5u);
    const float L = road->zRoadSize;
    EXPECT_FLOAT_EQ(road->safeDistance, 400.0f + L);
    // Sorted, because a segment that is moved ahead changes its rank among the others. The values
    // are copies, so they can be compared with those of the step before.
    auto origins = [&] {
        std::vector<float> z;
        for (auto& t : road->pathList) z.push_back(t->position().z);
        std::sort(z.begin(), z.end());
        return z;
    };
    std::vector<float> before = origins();
    // The car advances 7 m a step, starting a little behind z 0. The same 7 m appears below as the
    // slack in how late a segment may be moved.
    for (float car = -60.0f; car < 6000.0f; car += 7.0f) {
        road->MapManager(car);
        std::vector<float> z = origins();
        int moved = 0;
        // Counts origins that did not exist a step ago. The exact float comparison relies on a
        // segment that stays put keeping its very same z.
        for (size_t i = 0; i < z.size(); ++i) moved += std::count(before.begin(), before.end(), z[i]) == 0;
        ASSERT_LE(moved, 1) << "one segment per step at most";
        for (size_t i = 1; i < z.size(); ++i) ASSERT_FLOAT_EQ(z[i] - z[i - 1], L) << "no gap at car z " << car;
        // Segments are centred on their origins.
        ASSERT_LE(z.front() - 0.5f * L, car) << "road under the car at z " << car;
        // A segment falls due once its origin is more than safeDistance behind the car, and the
        // car can overshoot that by one step.
        ASSERT_LE(car - z.front(), road->safeDistance + 7.0f) << "the treadmill keeps up";
        ASSERT_GE(z.back() + 0.5f * L, car + 400.0f) << "road ahead at car z " << car;
        // An old origin that is gone marks a moved segment. Moving at 400 + L behind its centre
        // puts its far edge 400 + L / 2 behind the car, so the 400 m hold with half a segment to
        // spare.
        for (float old : before) {
            if (std::count(z.begin(), z.end(), old) == 0) {
                ASSERT_GE(car - (old + 0.5f * L), 400.0f) << "a segment moves only once far out of sight behind";
            }
        }
        before = z;
    }
}

// The race scenes used to leave the list empty, so every Endless part came from the last group.
TEST_F(Spawn, AnEndlessRunClimbsThroughEveryDifficultyGroupOfTheShippedScene) {
    // The spawner stands alone without a loaded race, since the test needs just the difficulty
    // list that the dressing fills in.
    auto* spawn = engine::GameObject::Create("Road")->AddComponent<AISpawn>();
    RaceSceneTemplates::DressSpawners(spawn, nullptr);
    constexpr int kGroups = 5;  // the shipped Endless table's groups 0..4
    std::vector<int> keys;
    for (int part = 0; part < 20; ++part)
        keys.push_back(RoadPlacement::EndlessPartKey(spawn->currentEndlessDiffList, part, kGroups));
    EXPECT_EQ(0, keys.front());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Together with the ascending order, a first key of 0 and a last key of 4, five distinct keys
    // mean that no group is skipped within 20 parts.
    EXPECT_EQ(kGroups, static_cast<int>(std::set<int>(keys.begin(), keys.end()).size()));
    EXPECT_EQ(kGroups - 1, keys.back());
}
