#include "engine/io/Device.h"
#include "engine/ui/RectTransform.h"
#include "screens/pupSetting.h"
#include "sdk/ads/BannerOverlay.h"
#include "tests/services/AdsFixture.h"

using namespace adstest;
using Pelko::MrecBanner;
using Pelko::MrecName;
using Pelko::RectanglePosition;
using sdk::ads::AdNetwork;

namespace {

// Adds one medium-rectangle slot with three ad units and a small banner with two to the common
// fixture, and turns both remote switches on so that a show is not refused. The base SetUp runs
// first because data and hub are used right after it. The fixed 1280x720 window gives the
// placement tests a known start.
struct AdsBanners : AdsFixture {
    void SetUp() override {
        AdsFixture::SetUp();
        data->_gameConfig.UseAdmobMrec = data->_gameConfig.UseAdmobBanner = true;
        auto slot = std::make_shared<MrecBanner>();
        slot->mrecName = MrecName::Mrec_End_Level;
        slot->cappingFail = true;
        slot->mrec_android = {"m0", "m1", "m2"};
        slot->hub = hub;
        hub->mrec_banner = {slot};
        hub->small_banner_android = {"b0", "b1"};
        engine::Device::SetScreenSize(1280, 720);
    }
    // Finds the slot by name and dereferences the result unchecked. Once a test has renamed the
    // slot, it must be reached another way, as through the list or FindMrec with the new name.
    MrecBanner& Slot() { return *hub->FindMrec(MrecName::Mrec_End_Level); }
};

TEST_F(AdsBanners, AnMrecAskedForBeforeItLoadedShowsWhenItLoadsAndHidesWithItsPopup) {
    hub->ShowMrec(MrecName::Mrec_End_Level, true);  // the popup's show completed
    // IsReady holds as soon as the banner object exists, before it has loaded. The load itself is
    // checked through isAvailable after some frames.
    ASSERT_TRUE(Slot().IsReady());
    EXPECT_FALSE(Slot().mrecBanner->visible());  // loading hidden
    Frames(3);
    EXPECT_TRUE(Slot().isAvailable);
    EXPECT_TRUE(Slot().mrecBanner->visible());
    EXPECT_TRUE(Slot().isDisplayed);
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 1);
    EXPECT_TRUE(log.Contains("Banner_ready TypeAds=Mrec_End_Level"));
    Frames(3);
    EXPECT_EQ(log.Count("AdRevenue network=admob currency=USD"), 1u);  // loaded hidden, paid when first shown
    hub->HideMrec(MrecName::Mrec_End_Level);  // its hide started
    Frames(1);
    EXPECT_FALSE(Slot().mrecBanner->visible());
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 0);
    // Hidden in between: a banner still loading loads hidden.
    Slot().ForceLoadOnCall = true;
    hub->LoadMrec(MrecName::Mrec_End_Level);
    // Load, show and hide all come before a frame runs, so the answer arrives after the last of
    // them and has to follow the hide, not the earlier show.
    hub->ShowMrec(MrecName::Mrec_End_Level, true);
    hub->HideMrec(MrecName::Mrec_End_Level);
    Frames(3);
    EXPECT_TRUE(Slot().isAvailable);
    EXPECT_FALSE(Slot().mrecBanner->visible());
    EXPECT_EQ(log.Count("AdRevenue"), 1u);  // never seen: not paid
}

TEST_F(AdsBanners, APopupShowsItsMrecWhenItsShowCompletesAndHidesItWhenItsHideStarts) {
    // Renames the fixture's slot to the one this popup shows, so Slot() would no longer find it.
    hub->mrec_banner.front()->mrecName = MrecName::Mrec_Default;
    auto* popup = engine::GameObject::CreateWith<engine::RectTransform>("pupSetting")->AddComponent<pupSetting>();
    hub->LoadMrec(MrecName::Mrec_Default);
    Frames(3);
    MrecBanner& slot = *hub->FindMrec(MrecName::Mrec_Default);
    ASSERT_TRUE(slot.isAvailable);
    popup->Show();
    // Three frames are too few for the popup to finish sliding in; the half second below is
    // enough.
    Frames(3);
    EXPECT_FALSE(slot.mrecBanner->visible());  // still sliding in
    Seconds(0.5f);
    EXPECT_TRUE(slot.mrecBanner->visible());
    popup->Hide();
    // No frame runs between the hide and this check, so the banner must go within the call itself.
    EXPECT_FALSE(slot.mrecBanner->visible());  // at once, while the popup slides out
    EXPECT_TRUE(popup->gameObject()->activeSelf());
}

