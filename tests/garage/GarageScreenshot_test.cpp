// Under a display (Xvfb in CI): the game booted for a returning player ends in the
// garage, with the dressed car on the showroom floor and the garage screen over it;
// opening a shop changes the view.
// Checked loosely, by colour over areas of the frame, not pixel by pixel.
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "garage/GarageControler.h"
#include "garage/Rotation.h"
#include "garage/pupGarage.h"
#include "tests/app/GameRun.h"

#include <cstdlib>

using namespace engine;
using gamerun::Mean;

namespace {

float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }

TEST(GarageScreenshot, TheGarageShowsTheDressedCarUnderTheScreen) {
    gamerun::DataDir dir("garage-shot");
    GameData saved;
    saved.goldCollected = 4321;
    saved.plateNumberString = "TURBO";
    gamerun::SaveReturningPlayer(dir.path, saved);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path);
    if (!platform) return;
    // Boot, then close the lucky wheel a returning player sees first.
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.5f, 2.0f));

    GarageControler* showroom = GarageControler::Instance();
    ASSERT_NE(showroom, nullptr);
    ASSERT_TRUE(showroom->CarObject);
    auto frame = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    if (const char* out = std::getenv("TURBOLANE_GARAGE_SCREENSHOT")) Screenshot::WriteLastFrame(out);
    // Drags with the mouse: one that begins on a button leaves the turntable alone, one
    // over the showroom turns the car back against the drag.
    Rotation* turntable = Rotation::Instance();
    ASSERT_NE(turntable, nullptr);
    auto frames = [&](int n) { gamerun::Step(*platform, n / 60.0f); };
    auto drag = [&](Vector2 from, float dx) {
        InputInjector::SetMousePosition(from);
        InputInjector::PressMouseButton(0);
        frames(3);
        InputInjector::SetMousePosition(from + Vector2(dx, 0));
        frames(3);
        InputInjector::ReleaseMouseButton(0);
        frames(2);
    };
    drag({90, 390}, 300);  // from the colour shop's button
    EXPECT_EQ(turntable->rotateDir, 1);
    EXPECT_FLOAT_EQ(turntable->targetRotation, 0.0f);
    drag({480, 330}, 300);  // over the showroom
    EXPECT_EQ(turntable->rotateDir, -1) << "dragged right, turning the other way";

    // The plate view: its shop panel takes the place of the shop buttons.
    ASSERT_NE(pupGarage::instance(), nullptr);
    pupGarage::instance()->OnPlateShop();
    gamerun::Step(*platform, 1.5f);
    auto plateView = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(plateView.has_value());
    if (const char* out = std::getenv("TURBOLANE_GARAGE_PLATE_SCREENSHOT")) Screenshot::WriteLastFrame(out);
    platform->Shutdown();
    platform.reset();

    // The Race button (bottom right) is orange.
    Color race = Mean(*frame, 0.83f, 0.88f, 0.93f, 0.94f);
    EXPECT_GT(race.r, 0.75f);
    EXPECT_GT(race.r, race.b + 0.4f);
    // The top bar is a dark strip.
    Color bar = Mean(*frame, 0.44f, 0.0f, 0.58f, 0.012f);
    EXPECT_LT(Brightness(bar), 0.2f);
    // The car (the first car wears its white default paint) stands out of the floor
    // around it.
    Color car = Mean(*frame, 0.40f, 0.45f, 0.60f, 0.60f);
    Color floor = Mean(*frame, 0.30f, 0.78f, 0.70f, 0.84f);
    EXPECT_GT(Brightness(car), Brightness(floor) + 0.08f);
    // Where the orange colour-shop button stood, the plate shop's dark panel is now.
    Color button = Mean(*frame, 0.04f, 0.26f, 0.14f, 0.29f);
    Color panel = Mean(*plateView, 0.04f, 0.26f, 0.14f, 0.29f);
    EXPECT_GT(button.r, 0.75f);
    EXPECT_LT(Brightness(panel), 0.3f);
}

} // namespace
