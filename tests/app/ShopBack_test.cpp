// Under a display (Xvfb in CI): each of the five shops is left by a click on the lower
// part of its Back button, in windows from 4:3 to 21:9, so no shop panel lies over it.
// TURBOLANE_FIT_SCREENSHOTS=DIR writes each shop's frame.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "garage/UIShopBase.h"
#include "garage/pupGarage.h"
#include "tests/app/GameRun.h"
#include "tests/app/WindowFit.h"

#include <functional>
#include <string>

using namespace engine;
using windowfit::WindowSize;

namespace {

class ShopBack : public ::testing::TestWithParam<WindowSize> {};

TEST_P(ShopBack, AClickOnTheLowerPartOfBackLeavesEveryShop) {
    const WindowSize size = GetParam();
    const std::string tag = windowfit::Tag(size);
    SCOPED_TRACE(tag);
    gamerun::DataDir dir("shop-back-" + tag);
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path, size.width, size.height);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 2.0f));
    pupGarage* garage = pupGarage::instance();
    ASSERT_NE(garage, nullptr);
    const struct {
        const char* name;
        std::function<void()> open;
    } shops[] = {{"color", [garage] { garage->OnColorShop(); }},
                 {"wheel", [garage] { garage->OnWheelShop(); }},
                 {"rim", [garage] { garage->OnRimShop(); }},
                 {"bodykit", [garage] { garage->OnBodyKitShop(); }},
                 {"plate", [garage] { garage->OnPlateShop(); }}};
    for (const auto& shop : shops) {
        SCOPED_TRACE(shop.name);
        shop.open();
        platform->Run(-1, 1.5f);  // the panels' slides
        ASSERT_TRUE(garage->currentShop);
        windowfit::Shot(std::string("shop-") + shop.name + "-" + tag + ".png");
        const Rect r = RectTransform::Of(garage->btnBack->transform())->WorldRect();
        gamerun::ClickAt(*platform, {r.x + 0.5f * r.width, r.y + 0.15f * r.height});  // y up: near its bottom edge
        platform->Run(-1, 1.2f);
        EXPECT_FALSE(garage->currentShop) << "the click near Back's bottom edge did not leave the shop";
        if (garage->currentShop) {
            garage->backShop();
            platform->Run(-1, 1.2f);
        }
    }
    platform->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(FourByThreeToTwentyOneByNine, ShopBack,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}, WindowSize{2560, 1080}),
                         windowfit::TestName);

} // namespace
