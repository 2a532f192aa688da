// Whole start-up flow on the virtual clock: splash -> main -> start-up -> loading bar ->
// first-run choices or the Garage state, as a player's first and later runs see it.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/platform/Platform.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/ui/UIManager.h"
#include "scenes/SceneRegistry.h"
#include "sdk/ServicesSettings.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

class BootFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("turbolane-boot-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (platform) platform->Shutdown();
        sdk::ServicesSettings::Reset();
        fs::remove_all(dir);
    }

    // Boots the game headless for `seconds` of virtual time, with the shipped services
    // settings but an ad network that starts only after the boot. The network answers in
    // real time, and the shipped 0.7 s to the first ads would fall at another step of the
    // virtual clock on every machine (a busy one lets the splash ads end the loading bar
    // early); this way the bar always runs to its end.
    void Boot(float seconds) {
        std::ifstream in(fs::path(TURBOLANE_SOURCE_DIR) / "resources/Data/services.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["ads"]["startSeconds"] = 3600;
        sdk::ServicesSettings::SetDocumentForTests(settings);
        PlatformOptions options;
        options.headless = true;
        options.dataDir = dir;
        options.resourceRoots = {fs::path(TURBOLANE_SOURCE_DIR) / "resources",
                                 fs::path(TURBOLANE_BINARY_DIR) / "resources"};
        platform = std::make_unique<Platform>(engine, options);
        SceneRegistry::RegisterBuildList();
        ASSERT_TRUE(SceneManager::LoadSceneAsync(0));
        platform->Run(-1, seconds);
    }

    fs::path dir;
    Engine engine;
    std::unique_ptr<Platform> platform;
};

TEST_F(BootFlow, FirstRunEndsOnTheLanguagePopupWithEveryStepLogged) {
    LogCapture log;
    Boot(12);
    for (const char* step : {"OnSceneLoaded: main", "DOInitSDK: data", "DOInitSDK: UI", "OnSceneLoaded: gara",
                             "DOInitSDK: done", "[UILoading] bar complete", "ShowLanguePopup"})
        EXPECT_TRUE(log.Contains(step)) << step;
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->lastStateActive, UIGameState::NONE);
    // The main scene replaced the splash: it is scene 0 and the garage is scene 1.
    EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "main");
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "gara");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "gara");
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->completeInit);
    // The rotation: the default scene first, then every other race scene once.
    auto rotation = GameManager::Instance()->_sceneRaceList;
    ASSERT_EQ(rotation.size(), 3u);
    EXPECT_EQ(rotation[0], "city");
    std::sort(rotation.begin() + 1, rotation.end());
    EXPECT_EQ(rotation[1], "coast");
    EXPECT_EQ(rotation[2], "desert");
}

TEST_F(BootFlow, ReturningPlayerWithChoicesMadeReachesTheGarage) {
    GameData saved;
    saved.chooseLang = true;
    saved.chooseAge = true;
    saved.dayLogin = 2;
    saved.lastLogin = DateTime::UtcNow();  // claimed today: the lucky wheel, not the daily reward
    Application::SetPersistentDataPath(dir);
    std::string error;
    FileDataHelper::Save<GameData>(Application::identifier(), &saved, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(error.empty()) << error;

    LogCapture log;
    Boot(12);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->lastStateActive, UIGameState::Garage);
    EXPECT_FALSE(log.Contains("ShowLanguePopup"));
    EXPECT_TRUE(log.Contains("ShowSpinPopup"));
}

} // namespace
