// The rival in whole Event and Dual races on the virtual clock: its car from the
// catalogue's rival template, its pace from the player's car, the race progress and the
// rubber band, its respawn after a wreck (also during a pause), and races that run to
// their result with the test driver.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "foundation/data/CarModel.h"
#include "drivers/RaceAutopilot.h"
#include "race/world/AIGameLevel.h"
#include "race/world/AIVehicleInput.h"
#include "screens/UIFakePlayer.h"
#include "screens/Utils.h"
#include "tests/race/RaceFixture.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleController.h"

namespace {

// The accessors follow pointers without checking them, so they may be used only once a race with a
// rival exists. Tests that wait for the race to load check aiPlayer first.
class RivalTest : public racefixture::RaceTest {
protected:
    VehiclePropManager& rival() const { return *race()->aiPlayer; }
    // The cast is unchecked and relies on the rival carrying its own kind of driver; two tests
    // confirm that with a dynamic_cast.
    AIVehicleInput& driver() const { return *static_cast<AIVehicleInput*>(rival().vehicleStandardInput.get()); }
    KRT::VehicleController& rivalCar() const { return *rival().vehicleController; }
};

TEST_F(RivalTest, DualRivalIsTheCatalogueRivalCarPacedByThePlayersCar) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Dual, 1));
    ASSERT_TRUE(race()->aiPlayer);
    const CarModel* model = data().currentAiCar;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(rival().gameObject()->name(), model->carAI);
    EXPECT_TRUE(rival().CompareTag("AIPlayer"));
    ASSERT_NE(dynamic_cast<AIVehicleInput*>(rival().vehicleStandardInput.get()), nullptr) << "the rival's own driver";
    ASSERT_TRUE(driver().fakePlayer);
    ASSERT_TRUE(driver().fakePlayer->displayName);
    EXPECT_EQ(driver().fakePlayer->displayName->text(), Utils::ToUpper(services_.game->aiFakeInfor.aiPlayerName));
    EXPECT_FALSE(services_.game->aiFakeInfor.aiPlayerName.empty());

    // Its pace is a factor of the player's car: the base 70 % (no win streak) plus a bonus
    // drawn from the bag.
    GameConfig& cfg = data()._gameConfig;
    // The catalogue speed is divided by 5 to get m/s, the unit of maxSpeedBase, so that the factor
    // is a pure ratio.
    const float playerTop = race()->currentCarModel->maxSpeed(cfg) / 5.0f;
    const float factor = driver().maxSpeedBase / playerTop;
    const auto& bag = AIGameLevel::instance->aiDiffRandomList;
    // Bonuses are percentages: one of 5 would make the factor 0.75. Which one was drawn is random,
    // so any value in the bag will do.
    EXPECT_TRUE(std::any_of(bag.begin(), bag.end(), [&](float b) { return std::fabs(0.7f + b / 100.0f - factor) < 1e-4f; }))
        << factor;
    EXPECT_EQ(std::count(data().aiSpeedExtraSaveList.begin(), data().aiSpeedExtraSaveList.end(), true), 1)
        << "one bonus drawn from the Dual bag";
    // The force follows the base speed, not the momentary top speed that the curve and the rubber
    // band keep changing.
    EXPECT_FLOAT_EQ(rivalCar().maxDriveForce, 2000.0f * driver().maxSpeedBase);
    EXPECT_GE(race()->curvedIndex, 0);
    EXPECT_LE(race()->curvedIndex, 2);
    EXPECT_NEAR(driver().tempX1, 4.0f, 1e-4f) << "a quarter of the 16 m road";
    EXPECT_NEAR(driver().temX3, 7.0f, 1e-4f);
}