TEST_F(AdsBanners, MrecsSwitchedOffStillLoadButAShowHidesThem) {
    for (bool remoteOff : {false, true}) {  // UseAdmobMrec off, then every ad off (ShowInter false)
        SCOPED_TRACE(remoteOff ? "ShowInter off" : "UseAdmobMrec off");
        // Both switches go back on at each round, since the first round leaves UseAdmobMrec off.
        data->_gameConfig.UseAdmobMrec = data->_gameConfig.ShowInter = true;
        Slot().ForceLoadOnCall = true;
        hub->LoadMrec(MrecName::Mrec_End_Level);
        hub->ShowMrec(MrecName::Mrec_End_Level, true);
        Frames(3);
        ASSERT_TRUE(Slot().mrecBanner->visible());
        if (remoteOff) data->_gameConfig.ShowInter = false;
        else data->_gameConfig.UseAdmobMrec = false;
        // Asking for a show while switched off does more than refuse: it takes down the banner
        // that is already visible.
        hub->ShowMrec(MrecName::Mrec_End_Level, true);
        EXPECT_FALSE(Slot().mrecBanner->visible());
        if (!remoteOff) {
            int loads = AdNetwork::LoadCount("m0");
            hub->LoadMrec(MrecName::Mrec_End_Level);  // the switch gates showing, not loading
            Frames(3);
            EXPECT_EQ(AdNetwork::LoadCount("m0"), loads + 1);
            EXPECT_FALSE(Slot().mrecBanner->visible());  // loaded while its popup is still open
        }
    }
    // The small strip asked for and switched off remotely before it loaded stays hidden.
    data->_gameConfig.ShowInter = true;
    hub->LoadSmallBanner(true);
    // The show is asked for while ads are still on and the switch goes off before the load is
    // answered. The switch therefore has to be looked at again when the banner loads, not just
    // when the show was asked for.
    hub->ShowSmallBanner();
    data->_gameConfig.ShowInter = false;
    Frames(3);
    ASSERT_TRUE(hub->bannerSmall->loaded());
    EXPECT_FALSE(hub->bannerSmall->visible());
}

TEST_F(AdsBanners, ASlotTheListLacksDoesNothing) {
    hub->ShowMrec(MrecName::Mrec_Spin, true);
    hub->HideMrec(MrecName::Mrec_Spin);
    Frames(2);
    // An unknown name must not start a load on some other slot; it only leaves a log line.
    EXPECT_EQ(AdNetwork::TotalLoadCount(), 0);
    EXPECT_TRUE(log.Contains("ShowMrec: no medium-rectangle slot Mrec_Spin"));
    EXPECT_TRUE(log.Contains("HideMrec: no medium-rectangle slot Mrec_Spin"));
    EXPECT_FALSE(hub->CheckMrec(MrecName::Mrec_Spin));
}

TEST_F(AdsBanners, AnUnshownBannerIsKeptNinetySecondsAndAShownOneIsReplaced) {
    hub->LoadMrec(MrecName::Mrec_End_Level);
    Frames(3);
    auto first = Slot().mrecBanner;
    Advance(60);
    hub->LoadMrec(MrecName::Mrec_End_Level);
    // After 60 s the second request keeps the same banner. The 31 s added below make 91, past the
    // ninety, and the next request replaces it.
    EXPECT_EQ(Slot().mrecBanner, first);
    Advance(31);
    hub->LoadMrec(MrecName::Mrec_End_Level);
    Frames(3);
    EXPECT_NE(Slot().mrecBanner, first);
    // The copy taken earlier still refers to the replaced banner, which lets the test see that it
    // was destroyed and not just dropped.
    EXPECT_TRUE(first->destroyed());
    auto second = Slot().mrecBanner;
    hub->ShowMrec(MrecName::Mrec_End_Level, true);
    hub->LoadMrec(MrecName::Mrec_End_Level);  // shown once: replaced at the next request
    // The clock has not been moved on since this banner loaded, so it is replaced for having been
    // shown, not for its age. No frame is needed either: the new banner is made within the call.
    EXPECT_NE(Slot().mrecBanner, second);
}

TEST_F(AdsBanners, AFailingMrecWaterfallIsCappedAndTheSplashSlotCountsOnce) {
    sdk::ServicesSettings::SetDocumentForTests(Units({{"fill", false}, {"loadSeconds", 0}}));
    // From here the slot goes by the splash name and Slot() must not be used.
    Slot().mrecName = MrecName::Mrec_Open;
    auto mrecLoads = [] { return AdNetwork::LoadCount("m0") + AdNetwork::LoadCount("m1") + AdNetwork::LoadCount("m2"); };
    hub->LoadMrec(MrecName::Mrec_Open);
    Frames(6);
    // One request walks through all three tiers, m0, m1 and m2, each of which fails once with
    // error 3, no fill.
    EXPECT_EQ(mrecLoads(), 3);
    EXPECT_EQ(log.Count("Banner_call_fail TypeAds=Mrec_Open Error=3"), 3u);
    // Three failed tiers still count as one finished slot, and the retry below does not add to it.
    EXPECT_EQ(hub->adCount, 1);
    hub->LoadMrec(MrecName::Mrec_Open);
    Frames(2);
    EXPECT_EQ(mrecLoads(), 3);  // capped
    // Past the thirty-second cap, the waterfall starts again at m0: its count goes to 2 and the
    // total from 3 to 6.
    Advance(31);
    hub->LoadMrec(MrecName::Mrec_Open);
    Frames(6);
    EXPECT_EQ(AdNetwork::LoadCount("m0"), 2);
    EXPECT_EQ(mrecLoads(), 6);
    EXPECT_EQ(hub->adCount, 1);
}

