/*
 * Drives scene swaps through a real engine with four small registered scenes and checks the answer
 * each swap reports. The fixture loads a base scene, adds the helper and a host that runs the swap
 * sequences, and the tests then step frames until the callback has stored a result. Scene counts,
 * the log and game time show in what order and how fast things happened.
 */
#include "foundation/app/SceneHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <optional>

using namespace engine;

namespace {

// Has no behaviour of its own; it only gives StartSequence a component to run on.
struct Host : Component {};

class SceneHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::AddToBuildList("main", [](Scene) { GameObject::Create("main-root"); });
        SceneManager::AddToBuildList("gara", [](Scene) { GameObject::Create("gara-root"); });
        SceneManager::AddToBuildList("city_day", [](Scene) { GameObject::Create("city-root"); });
        // This scene holds back its loaded report, so a swap to it can end only by time-out.
        SceneManager::AddToBuildList("stuck", [](Scene s) { SceneManager::HoldLoadedReport(s); });
        auto op = SceneManager::LoadSceneAsync("main");
        engine.RunFrames(4);
        GameObject::Create("helper")->AddComponent<SceneHelper>();
        host = GameObject::Create("host")->AddComponent<Host>();
        // The host must outlive scene changes, or the sequence it runs would end with it.
        DontDestroyOnLoad(host->gameObject());
    }
    // Steps at 60 frames a second until the callback answers, at most 360 frames for the default 6
    // s. Without an answer the result stays empty, which equals neither true nor false, so both
    // kinds of check fail.
    std::optional<bool> Swap(const std::string& name, float seconds = 6) {
        std::optional<bool> result;
        host->StartSequence(SceneHelper::DOLoadScene(name, [&result](bool ok) { result = ok; }));
        for (int i = 0; i < static_cast<int>(seconds * 60) && !result; ++i) engine.RunFrame(1.0f / 60);
        return result;
    }
    Engine engine;
    Host* host = nullptr;
};

TEST_F(SceneHelperTest, SwapReportsTrueOnlyAfterActivationAndUnloadsTheOldSceneFirst) {
    LogCapture log;
    EXPECT_EQ(Swap("gara"), true);
    // The two scenes are the base scene at index 0 and the swapped-in one at index 1.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "gara");
    EXPECT_EQ(Swap("city_day"), true);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "city_day");
    EXPECT_EQ(GameObject::Find("gara-root"), nullptr);
    // The unload of the old scene is logged before the load of the new one.
    auto lines = log.Lines();
    // Positions are stored plus one, so 0 means the line was not found; without the check on
    // unloaded below, a missing unload would pass as an early one.
    size_t unloaded = 0, loaded = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find("OnSceneUnloaded: gara") != std::string::npos) unloaded = i + 1;
        if (lines[i].text.find("OnSceneLoaded: city_day") != std::string::npos) loaded = i + 1;
    }
    EXPECT_GT(unloaded, 0u);
    EXPECT_GT(loaded, unloaded);
}

TEST_F(SceneHelperTest, SwapToAnUnknownSceneReportsFalse) {
    EXPECT_EQ(Swap("nowhere"), false);
}

TEST_F(SceneHelperTest, SwapWhoseUnloadCannotStartReportsFalse) {
    ASSERT_EQ(Swap("gara"), true);
    // Someone else is already unloading the content scene when the swap asks (held
    // behind a load waiting for activation).
    auto held = SceneManager::LoadSceneAsync("city_day", LoadSceneMode::Additive);
    held->allowSceneActivation = false;
    auto other = SceneManager::UnloadSceneAsync(1);
    ASSERT_TRUE(other);
    std::optional<bool> result;
    host->StartSequence(SceneHelper::DOLoadScene("city_day", [&result](bool ok) { result = ok; }));
    engine.RunFrames(30);
    EXPECT_EQ(result, false);
}

TEST_F(SceneHelperTest, SceneThatNeverReportsLoadedFailsAfterThreeSeconds) {
    float started = Time::time();
    // The 10 s limit is well past the helper's own time-out, so false is its answer and not the
    // end of the wait.
    EXPECT_EQ(Swap("stuck", 10), false);
    // 0.25 s + load frames + 0.25 s + the 3 s time-out.
    EXPECT_GE(Time::time() - started, 3.5f);
    EXPECT_LT(Time::time() - started, 4.0f);
}

TEST_F(SceneHelperTest, LaterHelpersDestroyThemselves) {
    SceneHelper* first = SceneHelper::instance();
    GameObject::Create("again")->AddComponent<SceneHelper>();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(SceneHelper::instance(), first);
    EXPECT_EQ(GameObject::Find("again"), nullptr);
}

} // namespace