TEST_F(RivalTest, DualRivalsDrawEveryBonusOfTheBagOncePerCycle) {
    ASSERT_NO_FATAL_FAILURE(LoadRace(ModeOption::Dual, 1));
    // An empty scene to load in between, which takes the old race away. It is registered only if
    // the build list lacks it.
    if (engine::SceneManager::BuildIndexOf("between_races") < 0)
        engine::SceneManager::AddToBuildList("between_races", [](engine::Scene) {});
    // A copy, so the comparison at the end does not depend on the level object after the scene
    // swaps.
    const std::vector<float> bag = AIGameLevel::instance->aiDiffRandomList;
    ASSERT_GE(bag.size(), 3u);
    // A multiset keeps equal bonuses apart, so a bag holding the same value twice must also give
    // it twice.
    std::multiset<float> drawn;
    // The first pass reads the race loaded above, and each pass ends by loading the next one. The
    // drawn marks have to outlive the race scene, or a bonus could come up again before the bag is
    // through.
    for (size_t race_n = 0; race_n < bag.size(); ++race_n) {
        ASSERT_TRUE(RunUntil([&] { return race() && race()->aiPlayer; }, 6.0f));
        const float playerTop = race()->currentCarModel->maxSpeed(data()._gameConfig) / 5.0f;
        // The factor is the base 70 % plus the bonus in percent.
        drawn.insert(std::round((driver().maxSpeedBase / playerTop - 0.7f) * 1000.0f) / 10.0f);
        // The next race in the same run: the race scene goes, then a new one comes, as
        // the race flow swaps them.
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync("between_races", engine::LoadSceneMode::Single));
        // Waiting until the old race is gone matters: otherwise the next wait could succeed at
        // once on that race and read its bonus a second time.
        ASSERT_TRUE(RunUntil([&] { return !race(); }, 3.0f));
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync("city_day", engine::LoadSceneMode::Single));
        ASSERT_TRUE(RunUntil([&] { return race() != nullptr; }, 3.0f));
    }
    EXPECT_EQ(drawn, std::multiset<float>(bag.begin(), bag.end())) << "no bonus twice before the bag is through";
}

TEST_F(RivalTest, TopSpeedFollowsTheProgressCurveAndTheRubberBand) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Dual, 1));
    Run(4.0f);
    const float progress = race()->_proccessLevel;
    ASSERT_GT(progress, 0.0f);
    const float curve = AIGameLevel::GetScaleValueRealTime(progress, static_cast<float>(race()->curvedIndex));
    EXPECT_GE(curve, AIGameLevel::instance->minCurveValue);
    EXPECT_LE(curve, AIGameLevel::instance->maxCurveValue);
    // The band depends on both cars' positions, read here after the last frame; the tolerance
    // leaves room for a small difference from the value the driver stored.
    const float band = AIVehicleInput::RubberBand(rival().transform()->position().z, car().transform()->position().z);
    EXPECT_NEAR(driver().scaleSpeed, band, 0.02f);
    // The three factors multiply: the rubber band, the base speed drawn for this race and the
    // progress curve.
    EXPECT_NEAR(rivalCar().maxSpeedForward, driver().scaleSpeed * driver().maxSpeedBase * curve, 0.05f);
    EXPECT_GT(rival().transform()->position().z, 20.0f) << "the rival drives down the road";
}

TEST_F(RivalTest, ProgressScaleIsClampedToItsBoundsAndOneWithoutTuning) {
    ASSERT_NO_FATAL_FAILURE(LoadServices());
    AIGameLevel& level = *AIGameLevel::instance;
    // The line runs from 0.5 to 1.5, beyond both bounds. Progress 0 would give 0.5 and is raised
    // to 0.85, progress 1 would give 1.5 and is cut to 1.15, and the middle passes unchanged.
    level.realTimeCurve = engine::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.5f);
    level.minCurveValue = 0.85f;
    level.maxCurveValue = 1.15f;
    EXPECT_FLOAT_EQ(AIGameLevel::GetScaleValueRealTime(0.0f, 0), 0.85f);
    EXPECT_FLOAT_EQ(AIGameLevel::GetScaleValueRealTime(0.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(AIGameLevel::GetScaleValueRealTime(1.0f, 0), 1.15f);
    level.realTimeCurve2 = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.1f);
    EXPECT_FLOAT_EQ(AIGameLevel::GetScaleValueRealTime(0.3f, 7), 1.1f) << "any other index: the third curve";
    // This destroys the object behind the reference, so level must not be used from here on. The
    // static functions have to manage without an instance and answer with fixed defaults.
    engine::DestroyImmediate(level.gameObject());
    EXPECT_FLOAT_EQ(AIGameLevel::GetScaleValueRealTime(0.3f, 0), 1.0f);
    EXPECT_FLOAT_EQ(AIGameLevel::GetDualAiSpeedBase(), 70.0f);
    EXPECT_FLOAT_EQ(AIGameLevel::GetDualAiWinstreakAdd(), 10.0f);
}

