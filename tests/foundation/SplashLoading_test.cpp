/*
 * Drives the static ShowLoading and HideLoading calls against an overlay built by hand, then
 * against none at all. The fixture wires the label, bar and content before any call, and the tests
 * advance engine time to see the bar fill, the timer restart and the auto-hide. Without an overlay
 * both calls only log a warning.
 */
#include "foundation/app/SplashLoading.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/UiFactory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SplashLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = UiFactory::MakeCanvas("Overlay", 100);
        overlay = canvas->gameObject()->AddComponent<SplashLoading>();
        RectTransform* content = UiFactory::MakeFull("Content", canvas->transform());
        content->gameObject()->AddComponent<CanvasGroup>();
        overlay->message = UiFactory::MakeLabel("Message", content, "", 40, {800, 60});
        overlay->loadingImage = UiFactory::MakeBar("Bar", content, {800, 20}, {0, -100}, Color::white);
        // Content starts inactive, so a test that later finds it inactive again relies on
        // isLoading as well to tell that a show took place.
        content->gameObject()->SetActive(false);
        // Awake ran before the parts were wired; take the content from the first child again.
        overlay->Awake();
    }
    Engine engine;
    SplashLoading* overlay = nullptr;
};

TEST_F(SplashLoadingTest, BarEndsFullWhenTheTimeRunsOut) {
    SplashLoading::ShowLoading("Init data, please wait...!", 0.5f, false);
    engine.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(overlay->loadingImage->fillAmount(), 1.0f);
    EXPECT_TRUE(overlay->isLoading);  // no auto-hide asked
    EXPECT_EQ(overlay->message->text(), "Init data, please wait...!");
}

TEST_F(SplashLoadingTest, ASecondShowOnlyResetsTheTimerAndAutoHideHides) {
    SplashLoading::ShowLoading("first", 0.5f, true);
    engine.RunSeconds(0.3f);
    SplashLoading::ShowLoading("second", 0.5f, false);
    // A show during a running one leaves the text alone; only the time is taken from the second
    // call.
    EXPECT_EQ(overlay->message->text(), "first");
    // By now 0.7 s have passed since the first show but only 0.4 s since the second, so the 0.5 s
    // timer is still running. The next 0.5 s bring it to 0.9 s and past its end.
    engine.RunSeconds(0.4f);
    EXPECT_TRUE(overlay->isLoading);  // the reset kept it up past the first 0.5 s
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(overlay->isLoading);  // autoHide of the first show still holds
    EXPECT_FALSE(overlay->content->activeSelf());
    EXPECT_FLOAT_EQ(overlay->loadingImage->fillAmount(), 0.0f);
}

TEST(SplashLoadingMissing, ShowWithoutAnOverlayWarns) {
    Engine engine;
    LogCapture log;
    SplashLoading::ShowLoading("x", 1, false);
    SplashLoading::HideLoading();
    // One warning comes from the show and one from the hide.
    EXPECT_EQ(log.Count("AdsToast NULL"), 2u);
}

} // namespace
