// Under a display (Xvfb in CI), with every banner on in the services settings: the garage
// with the small banner at the bottom, and a popup with its medium rectangle.
// TURBOLANE_ADS_SCREENSHOTS=DIR writes both frames there for a person to look at.
#include "foundation/ui/UIManager.h"
#include "garage/pupGarage.h"
#include "screens/pupSetting.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/BannerOverlay.h"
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


TEST(BannerScreenshot, TheGarageShowsTheSmallBannerAndAPopupItsMediumRectangle) {
    gamerun::DataDir dir("banner-shot");
    std::ofstream(dir.path / "services.json") << R"({
      "ads": {"startSeconds": 0,
              "AdsConfig": {"UseAdmobBanner": true, "UseAdmobMrec": true},
              "units": {"*": {"fill": true, "loadSeconds": 0}}},
      "consent": {"canRequestAds": true}})";
    sdk::ServicesSettings::SetPath(dir.path / "services.json");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path);
    if (!platform) {
        sdk::ServicesSettings::Reset();
        return;
    }
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.5f, 1.0f));
    const char* out = std::getenv("TURBOLANE_ADS_SCREENSHOTS");
    auto garage = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(garage.has_value());
    if (out) Screenshot::WriteLastFrame(fs::path(out) / "garage_small_banner.png");
    ASSERT_NE(sdk::ads::BannerOverlay::instance(), nullptr);
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 1);
    // The strip's frame along the bottom edge, its light inside just above.
    EXPECT_TRUE(AdYellow(Mean(*garage, 0.42f, 0.995f, 0.58f, 1.0f)));
    EXPECT_TRUE(AdCard(Mean(*garage, 0.385f, 0.94f, 0.4f, 0.97f)));
    ASSERT_TRUE(pupGarage::instance());
    EXPECT_EQ(gamerun::ControlsUnderBanners(*pupGarage::instance()->btnRace.get()), std::vector<std::string>{});

    UIManager::Instance()->ShowSetting(true);
    auto* ads = Pelko::AdsController::instance();
    ads->ShowMrec(Pelko::MrecName::Mrec_Default, true);  // as the popup's show-completed does
    gamerun::Step(*platform, 1.5f);
    auto popup = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(popup.has_value());
    if (out) Screenshot::WriteLastFrame(fs::path(out) / "popup_mrec.png");
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 2);
    auto* settings = FindObjectOfType<pupSetting>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(gamerun::ControlsUnderBanners(*settings->gameObject()), std::vector<std::string>{});
    ads->HideMrec(Pelko::MrecName::Mrec_Default);
    gamerun::Step(*platform, 0.5f);
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 1);
    platform->Shutdown();
    sdk::ServicesSettings::Reset();
}

} // namespace
