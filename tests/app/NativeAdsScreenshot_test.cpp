// Under a display (Xvfb in CI), with the native ads on in the services settings: the
// garage with the native banner strip at the bottom, and a full-screen native
// interstitial's card over it. TURBOLANE_ADS_SCREENSHOTS=DIR writes both frames there.
#include "engine/core/Time.h"
#include "garage/pupGarage.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/BannerOverlay.h"
#include "sdk/ads/NativeAdCard.h"
#include "sdk/ads/NativeAdsManager.h"
#include "services/ads/AdsController.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <fstream>

using namespace engine;
using gamerun::AdCard;
using gamerun::AdYellow;
using gamerun::Mean;
namespace fs = std::filesystem;

namespace {


TEST(NativeAdsScreenshot, TheGarageShowsTheNativeStripAndAnInterstitialTheNativeCard) {
    gamerun::DataDir dir("native-shot");
    std::ofstream(dir.path / "services.json") << R"({
      "ads": {"startSeconds": 0, "useSmallBanner": false, "useNativeInter": true,
              "AdsConfig": {"UseAdmobBanner": true, "UseNative": true, "UseAdmobInter": true,
                            "InterStartFromLevel": 0, "TimeFirstInter": 0, "DurationBetweenAds": 0,
                            "TimeLeftNativeAds": 3, "TimeVisibleClose": 1, "TimeEnableClose": 2},
              "units": {"*": {"fill": true, "loadSeconds": 0}}},
      "consent": {"canRequestAds": true}})";
    sdk::ServicesSettings::SetPath(dir.path / "services.json");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::Boot(engine, dir.path, true);
    if (platform->headless()) {
        sdk::ServicesSettings::Reset();
        if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
        GTEST_SKIP() << "no display with OpenGL 3.3";
    }
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.5f, 1.0f));
    const char* out = std::getenv("TURBOLANE_ADS_SCREENSHOTS");
    auto garage = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(garage.has_value());
    if (out) Screenshot::WriteLastFrame(fs::path(out) / "garage_native_banner.png");
    auto strip = sdk::ads::NativeAdsManager::Instance()->banner();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->unitId(), "turbolane-native-banner-0");
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 1);
    EXPECT_TRUE(AdYellow(Mean(*garage, 0.42f, 0.995f, 0.58f, 1.0f)));
    EXPECT_TRUE(AdCard(Mean(*garage, 0.385f, 0.94f, 0.4f, 0.97f)));
    ASSERT_TRUE(pupGarage::instance());
    EXPECT_EQ(gamerun::ControlsUnderBanners(*pupGarage::instance()->btnRace.get()), std::vector<std::string>{});

    auto* ads = Pelko::AdsController::instance();
    ASSERT_TRUE(ads->AdmobInterReady(Pelko::InterName::Inter_Default));
    int done = 0;
    ads->ShowInter("Start_Level", [&] { ++done; });
    // Seconds of the game's clock: a frame slow to draw must not run the card's times out.
    gamerun::Step(*platform, 1.5f);
    auto shot = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(shot.has_value());
    if (out) Screenshot::WriteLastFrame(fs::path(out) / "native_interstitial.png");
    auto* card = sdk::ads::NativeAdCard::instance();
    ASSERT_TRUE(card && sdk::ads::NativeAdCard::IsShowing());
    EXPECT_TRUE(card->closeVisible());
    EXPECT_FALSE(card->Close());  // usable from the second second only
    EXPECT_EQ(Time::timeScale(), 0);
    // The card's picture, and the shade over the garage beside the card.
    EXPECT_TRUE(gamerun::Blue(Mean(*shot, 0.35f, 0.33f, 0.4f, 0.43f)));
    Color shade = Mean(*shot, 0.02f, 0.3f, 0.1f, 0.7f);
    EXPECT_LT(shade.r + shade.g + shade.b, 0.3f);
    gamerun::Step(*platform, 2.0f);
    EXPECT_EQ(done, 0);  // a window's card waits for its close button
    EXPECT_TRUE(card->Close());
    gamerun::Step(*platform, 1.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(sdk::ads::NativeAdCard::IsShowing());
    platform->Shutdown();
    sdk::ServicesSettings::Reset();
}

} // namespace
