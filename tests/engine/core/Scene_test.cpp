/*
 * Drives scene loads and unloads frame by frame and checks the progress of the operation, the list
 * of loaded scenes and the order in which objects wake and die. The fixture registers four scenes
 * whose builders each create one Tracer, and tracers write to a global event log that is cleared
 * before each test. Operations advance only while frames run, so a test starts one, pumps frames,
 * usually through Finish, and then reads SceneManager or the log.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Global because the scene builders capture nothing and so cannot reach the fixture. It also
// outlives the fixture's engine, whose teardown may still destroy tracers.
std::vector<std::string> g_events;

struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string i = "") : id(std::move(i)) {}
    void Awake() override { g_events.push_back("awake " + id); }
    void OnDestroy() override { g_events.push_back("destroy " + id); }
};

void BuildOne(const char* id) {
    GameObject::Create(std::string(id) + "-root")->AddComponent<Tracer>(id);
}

class SceneTest : public ::testing::Test {
protected:
    // The order of registration sets the build index: LoadSceneAsync(0) loads splash. The tracer
    // of city_day logs under the shorter id "city".
    void SetUp() override {
        g_events.clear();
        SceneManager::AddToBuildList("splash", [](engine::Scene) { BuildOne("splash"); });
        SceneManager::AddToBuildList("main", [](engine::Scene) { BuildOne("main"); });
        SceneManager::AddToBuildList("gara", [](engine::Scene) { BuildOne("gara"); });
        SceneManager::AddToBuildList("city_day", [](engine::Scene) { BuildOne("city"); });
    }
    // The operation must not be null. The frame limit turns a stuck operation into a failure
    // instead of a hang, but the ASSERT leaves only this helper, so the calling test carries on.
    void Finish(const AsyncOperationPtr& op, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !op->isDone(); ++i) engine.RunFrame(1.0f / 60);
        ASSERT_TRUE(op->isDone());
    }
    Engine engine;
};

TEST_F(SceneTest, ActivationHoldsAtExactlyPointNine) {
    auto op = SceneManager::LoadSceneAsync("main");
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load cannot activate first. The empty event log below
    // shows that the scene's builder has not run while progress is held at 0.9.
    op->allowSceneActivation = false;
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(g_events.empty());
    op->allowSceneActivation = true;
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "main");
}

TEST_F(SceneTest, UnknownSceneGivesNoOperation) {
    // A refused request returns null, not an operation that fails later, so callers have to test
    // the result before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(99), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(5), nullptr);
}

TEST_F(SceneTest, SingleReplacesAdditiveAppendsAndPersistentObjectsAreNotCounted) {
    Finish(SceneManager::LoadSceneAsync(0));
    auto* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Tracer>("keeper");
    DontDestroyOnLoad(keeper);

    Finish(SceneManager::LoadSceneAsync("main", LoadSceneMode::Single));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "main");

    Finish(SceneManager::LoadSceneAsync("gara", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "gara");
    // An additive load leaves the active scene alone; it changes only through SetActiveScene.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "main");
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneAt(1)));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "gara");

    EXPECT_NE(FindObjectOfType<Tracer>(), nullptr);
    EXPECT_TRUE(keeper->isPersistent());
    // The splash scene's object went with the Single load; the keeper stayed.
    auto d = std::find(g_events.begin(), g_events.end(), "destroy splash");
    EXPECT_NE(d, g_events.end());
    EXPECT_EQ(std::find(g_events.begin(), g_events.end(), "destroy keeper"), g_events.end());
}

TEST_F(SceneTest, SwapUnloadsBeforeTheNextSceneIsBuilt) {
    Finish(SceneManager::LoadSceneAsync("main"));
    Finish(SceneManager::LoadSceneAsync("gara", LoadSceneMode::Additive));
    g_events.clear();
    // The index is a position among the loaded scenes, not in the build list: 1 is gara here,
    // although main was registered at build index 1.
    auto un = SceneManager::UnloadSceneAsync(1);
    ASSERT_TRUE(un);
    // A second unload of the same scene and an unload of the last scene are refused.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(1), nullptr);
    // Requested while the unload is still pending, so the log checks that the two are carried out
    // in order and their objects never overlap.
    auto load = SceneManager::LoadSceneAsync("city_day", LoadSceneMode::Additive);
    Finish(un);
    Finish(load);
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroy gara", "awake city"}));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "city_day");
}

TEST_F(SceneTest, LastSceneCannotBeUnloaded) {
    Finish(SceneManager::LoadSceneAsync("main"));
    EXPECT_EQ(SceneManager::UnloadSceneAsync(0), nullptr);
}

TEST_F(SceneTest, LoadedAndUnloadedEventsCarryTheScene) {
    std::vector<std::string> seen;
    SceneManager::sceneLoaded += [&](engine::Scene s, LoadSceneMode) { seen.push_back("+" + s.name()); };
    SceneManager::sceneUnloaded += [&](engine::Scene s) { seen.push_back("-" + s.name()); };
    Finish(SceneManager::LoadSceneAsync("main"));
    Finish(SceneManager::LoadSceneAsync("gara", LoadSceneMode::Additive));
    Finish(SceneManager::UnloadSceneAsync(1));
    // The first Single load replaces the untitled scene the engine starts with, and that scene's
    // unloaded event comes before main's loaded event.
    EXPECT_EQ(seen, (std::vector<std::string>{"-Untitled", "+main", "+gara", "-gara"}));
}

TEST_F(SceneTest, PersistentSequenceSurvivesASingleLoad) {
    struct Runner : Component {};
    auto* r = GameObject::Create("runner")->AddComponent<Runner>();
    // Has to come before the sequence starts the load, because the Single load destroys ordinary
    // objects and their sequences with them. The wait after the load shows that the sequence keeps
    // being resumed in the new scene.
    DontDestroyOnLoad(r->gameObject());
    bool done = false;
    r->StartSequence(Seq([&]() -> Sequence {
        auto op = SceneManager::LoadSceneAsync("main");
        co_await WaitUntil([&op] { return op->isDone(); });
        co_await Wait(0.25f);
        done = true;
    }));
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(done);
}

} // namespace
