// Under a display (Xvfb in CI): the level-2 lesson as a player meets it in the game, in
// windows from 4:3 to 21:9. A returning player's second Mission, started from the garage;
// the player holds the gas and runs up beside a car the road placement hung the lesson
// on, in the next lane to the right. The race freezes with the hand over the HUD's right
// steering button, the marker on that car and the lesson text, all inside the window; a
// click on the hand resumes the race and the car rams the lesson car by itself.
// TURBOLANE_TUTORIAL_SCREENSHOTS=DIR writes each frozen frame.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
#include "race/core/TutorialIngameManager.h"
#include "race/core/TutorialTrigger.h"
#include "race/core/UIIngameController.h"
#include "race/world/AIController.h"
#include "tests/app/GameRun.h"
#include "tests/app/WindowFit.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace engine;
using windowfit::WindowSize;

namespace {

class LevelTwoLesson : public ::testing::TestWithParam<WindowSize> {
protected:
    bool Until(const std::function<bool()>& done, float seconds) { return windowfit::RunUntil(*platform, done, seconds); }
    static GameRaceController* Race() {
        GameController* game = GameController::Instance();
        return game ? game->raceController.get() : nullptr;
    }
    // The rect a picture covers lies inside the window.
    static void ExpectInside(const Component* c, Vector2 window, const char* what) {
        Rect r = RectTransform::Of(c->transform())->WorldRect();
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= window.x + 1 && r.y + r.height <= window.y + 1)
            << what << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }

    std::unique_ptr<Platform> platform;
};

TEST_P(LevelTwoLesson, TheRaceFreezesWithTheHandOnTheRightAndTheMarkerOnTheCarUntilTheClick) {
    const WindowSize size = GetParam();
    SCOPED_TRACE(windowfit::Tag(size));
    gamerun::DataDir dir("lesson-" + windowfit::Tag(size));
    GameData saved;
    saved.currentLevel = 2;
    gamerun::SaveReturningPlayer(dir.path, saved);
    Engine engine;
    platform = gamerun::BootWindowOrSkip(engine, dir.path, size.width, size.height);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 0.5f));
    DataManager* dm = DataManager::Instance();
    ASSERT_FALSE(dm->GetTutorialStatus(TutorialID::DestroyBot));

    GameManager* gm = GameManager::Instance();
    gm->currentMode = ModeOption::Mission;
    gm->currentTheme = ThemeOption::Day;
    gm->isOneWay = true;
    gm->OnRace();
    // The gas held down from the start, as a player does; the steering choice answered.
    HookHandle gas = engine.AddHook(Phase::Input, [] {
        UIIngameController* hud = UIIngameController::Instance();
        if (KRT::InputManager* input = hud ? hud->inputManager.get() : nullptr) input->SetAccelMobile(1);
    });
    ASSERT_TRUE(Until([] {
        UIIngameController* hud = UIIngameController::Instance();
        SelectControl* choice = hud ? hud->selectControlUI.get() : nullptr;
        if (choice && choice->gameObject()->activeInHierarchy() && choice->canSelect) choice->OnSelectButton();
        return Race() && Race()->_isRacing;
    }, 120)) << "the second mission went live";

    // The nearest lesson car ahead moves into the lane right of the player.
    GameRaceController* race = Race();
    Transform* player = race->player->transform();
    TutorialTrigger* lesson = nullptr;
    for (TutorialTrigger* t : FindObjectsOfType<TutorialTrigger>())
        if (t->targetBot && (!lesson || t->targetBot->position().z < lesson->targetBot->position().z)) lesson = t;
    ASSERT_NE(lesson, nullptr) << "level 2 hangs the lesson on near-lane cars";
    Transform* car = lesson->targetBot.get();
    ASSERT_LT(player->position().x, -3.0f) << "a lane to the right of the player's";
    Vector3 at = car->position();
    ASSERT_GT(at.z, player->position().z + 40) << "far enough ahead to run up to";
    car->SetPosition(Vector3(player->position().x + 4.0f, at.y, at.z));

    UIIngameController* hud = UIIngameController::Instance();
    TutorialIngameManager* overlay = hud->tutorialManager.get();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(Until([&] { return overlay->tutorialID == TutorialID::DestroyBot; }, 60)) << "the pass opens the lesson";
    const float z = player->position().z;
    platform->Run(-1, 0.6f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(player->position().z, z) << "the race is frozen";

    const Vector2 window = Canvas::ScreenSize();
    Button* hand = overlay->handFocus.get();
    Vector3 handAt = hand->transform()->position(), steer = hud->rightSteerBtn->position();
    EXPECT_NEAR(handAt.x, steer.x, 1.0f) << "over the right steering button";
    EXPECT_NEAR(handAt.y, steer.y, 1.0f);
    EXPECT_TRUE(hand->isActiveAndEnabled());
    // The hand taps on the unscaled clock: it stays inside at every point of a whole tap.
    for (Image* picture : hand->GetComponentsInChildren<Image>()) ExpectInside(picture, window, "the hand");
    float lowest = window.y;
    for (const float end = Time::realtimeSinceStartup() + 0.9f; Time::realtimeSinceStartup() < end; platform->Run(1))
        for (Image* picture : hand->GetComponentsInChildren<Image>())
            lowest = std::min(lowest, RectTransform::Of(picture->transform())->WorldRect().y);
    EXPECT_GE(lowest, -1.0f) << "the hand's lowest point in its tap";
    ExpectInside(overlay->description.get(), window, "the lesson text");
    EXPECT_EQ(overlay->description->text(), "DESTROY THIS CAR BY KICKING ITS HEAD!");
    ExpectInside(overlay->targetAnim.get(), window, "the marker");
    // The marker where the car is drawn, lifted toward its roof and front.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 p = cam->WorldToScreenPoint(car->position() + TutorialIngameManager::MarkerOffset(TutorialID::DestroyBot));
    Vector3 marker = overlay->targetAnim->position();
    EXPECT_NEAR(marker.x, p.x * window.x / static_cast<float>(cam->pixelWidth()), 3.0f);
    EXPECT_NEAR(marker.y, p.y * window.y / static_cast<float>(cam->pixelHeight()), 3.0f);
    Vector3 body = cam->WorldToScreenPoint(car->position() + Vector3(0, 0.8f, 0));
    float dx = marker.x - body.x * window.x / static_cast<float>(cam->pixelWidth());
    float dy = marker.y - body.y * window.y / static_cast<float>(cam->pixelHeight());
    EXPECT_LT(std::hypot(dx, dy), 40.0f * window.y / 720.0f) << "the marker sits on the car";
    if (const char* out = std::getenv("TURBOLANE_TUTORIAL_SCREENSHOTS"))
        Screenshot::WriteLastFrame((std::filesystem::path(out) / ("lesson-" + windowfit::Tag(size) + ".png")).string());

    gamerun::ClickAt(*platform, Vector2(steer.x, steer.y));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(dm->GetTutorialStatus(TutorialID::DestroyBot));
    AIController* target = car->gameObject()->GetComponent<AIController>();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(Until([&] { return target->aiTrigger; }, 30)) << "the car rams the lesson car by itself";
    platform->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(FourByThreeToTwentyOneByNine, LevelTwoLesson,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}, WindowSize{2560, 1080}),
                         windowfit::TestName);

} // namespace
