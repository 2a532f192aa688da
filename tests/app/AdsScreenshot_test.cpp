// Under a display (Xvfb in CI): a rewarded ad drawn over the result screen, and the
// screen that follows once the ad has paid and been closed. The ad is checked loosely,
// by colour.
// TURBOLANE_ADS_SCREENSHOTS=DIR writes both frames there for a person to look at.
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/pupComplete.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdOverlay.h"
#include "services/ads/AdsController.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <fstream>

using namespace engine;
using gamerun::Mean;
namespace fs = std::filesystem;

namespace {

TEST(AdsScreenshot, ARewardedAdCoversTheResultScreenAndItsX3OfferPaysOnce) {
    gamerun::DataDir dir("ads-shot");
    // The shipped switches (rewarded ads only), with ads that answer at once and run 2 s.
    std::ofstream(dir.path / "services.json") << R"({
      "ads": {"startSeconds": 0, "units": {"*": {"fill": true, "loadSeconds": 0, "showSeconds": 2, "paidMicros": 1500}}},
      "consent": {"canRequestAds": true}})";
    sdk::ServicesSettings::SetPath(dir.path / "services.json");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path);
    if (!platform) {
        sdk::ServicesSettings::Reset();
        return;
    }
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 1.0f));
    UIManager* ui = UIManager::Instance();
    ui->OnPrepareCompleteMission(1.2f, 14, 200, 3);
    ui->SetUIActive(UIGameState::Complete);
    gamerun::Step(*platform, 1.5f);

    auto* ads = Pelko::AdsController::instance();
    ASSERT_NE(ads, nullptr);
    int earned = 0;
    ads->OnRewardComplete.Add([&](Pelko::ADTYPE t) { earned += t == Pelko::ADTYPE::X3Gold; });
    int goldBefore = DataManager::Instance()->_gameData.goldCollected;
    ui->Complete->OnWatchAds();  // the screen's X3 offer
    // A second of the game's clock, so a frame slow to draw does not run the 2 s countdown out.
    gamerun::Step(*platform, 1.0f);
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    const char* out = std::getenv("TURBOLANE_ADS_SCREENSHOTS");
    auto over = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(over.has_value());
    if (out) Screenshot::WriteLastFrame(fs::path(out) / "rewarded_over_result.png");
    // The ad's light card and its yellow "Advertisement" band sit in the middle of the frame.
    Color card = Mean(*over, 0.35f, 0.55f, 0.65f, 0.6f);
    EXPECT_GT(card.r, 0.8f);
    EXPECT_GT(card.g, 0.8f);
    Color band = Mean(*over, 0.25f, 0.25f, 0.3f, 0.28f);
    EXPECT_GT(band.r, 0.8f);
    EXPECT_LT(band.b, 0.3f);
    EXPECT_FALSE(sdk::ads::AdOverlay::instance()->Close());  // not before its time is up

    EXPECT_TRUE(gamerun::StepUntil(*platform, [&] { return earned > 0; }, 15));
    EXPECT_EQ(earned, 1);  // paid when the countdown ended, still on screen in a window
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_TRUE(sdk::ads::AdOverlay::instance()->Close());
    gamerun::Step(*platform, 1.5f);
    EXPECT_FALSE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(earned, 1);
    EXPECT_GT(DataManager::Instance()->_gameData.goldCollected, goldBefore);  // the screen paid the multiple
    auto after = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(after.has_value());
    if (out) Screenshot::WriteLastFrame(fs::path(out) / "result_after_paid.png");
    platform->Shutdown();
    sdk::ServicesSettings::Reset();
}

} // namespace
