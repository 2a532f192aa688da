// Under a display (Xvfb in CI): the level-2 lesson drawn through the real window. The
// player drives into the lesson trigger of a car in the next lane to the right; the race
// freezes under the dimmer with the hand over the right steering button, the ring marker
// over the car and the lesson text at the top. Checked loosely, by colour where each
// part stands. TURBOLANE_TUTORIAL_SCREENSHOTS=DIR writes the frame there for a person.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "race/core/TutorialIngameManager.h"
#include "race/core/TutorialTrigger.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "scenes/RaceSceneTemplates.h"
#include "scenes/TutorialOverlayBuilder.h"
#include "scenes/UiFactory.h"

#include "RaceWindowTest.h"

using engine::Color;
using engine::Vector3;
using racefixture::Pixel;

namespace {

// How many pixels of the square of half-size `r` around window point (x, y up) match.
template <typename Pred>
int Count(const engine::PixelImage& img, float x, float y, int r, Pred pred) {
    int hits = 0;
    int cx = static_cast<int>(x), cy = img.height - 1 - static_cast<int>(y);
    for (int j = std::max(cy - r, 0); j < std::min(cy + r, img.height); ++j)
        for (int i = std::max(cx - r, 0); i < std::min(cx + r, img.width); ++i) hits += pred(Pixel(img, i, j)) ? 1 : 0;
    return hits;
}
bool RingRed(const Color& c) { return c.r > 0.8f && c.g < 0.45f && c.b < 0.35f; }
bool Skin(const Color& c) { return c.r > 0.85f && c.g > 0.75f && c.b > 0.6f && c.b < c.r - 0.12f; }
bool Yellow(const Color& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.35f; }

class TutorialScreenshot : public racefixture::RaceWindowTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        RaceWindowTest::TearDown();
    }
};

TEST_F(TutorialScreenshot, TheLevelTwoLessonFreezesTheRaceWithTheHandRightAndTheMarkerOnTheCar) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 2));
    // The overlay and the steering buttons on the HUD's canvas, as the in-race screen holds them.
    engine::Transform* canvas = hud().transform()->parent();
    TutorialIngameManager* overlay = TutorialOverlayBuilder::BuildIngame(&hud(), canvas);
    hud().leftSteerBtn = UiFactory::MakeRect("SteerLeft", canvas, {0, 0}, {0, 0}, {200, 160}, {215, 230});
    hud().rightSteerBtn = UiFactory::MakeRect("SteerRight", canvas, {1, 0}, {1, 0}, {200, 160}, {-215, 230});

    // The lesson car stands in the next lane to the right, with the lesson trigger the
    // road placement hangs on it.
    AIManager* manager = AIManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::GameObject* bot = engine::Instantiate("Bot_Sedan_01", manager->transform());
    ASSERT_NE(bot, nullptr);
    Vector3 p = car().transform()->position();
    bot->transform()->SetPosition(Vector3(p.x + 3.5f, 0.0f, p.z + 45.0f));
    AIController* traffic = bot->GetComponent<AIController>();
    traffic->StartGame(manager, race()->PlayerVehicle());
    traffic->canActive = false;  // it stands where it was put
    engine::GameObject* t = engine::Instantiate(RaceSceneTemplates::kTutorialTrigger, bot->transform());
    ASSERT_NE(t, nullptr);
    t->GetComponent<TutorialTrigger>()->SetTarget(bot->transform(), TutorialID::DestroyBot);

    body().SetVelocity(car().transform()->forward() * 25.0f);
    ASSERT_TRUE(RunUntil([&] { return overlay->tutorialID == TutorialID::DestroyBot; }, 3.0f))
        << "the player's pass opens the lesson";
    float z = car().transform()->position().z;
    Run(0.6f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(car().transform()->position().z, z) << "the race is frozen";

    std::optional<engine::PixelImage> frame = engine::Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    if (const char* dir = std::getenv("TURBOLANE_TUTORIAL_SCREENSHOTS"))
        engine::Screenshot::WriteLastFrame((std::filesystem::path(dir) / "lesson_destroy_bot.png").string());
    const engine::PixelImage& img = *frame;

    // The hand: over the right steering button, in the right half of the window.
    Vector3 hand = overlay->handFocus->transform()->position();
    EXPECT_GT(hand.x, img.width * 0.6f);
    EXPECT_NEAR(hand.x, hud().rightSteerBtn->position().x, 1.0f);
    EXPECT_GT(Count(img, hand.x, hand.y - 25, 25, Skin), 40) << "the hand's picture below the button's middle";

    // The marker: where the car (lifted toward its roof and front) is on screen.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 onScreen = cam->WorldToScreenPoint(bot->transform()->position() + TutorialIngameManager::MarkerOffset(TutorialID::DestroyBot));
    float sx = onScreen.x * static_cast<float>(img.width) / static_cast<float>(cam->pixelWidth());
    float sy = onScreen.y * static_cast<float>(img.height) / static_cast<float>(cam->pixelHeight());
    Vector3 marker = overlay->targetAnim->position();
    EXPECT_NEAR(marker.x, sx, 3.0f);
    EXPECT_NEAR(marker.y, sy, 3.0f);
    Vector3 carAt = cam->WorldToScreenPoint(bot->transform()->position() + Vector3(0, 0.8f, 0));
    float cx = carAt.x * static_cast<float>(img.width) / static_cast<float>(cam->pixelWidth());
    float cy = carAt.y * static_cast<float>(img.height) / static_cast<float>(cam->pixelHeight());
    EXPECT_LT(std::hypot(marker.x - cx, marker.y - cy), 40.0f) << "the marker sits on the car";
    EXPECT_GT(Count(img, marker.x, marker.y, 30, RingRed), 30) << "the ring drawn there";

    // The lesson text in yellow on its plate near the top.
    EXPECT_GT(Count(img, img.width * 0.5f, img.height * 0.81f, 40, Yellow), 20);
}

} // namespace
