#include "tests/services/AdsFixture.h"

#include <thread>

using namespace adstest;
using Pelko::InterName;
using sdk::ads::AdNetwork;
using sdk::ads::AppState;
using sdk::ads::AppStateEventNotifier;

namespace {

using AdsStart = AdsFixture;

TEST_F(AdsStart, FirstRunCountsBothSplashSlotsOnceAndRaisesFirstAdsLoadedOnce) {
    data->_gameConfig.UseAdmobInterSplash = true;
    // With no language chosen yet the player counts as new, so both slots must come from real
    // answers.
    data->_gameData.chooseLang = false;
    int raised = 0;
    hub->OnFirstAdsLoaded = [&] { ++raised; };
    hub->InitSplashInter();
    Frames(4);
    EXPECT_EQ(AdNetwork::LoadCount("open0"), 1);
    EXPECT_EQ(hub->adCount, 2);  // the medium rectangle's failure and the interstitial's answer
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(hub->loadAllAds);
    EXPECT_EQ(AdNetwork::LoadCount("i0"), 1);
    EXPECT_EQ(AdNetwork::LoadCount("r0"), 1);
    // Later answers of the splash units are no new slots.
    hub->LoadAdmobInter(InterName::Inter_Open);
    hub->LoadMrec(Pelko::MrecName::Mrec_Open);
    Frames(3);
    EXPECT_EQ(hub->adCount, 2);
    EXPECT_EQ(raised, 1);
    // The splash interstitial shows without an interval test and leaves the interval alone.
    double last = hub->lastAdTime;
    int done = 0;
    hub->ShowInterSplash([&] { ++done; });
    Frames(5);
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(sdk::ads::AdOverlay::instance()->ad()->placement(), "Inter_Open");
    Seconds(2.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(hub->lastAdTime, last);
}

TEST_F(AdsStart, AReturningPlayerCountsOneSlotAtOnceAndWithoutTheSplashInterAllFormatsLoad) {
    data->_gameData.chooseLang = data->_gameData.chooseAge = true;
    hub->InitSplashInter();  // UseAdmobInterSplash is off
    Frames(3);
    EXPECT_EQ(hub->adCount, 2);  // one at once, one from SplashAdsLoaded
    EXPECT_EQ(AdNetwork::LoadCount("open0"), 0);
    EXPECT_EQ(AdNetwork::LoadCount("i0"), 1);
    // Taken after the splash has loaded everything, so any load from the repeated LoadAdmobAds
    // call would raise the total.
    int before = AdNetwork::TotalLoadCount();
    hub->LoadAdmobAds();  // a second time does nothing
    Frames(2);
    EXPECT_EQ(AdNetwork::TotalLoadCount(), before);
}

TEST_F(AdsStart, LaterConsentStartsTheNetworkAndLoadsEveryFormat) {
    hub->InitGoogleAds();
    Frames(3);
    EXPECT_TRUE(log.Contains("[AdsController] Admob init success"));
    EXPECT_EQ(AdNetwork::LoadCount("i0"), 1);
    EXPECT_EQ(AdNetwork::LoadCount("r0"), 1);
}

// A Background notice followed by a Foreground one makes a return. OnAppOpenLoad gets true when
// the ad is ready and false once it has been shown and closed, and the handler must run on the
// main thread although the notices came from another.
TEST_F(AdsStart, AFocusReturnFromAnotherThreadWaitsForAFreshAppOpenAdAndShowsIt) {
    hub->gameLoaded = true;
    std::vector<bool> loads;
    hub->OnAppOpenLoad = [&](bool b) {
        EXPECT_TRUE(engine::MainThreadDispatcher::IsMainThread());
        loads.push_back(b);
    };
    std::thread([] {
        AppStateEventNotifier::Notify(AppState::Background);
        AppStateEventNotifier::Notify(AppState::Foreground);
    }).join();
    Frames(4);
    EXPECT_EQ(loads, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("Openad_ready"));
    EXPECT_TRUE(hub->loadOpenAd);  // still awaited: the wait overlay shows it
    ASSERT_TRUE(hub->OpenAdsReady());
    hub->loadOpenAd = false;  // what the wait overlay does once the ad is there
    hub->ShowAdmobOpenAds();
    Frames(3);
    EXPECT_TRUE(hub->isShowingAppOpen);
    Seconds(2.5f);
    EXPECT_FALSE(hub->isShowingAppOpen);
    EXPECT_EQ(hub->openAd, nullptr);
    EXPECT_EQ(loads, (std::vector<bool>{true, false}));
}

TEST_F(AdsStart, FocusReturnsAreIgnoredBeforeTheGarageAndJustAfterAFullScreenAd) {
    auto returnToGame = [this] {
        AppStateEventNotifier::Notify(AppState::Background);
        AppStateEventNotifier::Notify(AppState::Foreground);
        Frames(3);
    };
    // Before gameLoaded is set the return isn't even logged. With ShowAds set, further down, it is
    // logged but still loads nothing.
    returnToGame();
    EXPECT_FALSE(log.Contains("Appstate foreground"));
    EXPECT_EQ(AdNetwork::LoadCount("o0"), 0);
    hub->gameLoaded = true;
    hub->ShowAds = true;  // an ad closed less than a second ago
    returnToGame();
    EXPECT_TRUE(log.Contains("Appstate foreground, ShowAds: True, loadOpenAd: False"));
    EXPECT_EQ(AdNetwork::LoadCount("o0"), 0);
}

TEST_F(AdsStart, AnAppOpenLoadThatCannotBeAskedForStopsAwaitingIt) {
    hub->gameLoaded = true;
    hub->openad_android.clear();
    hub->loadOpenAd = true;
    hub->LoadAdOpen(true);
    // No frame runs in between, so the flag is cleared inside the call. Left set, it would claim
    // an ad is on its way that nobody asked for.
    EXPECT_FALSE(hub->loadOpenAd);
    // So a later return, once remote configuration gave an id, is served.
    hub->SetOpenAdId("o0");
    AppStateEventNotifier::Notify(AppState::Background);
    AppStateEventNotifier::Notify(AppState::Foreground);
    Frames(3);
    EXPECT_EQ(AdNetwork::LoadCount("o0"), 1);
    EXPECT_TRUE(hub->IsAppOpenAvailable());
}

// The first id fails, the second is tried and fails too, and only then does the wait end. That
// gives two failure lines, one for each id.
TEST_F(AdsStart, AnAppOpenWaterfallThatFailsEverywhereEndsTheWait) {
    sdk::ServicesSettings::SetDocumentForTests(Units({{"fill", false}, {"loadSeconds", 0}}));
    hub->gameLoaded = true;
    hub->openad_android = {"o0", "o1"};
    hub->loadOpenAd = true;
    hub->LoadAdOpen(true);
    Frames(4);
    EXPECT_EQ(AdNetwork::LoadCount("o1"), 1);
    EXPECT_FALSE(hub->loadOpenAd);
    EXPECT_EQ(log.Count("Openad_call_fail Error=3"), 2u);
}

} // namespace
