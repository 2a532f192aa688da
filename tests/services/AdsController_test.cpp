#include "tests/services/AdsFixture.h"

using namespace adstest;
using Pelko::ADTYPE;
using Pelko::InterName;
using sdk::ads::AdNetwork;

namespace {

using AdsHub = AdsFixture;

TEST_F(AdsHub, WhenAdsAreDisabledInterstitialsGoOnAtOnceAndRewardedRequestsDoNothing) {
    LoadAll();
    // Both ads are held before the switch goes off, so what follows is due to the switch and not
    // to a missing ad.
    ASSERT_TRUE(Inter().IsReady());
    ASSERT_TRUE(Reward().IsReady());
    data->_gameConfig.ShowInter = false;
    int done = 0, earned = 0, broadcast = 0;
    hub->OnRewardComplete.Add([&](ADTYPE) { ++broadcast; });
    hub->ShowInter("Start_Level", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Contains("[AdsController] Remote config not show interstitial"));
    hub->ShowReward(ADTYPE::X3Gold, [&] { ++earned; });
    Seconds(4);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(broadcast, 0);
    EXPECT_FALSE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The interval runs from lastAdTime, and the first test uses up the shorter limit whatever its
// answer. Here 0.5 s fails against 1 s, 1.5 s fails against 60 s though it would have passed the
// first limit, and 60.5 s passes.
TEST_F(AdsHub, TheFirstIntervalTestUsesTimeFirstInterAndLaterOnesTheDuration) {
    data->_gameConfig.TimeFirstInter = 1;
    data->_gameConfig.DurationBetweenAds = 60;
    hub->lastAdTime = clock;
    Advance(0.5);
    EXPECT_FALSE(hub->IsDuration());  // first test, refused: consumed all the same
    Advance(1);
    EXPECT_FALSE(hub->IsDuration());  // 1.5 s: already measured against 60 s
    Advance(59);
    EXPECT_TRUE(hub->IsDuration());   // 60.5 s
    hub->lastAdTime = clock;
    Advance(60);
    EXPECT_FALSE(hub->IsDuration());  // exactly 60 s does not pass
    Advance(0.01);
    EXPECT_TRUE(hub->IsDuration());
}

TEST_F(AdsHub, AnInterstitialPlaysMutedWithTimeStoppedAndRunsItsContinuationOnceWhenClosed) {
    LoadAll();
    data->_gameConfig.DurationBetweenAds = 60;
    int done = 0;
    Advance(2);
    hub->ShowInter("Start_Level", [&] { ++done; });
    Frames(30);
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(sdk::ads::AdOverlay::instance()->ad()->placement(), "Start_Level");
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(hub->ShowAds);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);  // faded out in 0.25 s of unscaled time
    Seconds(2.2f);                                         // headless: the ad closes itself
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(hub->ShowAds);  // still for a second after the sound returns
    Seconds(1.1f);
    EXPECT_FALSE(hub->ShowAds);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(log.Count("Ad_inters_show_Success TypeAds=Inter_Default Placement=Start_Level level_id=1 mode_id=1"), 1u);
    EXPECT_EQ(log.Count("[FirebaseLogger] AdRevenue network=admob currency=USD revenue=0.0015"), 1u);
    // The completion restarted the interval: 30 s later the next one is refused.
    Advance(30);
    hub->ShowInter("complete_Level", [&] { ++done; });
    // A refused show still runs its continuation, or the game would wait at that point: done goes
    // from 1 to 2 with no ad played.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.Contains("Time less than duration config"));
    EXPECT_TRUE(Inter().IsReady());  // preloaded again after the show
}

TEST_F(AdsHub, ASecondShowWhileOneIsPendingGoesOnAtOnceAndTheFirstStillCompletesOnce) {
    LoadAll();
    int first = 0, second = 0;
    hub->ShowInter("Start_Level", [&] { ++first; });
    // No frame has run since the first call, so that show is still pending. The second must
    // neither replace its continuation nor queue another ad.
    hub->ShowInter("complete_Level", [&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    Seconds(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.Count("Ad_inters_show_Success"), 1u);
}

TEST_F(AdsHub, AnInterstitialThatIsNotReadyGoesOnAtOnceRestartsTheIntervalAndReloads) {
    data->_gameConfig.DurationBetweenAds = 60;
    // Set apart from the clock, so that the equality below proves the interval was restarted.
    hub->lastAdTime = 0;
    int done = 0;
    hub->ShowInter("Start_Level", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(hub->lastAdTime, clock);
    EXPECT_TRUE(log.Contains("Ad_inters_show_unavailable TypeAds=Inter_Default Placement=Start_Level"));
    // The reload goes out within the same call, starting at the first tier.
    EXPECT_EQ(AdNetwork::LoadCount("i0"), 1);
}

TEST_F(AdsHub, AWaterfallThatFailsAtEveryTierStopsAndIsCappedForThirtySeconds) {
    struct Case {
        const char* name;
        nlohmann::json unit;
        int code;
    };
    const Case cases[] = {{"no fill", {{"fill", false}, {"loadSeconds", 0}}, 3},
                          {"network error", {{"fill", true}, {"errorCode", 2}, {"loadSeconds", 0}}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::ServicesSettings::SetDocumentForTests(Units(c.unit));
        AdNetwork::ResetCounts();
        // The first case ends just after a failed waterfall, with the clock not moved on. Clearing
        // the count lets the second case load at once instead of being held by the cap.
        Inter().failCount = 0;
        log.Clear();
        hub->LoadAdmobInter(InterName::Inter_Default);
        Frames(5);
        for (const char* id : {"i0", "i1", "i2"}) EXPECT_EQ(AdNetwork::LoadCount(id), 1) << id;
        EXPECT_FALSE(Inter().isLoading);
        // One failure line for each of the three tiers.
        EXPECT_EQ(log.Count("Ad_inters_call_failed TypeAds=Inter_Default Error=" + std::to_string(c.code)), 3u);
        Advance(29);
        hub->LoadAdmobInter(InterName::Inter_Default);
        Frames(2);
        EXPECT_EQ(AdNetwork::TotalLoadCount(), 3);  // capped
        // 29 + 1.5 = 30.5 s since the last request, just past the cap.
        Advance(1.5);                                // more than 30 s since the last request
        hub->LoadAdmobInter(InterName::Inter_Default);
        Frames(5);
        EXPECT_EQ(AdNetwork::LoadCount("i0"), 2);  // starts again at the first tier
        EXPECT_EQ(AdNetwork::TotalLoadCount(), 6);
    }
}

TEST_F(AdsHub, TheSecondTierServesWhenTheFirstFails) {
    // The error is set for i0 alone; the other units keep the common fill, so the walk stops at i1
    // and i2 is not asked.
    sdk::ServicesSettings::SetDocumentForTests(Units(Fill(), {{"i0", {{"errorCode", 2}}}}));
    hub->LoadAdmobInter(InterName::Inter_Default);
    Frames(4);
    EXPECT_TRUE(Inter().IsReady());
    EXPECT_EQ(Inter().inter->unitId(), "i1");
    EXPECT_EQ(Inter().failCount, 0);
    EXPECT_EQ(AdNetwork::LoadCount("i2"), 0);
}

TEST_F(AdsHub, ANewerLoadReplacesTheHeldAdAndTheAnswerOfASupersededRequestIsIgnored) {
    // Both requests are out before either answers: only the second one's ad is kept.
    Inter().LoadAdmobInter(true);
    // A different id for the second request is what lets the test tell whose ad was kept.
    Inter().SetAdUnit("i0b", 0);
    Inter().LoadAdmobInter(true);
    Frames(3);
    ASSERT_TRUE(Inter().IsReady());
    EXPECT_EQ(Inter().inter->unitId(), "i0b");
    // The first request's answer is dropped before it is logged, so one line appears for two
    // loads.
    EXPECT_EQ(log.Count("Ad_inters_call_available"), 1u);
    auto held = Inter().inter;
    Inter().LoadAdmobInter(true);
    Frames(3);
    EXPECT_FALSE(held->CanShowAd());  // destroyed when the next one was asked for
    EXPECT_NE(Inter().inter, held);
}

TEST_F(AdsHub, SetAdUnitReplacesWithinTheListAndAppendsPastItsEnd) {
    Pelko::AdmobReward r;
    r.rw_android = {"a"};
    // Index 2 is past the end of a list of one: the id is appended at index 1 and no empty entry
    // is left between.
    r.SetAdUnit("b", 2);
    EXPECT_EQ(r.rw_android, (std::vector<std::string>{"a", "b"}));
    r.SetAdUnit("c", 0);
    EXPECT_EQ(r.rw_android, (std::vector<std::string>{"c", "b"}));
    hub->openad_android.clear();
    // The first id is appended to the empty list and the second replaces it, so the list does not
    // grow with repeated calls.
    hub->SetOpenAdId("x");
    hub->SetOpenAdId("y");
    EXPECT_EQ(hub->openad_android, (std::vector<std::string>{"y"}));
}

TEST_F(AdsHub, ARewardedAdPaysItsOwnReasonOnceWhenItsCountdownEnds) {
    LoadAll();
    std::vector<ADTYPE> got;
    int success = 0;
    hub->OnRewardComplete.Add([&](ADTYPE t) {
        // Listeners may touch game objects, so the broadcast has to arrive on the main thread.
        EXPECT_TRUE(engine::MainThreadDispatcher::IsMainThread());
        got.push_back(t);
    });
    hub->ShowReward(ADTYPE::X3Gold, [&] { ++success; });
    Frames(10);
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Asked again while it is on screen: ignored, the reason stays the show's own.
    hub->ShowReward(ADTYPE::Spin, nullptr);
    EXPECT_EQ(hub->currentAdType, ADTYPE::X3Gold);
    Seconds(3);
    // Compares the whole list, so a second broadcast or one for Spin would fail as well.
    EXPECT_EQ(got, std::vector<ADTYPE>{ADTYPE::X3Gold});
    EXPECT_EQ(success, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(log.Count("Ad_reward_show_Success TypeAds=Reward_Default Placement=X3Gold"), 1u);
    EXPECT_EQ(log.Count("AdRevenue"), 1u);
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_TRUE(Reward().IsReady());  // preloaded again
}

TEST_F(AdsHub, ARewardedAdClosedBeforeItsCountdownEndsPaysNothing) {
    sdk::ServicesSettings::SetDocumentForTests(Units({{"fill", true}, {"loadSeconds", 0}, {"showSeconds", 5}, {"closeEarly", true}}));
    LoadAll();
    int got = 0;
    hub->OnRewardComplete.Add([&](ADTYPE) { ++got; });
    hub->ShowReward(ADTYPE::GiftReward, nullptr);
    Frames(60);
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_TRUE(sdk::ads::AdOverlay::instance()->Close());
    // Longer than the full five seconds of the ad, so a reward paid late, at the original end of
    // the countdown, would be caught too.
    Seconds(6);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdsHub, ARewardedAdThatIsNotReadyGivesNoBroadcastAndReloads) {
    int got = 0;
    hub->OnRewardComplete.Add([&](ADTYPE) { ++got; });
    hub->ShowReward(ADTYPE::Spin, nullptr);
    Frames(3);
    // The ad that loads in these frames is kept for the next request; it does not play for the one
    // that was turned away.
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(log.Contains("Ad_reward_show_unavailable TypeAds=Reward_Default Placement=Spin mode_id=1 level_id=1"));
    EXPECT_TRUE(Reward().IsReady());
}

TEST_F(AdsHub, AShowThatFailsRestoresSoundAndTimeAndGoesOn) {
    // Code 0 is a real error here, not the absence of one: the show fails and the log carries
    // Error=0.
    sdk::ServicesSettings::SetDocumentForTests(Units({{"fill", true}, {"loadSeconds", 0}, {"showErrorCode", 0}}));
    LoadAll();
    int done = 0;
    hub->ShowInter("Start_Level", [&] { ++done; });
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(log.Contains("Ad_inters_show_Failed TypeAds=Inter_Default Placement=Start_Level level_id=1 mode_id=1 Error=0"));
    hub->ShowReward(ADTYPE::Spin, nullptr);
    Frames(5);
    EXPECT_TRUE(log.Contains("Ad_reward_show_Failed"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Leaves time for the sound to fade back in and for ShowAds, which stays on for a while after
    // that, to drop.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(hub->ShowAds);
}

TEST_F(AdsHub, AVolumeFadeStartedDuringAnotherCompletesTheEarlierOneFirst) {
    engine::AudioListener::SetVolume(1);
    hub->SetVolumeFade(0, 10);
    // A tenth of a second into a ten-second fade, so the volume has barely left 1.
    Frames(6);
    EXPECT_GT(engine::AudioListener::volume(), 0.9f);
    hub->SetVolumeFade(0.5f, 10);  // the first jumps to 0, the second starts from there
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    Frames(60);  // a tenth of the way up to 0.5, eased
    // Even progress would give 0.05 here; the bounds leave room for the easing curve but exclude a
    // jump to 0.5.
    EXPECT_GT(engine::AudioListener::volume(), 0.04f);
    EXPECT_LT(engine::AudioListener::volume(), 0.2f);
}

TEST_F(AdsHub, QueuedActionsAreDroppedWhenTheHubIsGone) {
    int ran = 0;
    hub->ExecuteAction([&] { ++ran; });
    EXPECT_EQ(ran, 0);  // the next frame, not now
    Frames(1);
    EXPECT_EQ(ran, 1);
    hub->ExecuteAction([&] { ++ran; });
    // The hub goes at once, before the frame that would have run the queued action, and must not
    // be used after this line.
    engine::DestroyImmediate(hub->gameObject());
    Frames(2);
    EXPECT_EQ(ran, 1);
}

TEST_F(AdsHub, MaxAndIronPathsAnswerWithoutANetwork) {
    int done = 0;
    hub->Mediation = Pelko::AD_MEDIATION::MAX;
    hub->ShowInter("Start_Level", [&] { ++done; });
    hub->ShowReward(ADTYPE::Spin, [&] { ++done; });  // MAX runs the callback, without a broadcast
    EXPECT_EQ(done, 2);
    hub->Mediation = Pelko::AD_MEDIATION::IRON;
    // Without this path's own interstitial, the AdMob one is the fallback. Switching it off leaves
    // nothing to show, and the continuation still runs.
    data->_gameConfig.UseAdmobInter = false;
    hub->ShowInter("Start_Level", [&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(log.Contains("Ad_inters_show_unavailable TypeAds=ironsrc"));
    EXPECT_TRUE(log.Contains("Don't have interstitial, don't use admob inter"));
    hub->ShowReward(ADTYPE::Spin, [&] { ++done; });
    // Unlike MAX, this path does not run the reward callback, so the count stays at 3.
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(hub->IsInterReady());
}

} // namespace