TEST_F(AdsBanners, PlacementFollowsTheAnchorAndTheScreenSize) {
    struct Case {
        int w, h;
        float scale;
        RectanglePosition pos;
        // Added to the anchored position with y pointing up, while the result's y points down.
        // BottomLeft with {0, 10} gives 110 - 10 = 100, and with {0, -4} in portrait 390 + 4 =
        // 394. Nothing holds the banner on the screen: TopRight with {5, 0} gives 345 where only
        // 340 fit.
        Pelko::Vector2Int offset;
        // Centring halves the room left: 340 / 2 = 170 and 110 / 2 = 55. In the scale 0 case it is
        // (384 - 106) / 2 = 139.
        int x, y;  // dp
    };
    // 1280x720 at scale 2: W 640, H 360, a 300x250 banner leaves 340 x 110.
    // 720x1280 at scale 2: W 360, H 640, leaving 60 x 390. Scale 0: 2.8125 and width 384,
    // with the 300 px banner taking 106 dp.
    const Case cases[] = {
        {1280, 720, 2, RectanglePosition::Center, {}, 170, 55},
        {1280, 720, 2, RectanglePosition::BottomLeft, {0, 10}, 0, 100},
        {1280, 720, 2, RectanglePosition::TopRight, {5, 0}, 345, 0},
        {1280, 720, 2, RectanglePosition::Bottom, {}, 170, 110},
        {1280, 720, 2, RectanglePosition::Left, {}, 0, 55},
        {1280, 720, 2, RectanglePosition::Right, {}, 340, 55},
        {1280, 720, 2, RectanglePosition::Top, {}, 170, 0},
        {1280, 720, 2, RectanglePosition::TopLeft, {}, 0, 0},
        {1280, 720, 2, RectanglePosition::BottomRight, {-16, 0}, 324, 110},
        {720, 1280, 2, RectanglePosition::Center, {}, 30, 195},
        {720, 1280, 2, RectanglePosition::Left, {}, 0, 195},
        {720, 1280, 2, RectanglePosition::Right, {}, 60, 195},
        {720, 1280, 2, RectanglePosition::Top, {}, 30, 0},
        {720, 1280, 2, RectanglePosition::Bottom, {}, 30, 390},
        {720, 1280, 2, RectanglePosition::TopLeft, {}, 0, 0},
        {720, 1280, 2, RectanglePosition::TopRight, {}, 60, 0},
        {720, 1280, 2, RectanglePosition::BottomLeft, {0, -4}, 0, 394},
        {720, 1280, 2, RectanglePosition::BottomRight, {}, 60, 390},
        {720, 1280, 0, RectanglePosition::Top, {}, 139, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + ToString(c.pos));
        sdk::ServicesSettings::SetDocumentForTests({{"ads", {{"deviceScale", c.scale}}}});
        engine::Device::SetScreenSize(c.w, c.h);
        auto view = sdk::ads::BannerView::Create("p", sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::BottomLeft);
        ASSERT_TRUE(MrecBanner::SetBannerPos(view.get(), c.pos, c.offset));
        float s = c.scale > 0 ? c.scale : 1;  // the stand-in draws scale 0 as 1 px per dp
        // Expected values are in dp and the view reports pixels, so at scale 2 the first case's
        // 170 is compared as 340.
        EXPECT_FLOAT_EQ(view->pixelX(), c.x * s);
        EXPECT_FLOAT_EQ(view->pixelY(), c.y * s);
    }
    auto view = sdk::ads::BannerView::Create("p", sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::BottomLeft);
    // None names no anchor, so there is no position to compute and the call reports false.
    EXPECT_FALSE(MrecBanner::SetBannerPos(view.get(), RectanglePosition::None, {}));
}