// The checks stand on either side of two moments after the wreck: release at 1 s, seen at 0.95 and
// 1.05 s, and the end of immortality at 1.75 s, seen at 1.70 and 1.85 s. Changing one run shifts
// all the later checks.
TEST_F(RivalTest, WreckedRivalStandsOneSecondThenFlickersAndDrivesOnFromRest) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Dual, 1));
    Run(2.0f);
    ASSERT_GT(rival().m_rigidbody->velocity().z, 5.0f);
    rival().OnDead();  // as traffic does when it wrecks the rival
    EXPECT_TRUE(driver().isDead);
    EXPECT_TRUE(rivalCar().isImmortal);
    EXPECT_TRUE(rivalCar().paused());
    const float z = rival().transform()->position().z;
    Run(0.95f);
    EXPECT_TRUE(rivalCar().paused()) << "frozen for 1 s";
    EXPECT_NEAR(rival().transform()->position().z, z, 1e-3f);
    Run(0.1f);
    EXPECT_FALSE(rivalCar().paused());
    EXPECT_FALSE(driver().isDead);
    // It drove at more than 5 m/s before the wreck, so a low speed just after release shows that
    // the old velocity was not restored.
    EXPECT_LT(std::fabs(rival().m_rigidbody->velocity().z), 2.0f) << "released from rest";
    EXPECT_TRUE(rivalCar().isImmortal) << "still flickering";
    Run(0.65f);
    EXPECT_TRUE(rivalCar().isImmortal);
    Run(0.15f);
    EXPECT_FALSE(rivalCar().isImmortal) << "mortal 1.75 s after the wreck";
    EXPECT_TRUE(race()->_isRacing) << "a wrecked rival does not stop the race";
}

TEST_F(RivalTest, RivalWreckedDuringAPauseStaysFrozenUntilTheRaceResumes) {
    // The wreck and the pause both freeze the car, so both orders are tried: neither may release
    // it while the other still holds.
    for (bool pauseFirst : {true, false}) {
        SCOPED_TRACE(pauseFirst ? "paused, then wrecked" : "wrecked, then paused");
        Restart();
        ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Event, 1));
        Run(1.5f);
        if (pauseFirst) race()->PauseGame(true);
        rival().OnDead();
        if (!pauseFirst) race()->PauseGame(true);
        // Longer than the 1 s freeze. The wreck runs out even during the pause and clears isDead,
        // but the car has to stay frozen.
        Run(2.0f);
        EXPECT_FALSE(driver().isDead);
        EXPECT_TRUE(rivalCar().paused()) << "the race's resume releases it";
        race()->PauseGame(false);
        Run(0.1f);
        EXPECT_FALSE(rivalCar().paused());
    }
}

TEST_F(RivalTest, MissingRivalCarFallsBackToACarWithARivalTemplate) {
    // The capture starts before anything is loaded so that it also holds the message logged while
    // the race is set up.
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(LoadServices());
    std::string scene = RaceSceneLauncher::PrepareRace(services_, {ModeOption::Dual, 1});
    // Cleared after PrepareRace so that its choice cannot put a car back. LoadRace would not do
    // here, as its tweak runs before that call.
    services_.data->currentAiCar = nullptr;  // as a race flow that picked no rival car leaves it
    RegisterRaceScenes();
    ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single));
    ASSERT_TRUE(RunUntil([&] { return race() && race()->_isRacing; }, 15.0f));
    ASSERT_TRUE(race()->aiPlayer);
    EXPECT_NE(dynamic_cast<AIVehicleInput*>(rival().vehicleStandardInput.get()), nullptr);
    EXPECT_GE(log.Count("no rival car"), 1u);
}

TEST_F(RivalTest, EventAndDualRacesRunToTheirResultWithTheTestDriver) {
    for (ModeOption mode : {ModeOption::Event, ModeOption::Dual}) {
        SCOPED_TRACE(ToString(mode));
        Restart();
        // Must be set before LoadRace, which empties the traffic lists when it is false. Restart
        // does not reset it.
        withTraffic = true;
        engine::GameObject* pilotObject = nullptr;
        ASSERT_NO_FATAL_FAILURE(LoadRace(mode, 1, [&](DataManager&, GameManager&) {
            pilotObject = engine::GameObject::Create("Pilot");
            // Loading the race scene in Single mode would otherwise remove the pilot, which is
            // created before that load.
            engine::DontDestroyOnLoad(pilotObject);
        }));
        // Added only once the race exists, but before it goes live, so the pilot drives from the
        // start.
        auto* pilot = pilotObject->AddComponent<RaceAutopilot>();
        ASSERT_TRUE(RunUntil([&] { return pilot->raceOver(); }, 240.0f)) << "no result";
        const RaceOutcome& o = pilot->finalOutcome();
        EXPECT_EQ(o.handler, mode == ModeOption::Event ? "OnCompleteEvent" : "OnCompleteDual");
        EXPECT_EQ(o.kind, RaceOutcome::Kind::Completed);
        // Crashes are allowed on the way, since traffic is on, but each Lost outcome must carry a
        // free revive.
        EXPECT_TRUE(std::none_of(outcomes.begin(), outcomes.end(),
                                 [](const RaceOutcome& x) { return x.kind == RaceOutcome::Kind::Lost && !x.reviveFree; }))
            << "crashes in these modes are always revived";
        EXPECT_GT(rival().transform()->position().z, 100.0f) << "the rival raced too";
    }
}

} // namespace
