/*
 * Checks how a graphics level is chosen, applied, stored and brought back. The fixture plays whole
 * runs of the game: preferences go to a folder of the test's own, and StartRun drops everything
 * held in memory and reads them back, so only what was really saved reaches the next manager. The
 * current level and the render settings are static, so they are reset around each run and each
 * test. The tests without the fixture check pure rules, the memory table and the canvas match, and
 * need no engine.
 */
#include "foundation/app/QualityManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/CanvasScale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

class QualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so test processes running side by side
        // do not read each other's preferences.
        dir = fs::temp_directory_path() / ("turbolane-quality-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        PlayerPrefs::Load(dir);
        QualitySettings::Reset();
        QualityManager::quality = Quality::Unknown;
    }
    void TearDown() override {
        PlayerPrefs::Reset();
        QualitySettings::Reset();
        QualityManager::quality = Quality::Unknown;
        fs::remove_all(dir);
    }
    // A new run of the game: the preferences read back from their file, a new manager.
    QualityManager* StartRun() {
        engine_.reset();  // one engine at a time: the last run's goes first
        engine_ = std::make_unique<Engine>();
        // Dropping the values before loading matters: a level that was set but not saved must not
        // survive into the new run.
        PlayerPrefs::Reset();
        PlayerPrefs::Load(dir);
        QualitySettings::Reset();
        QualityManager::quality = Quality::Unknown;
        GameObject* go = GameObject::Create("QualityManager");
        auto* m = go->AddComponent<QualityManager>();
        // Both buttons are assigned before the frame is run, so the manager has them when it
        // starts.
        m->btnNext = GameObject::Create("Next");
        m->btnPrev = GameObject::Create("Prev");
        engine_->RunFrames(1);
        return m;
    }

    fs::path dir;
    std::unique_ptr<Engine> engine_;
};

// The pairs sit on both sides of each limit. On Android 3072 with 512 is Normal and 3073 is High,
// so the limit itself is not enough; elsewhere exactly 4096 is High. Both sizes have to qualify:
// 4096 with 511 falls to Normal, and 65536 with 128 is still Low.
TEST(QualityChoice, MemoryTableByPlatform) {
    struct Case {
        bool android;
        int m, g;
        Quality expected;
    };
    for (Case c : {Case{true, 3072, 512, Quality::Normal}, Case{true, 3073, 512, Quality::High},
                   Case{true, 4097, 1024, Quality::High}, Case{true, 4096, 511, Quality::Normal},
                   Case{true, 2048, 256, Quality::Low}, Case{true, 2049, 255, Quality::Low},
                   Case{false, 8192, 1024, Quality::High}, Case{false, 4096, 512, Quality::High},
                   Case{false, 4096, 511, Quality::Normal}, Case{false, 2048, 256, Quality::Normal},
                   Case{false, 2047, 4096, Quality::Low}, Case{false, 65536, 128, Quality::Low}})
        EXPECT_EQ(QualityManager::ChooseFor(c.android, c.m, c.g), c.expected)
            << (c.android ? "android " : "other ") << c.m << "/" << c.g;
}

// The first run picks by memory and saves it; a choice is applied, saved and comes back
// on the next run.
TEST_F(QualityTest, ChosenLevelIsStoredAndRestoredNextRun) {
    StartRun();
    // The expected level is computed from the machine's own memory sizes, so the test holds on any
    // computer that takes the non-Android table.
    Quality automatic = QualityManager::ChooseFor(false, Device::systemMemorySize(), Device::graphicsMemorySize());
    EXPECT_EQ(QualityManager::GetQuality(), automatic);
    EXPECT_EQ(PlayerPrefs::GetInt(QualityManager::kPrefKey, -1), static_cast<int>(automatic));

    int raised = -1;
    QualityManager::OnQualityChanged.Add([&raised](int q) { raised = q; });
    // The choice must differ from the automatic level: High becomes Low, anything else becomes
    // High. Otherwise the next run could pick the same level by memory and hide a lost preference.
    QualityManager::SetQuality(automatic == Quality::High ? Quality::Low : Quality::High);
    Quality chosen = QualityManager::GetQuality();
    EXPECT_EQ(raised, static_cast<int>(chosen));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(chosen));
    EXPECT_EQ(QualitySettings::antiAliasing(), chosen == Quality::High ? 2 : 0);
    // The handler holds a reference to a local variable and the event is static, so it has to go
    // before the test returns.
    QualityManager::OnQualityChanged.Clear();

    StartRun();
    EXPECT_EQ(QualityManager::GetQuality(), chosen);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(chosen));
}