TEST_F(AdsBanners, AWindowReportingNoSizeLeavesTheMrecPlacedForTheLastSizeUntilTheNextShow) {
    nlohmann::json doc = Units(Fill());
    doc["ads"]["deviceScale"] = 1;
    sdk::ServicesSettings::SetDocumentForTests(doc);
    hub->LoadMrec(MrecName::Mrec_End_Level);  // placed bottom left at 1280x720, 1 px per dp
    Frames(3);
    sdk::ads::BannerView& view = *Slot().mrecBanner;
    // At 1 px per dp, the bottom left leaves 720 - 250 = 470 above the banner.
    EXPECT_FLOAT_EQ(view.pixelY(), 470);
    // Moving the anchor makes the next show compute a new position, so the checks below can't pass
    // on the old one. Centred in the last real size it is (1280 - 300) / 2 = 490 and (720 - 250) /
    // 2 = 235.
    Slot().mrec_pos = RectanglePosition::Center;
    // A minimised window may report a zero side: the last real size holds, never a 0 divisor.
    for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Device::SetScreenSize(w, h);
        hub->ShowMrec(MrecName::Mrec_End_Level, true);
        EXPECT_TRUE(view.visible());
        EXPECT_FLOAT_EQ(view.pixelX(), 490);
        EXPECT_FLOAT_EQ(view.pixelY(), 235);
        // Hidden again so that each round goes through a full show, which is where the position is
        // worked out.
        hub->HideMrec(MrecName::Mrec_End_Level);
    }
    engine::Device::SetScreenSize(800, 600);  // restored smaller: 500 x 350 dp of room
    hub->ShowMrec(MrecName::Mrec_End_Level, true);
    EXPECT_FLOAT_EQ(view.pixelX(), 250);
    EXPECT_FLOAT_EQ(view.pixelY(), 175);
}

TEST_F(AdsBanners, WithoutASetScaleABannerKeepsItsSizeBesideTheScreensAtEveryWindowSize) {
    // The screens scale by the smaller of width / 1920 and height / 1080.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{2560, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Device::SetScreenSize(w, h);
        float ui = std::min(w / 1920.0f, h / 1080.0f);
        auto view = sdk::ads::BannerView::Create("p", sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::Center);
        // The banner's 250 units are always 375 of the screens' own units. At 1280x720 the screens
        // scale by 2/3 and the banner is 250 px high, and 250 / (2/3) = 375.
        EXPECT_FLOAT_EQ(view->GetHeightInPixels() / ui, 375);
        EXPECT_FLOAT_EQ(sdk::ads::MobileAds::GetDeviceSafeWidth() * sdk::ads::MobileAds::GetDeviceScale(), w);
    }
}

TEST_F(AdsBanners, TheSmallBannerLoadsHiddenAndShowsFromTheGarageOn) {
    // Only b0 is given an error, so the load has to move on to b1, which fills.
    sdk::ServicesSettings::SetDocumentForTests(Units(Fill(), {{"b0", {{"errorCode", 2}}}}));
    hub->LoadSmallBanner(true);
    Frames(4);
    ASSERT_TRUE(hub->bannerSmall);
    EXPECT_EQ(hub->bannerSmall->unitId(), "b1");  // the second tier
    EXPECT_TRUE(hub->bannerSmall->loaded());
    EXPECT_FALSE(hub->bannerSmall->visible());
    EXPECT_FALSE(hub->smallBannerLoading);
    hub->ShowSmallBanner();
    EXPECT_TRUE(hub->bannerSmall->visible());
    // Visible within the call, but the payment is noticed by a later frame, so none is logged yet.
    EXPECT_EQ(log.Count("AdRevenue"), 0u);  // paid when first seen loaded and visible
    Frames(3);
    EXPECT_EQ(log.Count("AdRevenue network=admob currency=USD"), 1u);
    hub->HideSmallBanner();
    hub->ShowSmallBanner();
    Frames(3);
    EXPECT_EQ(log.Count("AdRevenue"), 1u);  // one payment per load
    data->_gameConfig.ShowInter = false;  // ads switched off remotely
    hub->ShowSmallBanner();
    EXPECT_FALSE(hub->bannerSmall->visible());
}

TEST_F(AdsBanners, ACollapsibleBannerShowsAtOnceAndAsksForTheBottomCollapse) {
    // Has to be set before the load, because the request carrying the collapse setting is built
    // there.
    hub->collapseBanner = true;
    hub->LoadSmallBanner(true);
    ASSERT_TRUE(hub->bannerSmall);
    // Visible without a call to ShowSmallBanner and before the load is answered, unlike the plain
    // small banner.
    EXPECT_TRUE(hub->bannerSmall->visible());
    EXPECT_EQ(hub->bannerSmall->request().extras.at("collapsible"), "bottom");
    Frames(3);
    EXPECT_TRUE(hub->bannerSmall->visible());
    EXPECT_EQ(log.Count("AdRevenue network=admob currency=USD"), 1u);
}

} // namespace
