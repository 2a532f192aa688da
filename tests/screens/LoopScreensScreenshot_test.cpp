// Under a display (Xvfb in CI), the whole game in a window: the race set-up with locked
// mode tiles and the theme choice, the settings screen in the garage, then races started
// from the set-up screens in every mode and theme, with the pause screen and the lose
// screen for a time-up and a crash on the way. Checked loosely, by colour over areas of
// the frame. TURBOLANE_SCREENS_SCREENSHOTS=DIR writes each frame there for a person to
// look at.
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "screens/pupSetting.h"
#include "tests/app/SetupRun.h"

#include <cstdlib>
#include <ostream>

using namespace engine;
using gamerun::Blue;
using gamerun::Mean;
using gamerun::Orange;
namespace fs = std::filesystem;

namespace {

bool Green(Color c) { return c.g > 0.5f && c.g > c.r + 0.25f && c.g > c.b + 0.2f; }
// Thin red letters over the dark card.
bool Reddish(Color c) { return c.r > 0.2f && c.r > c.g + 0.08f && c.r > c.b + 0.05f; }
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class LoopScreens : public setuprun::SetupRun {
protected:
    // Boots in a window; false (and the test skipped) without one.
    bool BootWindow(int playerLevel) {
        BootAt(playerLevel, true);
        if (platform && platform->headless()) {
            if (std::getenv("TURBOLANE_REQUIRE_GL")) ADD_FAILURE() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
            return false;
        }
        return !HasFatalFailure();
    }
    PixelImage Shot(const char* name, float settle = 1.0f) {
        Run(settle);
        auto frame = Screenshot::CaptureLastFrame();
        EXPECT_TRUE(frame.has_value()) << name;
        if (const char* out = std::getenv("TURBOLANE_SCREENS_SCREENSHOTS"))
            Screenshot::WriteLastFrame(fs::path(out) / (std::string(name) + ".png"));
        return frame ? *frame : PixelImage{};
    }
};

TEST_F(LoopScreens, SetUpWithLockedTilesThemeChoiceAndGarageSettings) {
    if (!BootWindow(1)) GTEST_SKIP() << "no display with OpenGL 3.3";
    ui->ShowSetting(false);
    PixelImage settings = Shot("settings_garage");
    EXPECT_TRUE(Orange(Mean(settings, 0.39f, 0.8f, 0.6f, 0.88f)));       // SAVE
    EXPECT_FALSE(Blue(Mean(settings, 0.26f, 0.8f, 0.34f, 0.88f)));       // no pause Home here
    EXPECT_TRUE(Orange(Mean(settings, 0.47f, 0.435f, 0.49f, 0.465f)));  // the sound switch is on
    ui->Settings->OnSave();
    Run(1);
    EXPECT_EQ(State(), UIGameState::Garage);

    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    PixelImage modesShot = Shot("setup_modes");
    Color mission = Mean(modesShot, 0.07f, 0.32f, 0.24f, 0.6f);
    Color endless = Mean(modesShot, 0.29f, 0.32f, 0.46f, 0.6f);
    EXPECT_TRUE(Blue(mission)) << "the open Mission tile";
    EXPECT_LT(Luma(endless), Luma(mission) - 0.1f) << "a locked tile is shaded";
    EXPECT_GT(Mean(modesShot, 0.34f, 0.42f, 0.41f, 0.52f).g, endless.g + 0.15f) << "its padlock";

    modes()->OnSelectMode(Tile(ModeOption::Mission));
    ASSERT_TRUE(RunUntil([&] { return themes()->isShow; }, 3));
    PixelImage themesShot = Shot("setup_themes");
    Color day = Mean(themesShot, 0.1f, 0.2f, 0.25f, 0.35f);
    Color night = Mean(themesShot, 0.56f, 0.2f, 0.7f, 0.35f);
    EXPECT_GT(day.b, day.r + 0.2f) << "a blue day sky";
    EXPECT_LT(Luma(night), 0.2f) << "a dark night sky";
    EXPECT_TRUE(Orange(Mean(themesShot, 0.29f, 0.76f, 0.4f, 0.82f)));  // ONE WAY
    EXPECT_TRUE(Blue(Mean(themesShot, 0.6f, 0.76f, 0.71f, 0.82f)));    // TWO WAY
}

// One race per mode, each in its own theme, started on the set-up screens and left by
// the pause screen's Home.
struct RaceCase {
    ModeOption mode;
    ThemeOption theme;
    bool oneWay;
    friend void PrintTo(const RaceCase& c, std::ostream* os) {
        *os << ToString(c.mode) << " in " << ToString(c.theme) << (c.oneWay ? ", one-way" : ", two-way");
    }
};

class LoopRaces : public LoopScreens, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(LoopRaces, StartFromTheSetUpInTheirModeAndTheme) {
    const RaceCase r = GetParam();
    if (!BootWindow(12)) GTEST_SKIP() << "no display with OpenGL 3.3";
    ASSERT_NO_FATAL_FAILURE(StartRace(r.mode, r.theme, r.oneWay));
    EXPECT_EQ(race()->currentMode, r.mode);
    EXPECT_EQ(gm->isOneWay, r.oneWay);
    std::string scene = SceneManager::GetActiveScene().name();
    EXPECT_TRUE(scene.ends_with("_" + AsciiLower(ToString(r.theme)))) << scene;
    std::string name = "race_" + AsciiLower(ToString(r.mode)) + "_" + AsciiLower(ToString(r.theme));
    PixelImage frame = Shot(name.c_str(), 1.0f);
    // The speed's light digits on the race screen's glass panel, whatever the sky.
    EXPECT_GT(Luma(Mean(frame, 0.44f, 0.84f, 0.56f, 0.9f)), Luma(Mean(frame, 0.41f, 0.84f, 0.425f, 0.9f)) + 0.08f);
    UIIngameController::Instance()->OnPauseClick();
    Run(0.5f);
    ui->Settings->BackToHome();
    EXPECT_TRUE(RunUntil([&] { return !gm->_isOnRace && SceneManager::GetActiveScene().name() == "gara"; }, 20));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, LoopRaces,
                         ::testing::Values(RaceCase{ModeOption::Mission, ThemeOption::Day, false},
                                           RaceCase{ModeOption::Endless, ThemeOption::Sunset, false},
                                           RaceCase{ModeOption::Challenge, ThemeOption::Night, true},
                                           RaceCase{ModeOption::Dual, ThemeOption::Fog, false}),
                         [](const auto& info) { return std::string(ToString(info.param.mode)); });

TEST_F(LoopScreens, PauseInARaceThenTheLoseScreenForATimeUp) {
    if (!BootWindow(12)) GTEST_SKIP() << "no display with OpenGL 3.3";
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Mission, ThemeOption::Day, false));
    UIIngameController::Instance()->OnPauseClick();
    ClosePopups();  // a garage gift can still be up over the race
    PixelImage pause = Shot("pause_in_race", 0.5f);
    EXPECT_TRUE(Orange(Mean(pause, 0.53f, 0.8f, 0.72f, 0.88f)));  // CONTINUE
    EXPECT_TRUE(Blue(Mean(pause, 0.26f, 0.8f, 0.46f, 0.88f)));    // HOME
    ui->Settings->OnContinueGame();
    ASSERT_NO_FATAL_FAILURE(RunToLive());

    ASSERT_NO_FATAL_FAILURE(TimeUp());
    ClosePopups();  // a garage gift can still be up over the race
    PixelImage timeUp = Shot("lose_timeup", 2.5f);
    EXPECT_TRUE(Reddish(Mean(timeUp, 0.42f, 0.19f, 0.58f, 0.28f)));  // TIME UP!
    EXPECT_TRUE(Green(Mean(timeUp, 0.36f, 0.36f, 0.64f, 0.6f)));     // the offer
    EXPECT_TRUE(Blue(Mean(timeUp, 0.3f, 0.71f, 0.4f, 0.78f)));       // HOME, grown in
    EXPECT_TRUE(Orange(Mean(timeUp, 0.6f, 0.71f, 0.7f, 0.78f)));     // REPLAY
}

TEST_F(LoopScreens, TheLoseScreenForACrash) {
    if (!BootWindow(12)) GTEST_SKIP() << "no display with OpenGL 3.3";
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Mission, ThemeOption::Night, false));
    ASSERT_NO_FATAL_FAILURE(Crash());
    ClosePopups();  // a garage gift can still be up over the race
    PixelImage crash = Shot("lose_crash", 2.5f);
    EXPECT_TRUE(Reddish(Mean(crash, 0.42f, 0.19f, 0.58f, 0.28f)));  // CRASH!
    EXPECT_TRUE(Green(Mean(crash, 0.5f, 0.36f, 0.64f, 0.6f)));      // the offer
    EXPECT_TRUE(Orange(Mean(crash, 0.6f, 0.71f, 0.7f, 0.78f)));     // REPLAY
    fail->BackToHome();
    EXPECT_TRUE(RunUntil([&] { return State() == UIGameState::Garage && !gm->_isOnRace; }, 20));
}

} // namespace