// Ultra is 3, so a stored 7 is brought down to 3, and the corrected number is also written back to
// the preferences.
TEST_F(QualityTest, SavedValueAboveUltraMeansUltra) {
    PlayerPrefs::SetInt(QualityManager::kPrefKey, 7);
    // StartRun reads the file again, so a value that was only set would be gone by then.
    PlayerPrefs::Save();
    StartRun();
    EXPECT_EQ(QualityManager::GetQuality(), Quality::Ultra);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(QualityManager::kPrefKey, -1), 3);
}

// A software rasteriser: every level draws plainer than on a graphics card, and a level
// stored by an older build's automatic choice (High) comes back without the shadow map.
TEST_F(QualityTest, OnASoftwareRasteriserOnlyUltraDrawsTheShadowMapAndMultisamples) {
    struct Case {
        const char* renderer;
        Quality level;
        float scale;
        int samples, shadowMap;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Quality::Low, 0.5f, 0, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Quality::Normal, 0.75f, 0, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Quality::High, 1.0f, 0, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Quality::Ultra, 1.0f, 2, 1024},
        {"Mesa Intel(R) UHD Graphics 620", Quality::Normal, 1.0f, 0, 512},
        {"Mesa Intel(R) UHD Graphics 620", Quality::High, 1.0f, 2, 512},
    };
    for (const Case& c : cases) {
        // The renderer name has to be in place before the run starts, because the stored level is
        // turned into settings during that start.
        Device::SetGraphicsDeviceName(c.renderer);
        PlayerPrefs::SetInt(QualityManager::kPrefKey, static_cast<int>(c.level));
        PlayerPrefs::Save();
        StartRun();
        const std::string what = std::string(c.renderer) + " level " + std::to_string(static_cast<int>(c.level));
        EXPECT_EQ(QualityManager::GetQuality(), c.level) << what;
        // An exact float comparison works here, since 0.5, 0.75 and 1.0 have no rounding error in
        // binary.
        EXPECT_EQ(QualitySettings::resolutionScalingFixedDPIFactor(), c.scale) << what;
        EXPECT_EQ(QualitySettings::antiAliasing(), c.samples) << what;
        EXPECT_EQ(QualitySettings::shadowMapSize(), c.shadowMap) << what;
    }
    // With nothing stored, a software rasteriser starts at Low.
    PlayerPrefs::DeleteKey(QualityManager::kPrefKey);
    PlayerPrefs::Save();
    Device::SetGraphicsDeviceName("llvmpipe (LLVM 15.0.6, 256 bits)");
    StartRun();
    EXPECT_EQ(QualityManager::GetQuality(), Quality::Low);
    // The device name is static; left as it is, it would make later tests start at Low instead of
    // by memory.
    Device::SetGraphicsDeviceName("");
}

// From High one step reaches Ultra and hides the next button, and a further step changes nothing.
// The low end mirrors this, with 0 as the stored level.
TEST_F(QualityTest, StepButtonsStopAtBothEnds) {
    QualityManager* m = StartRun();
    QualityManager::SetQuality(Quality::High);
    m->Next();
    EXPECT_EQ(QualityManager::GetQuality(), Quality::Ultra);
    EXPECT_FALSE(m->btnNext->activeSelf());
    EXPECT_TRUE(m->btnPrev->activeSelf());
    m->Next();
    EXPECT_EQ(QualityManager::GetQuality(), Quality::Ultra);

    QualityManager::SetQuality(Quality::Low);
    m->Prev();
    EXPECT_EQ(QualityManager::GetQuality(), Quality::Low);
    EXPECT_FALSE(m->btnPrev->activeSelf());
    EXPECT_TRUE(m->btnNext->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(QualityManager::kPrefKey, -1), 0);
}

// A screen of 16:10 (1.6) or narrower gives 0 whatever the scene asks for, even 1.0. From 16:9
// (about 1.78) on, the third argument comes back unchanged.
TEST(CanvasScaleRule, NarrowScreensMatchWidth) {
    EXPECT_EQ(CanvasScale::MatchFor(1024, 768, 0.5f), 0.0f);   // 4:3
    EXPECT_EQ(CanvasScale::MatchFor(1920, 1200, 1.0f), 0.0f);  // 16:10
    EXPECT_EQ(CanvasScale::MatchFor(1920, 1080, 0.5f), 0.5f);  // 16:9 keeps the scene's
    EXPECT_EQ(CanvasScale::MatchFor(2560, 1080, 1.0f), 1.0f);  // 21:9
}

} // namespace
