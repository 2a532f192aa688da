// The native-ads plug-in bridge: the listener proxies' hand-over to the main thread, the
// plug-in's string callbacks, the native banner requests and their refresh, and the
// full-screen native interstitial of a useNative unit.
#include "tests/services/AdsFixture.h"

#include "engine/io/Device.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "sdk/ads/BannerOverlay.h"
#include "sdk/ads/NativeAdCard.h"
#include "sdk/ads/NativeAdsManager.h"
#include "sdk/bridge/HostMessages.h"
#include "sdk/bridge/HostPlayer.h"
#include "services/ads/AdCallbackProxy.h"
#include "services/ads/AdCloseProxy.h"
#include "services/ads/AdmobNativeUI.h"
#include "services/ads/NativeAdFullScreen.h"

#include <cmath>
#include <thread>

using namespace adstest;
using Pelko::InterName;
using Pelko::NativeName;
using sdk::ads::AdNetwork;
using sdk::bridge::JavaArgs;

namespace {

// The app-flow manager without its start-up sequence.
struct QuietGameManager : GameManager {
    // Left empty so the frames a test runs after adding this component don't run the base Start;
    // each test sets dataManager itself and calls only what it needs.
    void Start() override {}
};

struct AdsNative : AdsFixture {
    void SetUp() override {
        AdsFixture::SetUp();
        auto unit = [](NativeName name, std::vector<std::string> ids) {
            auto n = std::make_shared<Pelko::AdmobNative>();
            n->nativeName = name;
            n->native_android = std::move(ids);
            return n;
        };
        // The base SetUp has to come first because it creates the hub. The age unit gets an id of
        // its own, "unused", so a load count on that id would show whether a request took it
        // instead of the banner's "nb0".
        hub->NativeAds = {unit(NativeName::Native_Banner, {"nb0"}), unit(NativeName::Native_Age, {"unused"})};
    }
    void TearDown() override {
        sdk::bridge::JavaClass::Reset();
        AdsFixture::TearDown();
    }
    // The default interstitial unit served by the plug-in's full-screen ad.
    Pelko::AdmobInter& NativeInter(float timeLeft = 1) {
        // The global UseNative switch and the unit's own useNative flag are set together here. The
        // cast drops any fraction, so 1.9 would give one second. The returned reference is the
        // hub's own unit, so what a test changes on it is what the hub sees.
        data->_gameConfig.UseNative = true;
        data->_gameConfig.TimeLeftNativeAds = static_cast<int>(timeLeft);
        Inter().useNative = true;
        return Inter();
    }
    // Calls the plug-in's listener method from a thread of its own, as the plug-in does.
    static void FromPluginThread(const std::shared_ptr<sdk::bridge::JavaProxy>& proxy, std::string method,
                                 JavaArgs args) {
        // The join ends the foreign thread before this returns, which keeps the by-reference
        // captures valid. A handler's effect still needs a later frame, so callers run Frames
        // before they check anything.
        std::thread([&] { proxy->Invoke(method, args); }).join();
    }
};

// Eleven calls are made on two proxies and two of them are refused, which leaves nine entries. The
// close event sits between events of the other proxy, so the test also checks that order holds
// across proxies and not just within one.
TEST_F(AdsNative, ListenerCallsFromThePluginThreadReachTheMainThreadInTheirOrder) {
    auto cb = std::make_shared<Pelko::AdCallbackProxy>();
    auto close = std::make_shared<Pelko::AdCloseProxy>();
    std::vector<std::string> seen;
    bool allOnMain = true;
    auto note = [&](std::string what) {
        // The flag is accumulated with "and", so a single handler running off the main thread
        // leaves it false for the rest of the test.
        allOnMain = allOnMain && engine::MainThreadDispatcher::IsMainThread();
        seen.push_back(std::move(what));
    };
    cb->OnAdLoadedEvent = [&](const std::string& u) { note("loaded " + u); };
    cb->OnPaidAdImpressionEvent = [&](const Pelko::NativeAdsInfo& i) {
        note("paid " + i.adUnit + " " + std::to_string(i.adValue) + " " + i.currencyCode + " " +
             std::to_string(i.precisionType) + " " + i.mediationAdapterName);
    };
    cb->OnAdFailedToLoadEvent = [&](const std::string& u, const std::string& e) { note("failed " + u + " " + e); };
    cb->OnAdClickedEvent = [&](const std::string& u) { note("clicked " + u); };
    cb->OnAdDisplayedEvent = [&](const std::string& u) { note("displayed " + u); };
    cb->OnAdOpenedEvent = [&](const std::string& u) { note("opened " + u); };
    cb->OnAdDisplayFailedEvent = [&](const std::string& u, const std::string& e) { note("displayfail " + u + " " + e); };
    cb->OnAdSwipeGestureClickedEvent = [&](const std::string& u) { note("swipe " + u); };
    close->OnAdClosedEvent = [&] { note("closed"); };

    std::thread plugin([&] {
        cb->Invoke("onAdLoaded", {std::string("n1")});
        cb->Invoke("onAdOpened", {std::string("n1")});
        cb->Invoke("onAdDisplayed", {std::string("n1")});
        // The value goes in as a 64-bit integer and the precision as a plain int. Argument kinds
        // matter to the proxy, as the refused 42 below shows, so the explicit int64_t should stay.
        cb->Invoke("onPaidAdImpression", {std::string("n1"), int64_t{1500}, std::string("USD"), 2, std::string("net")});
        cb->Invoke("onAdClicked", {std::string("n1")});
        cb->Invoke("onAdSwipeGestureClicked", {std::string("n1")});
        cb->Invoke("onAdLoaded", {42});                 // wrong kind: refused
        cb->Invoke("onAdVanished", {std::string("n1")});  // no such method: refused
        close->Invoke("onAdClosed", {});
        cb->Invoke("onAdFailedToLoad", {std::string("n2"), std::string("No fill.")});
        cb->Invoke("onAdDisplayedFailed", {std::string("n2"), std::string("gone")});
    });
    // The thread must be finished before seen is read. After the join an empty list means that the
    // events are waiting for a frame, not that the calls have yet to be made.
    plugin.join();
    EXPECT_TRUE(seen.empty());  // nothing runs on the plug-in's thread
    Frames(1);
    const std::vector<std::string> expected = {
        "loaded n1", "opened n1", "displayed n1", "paid n1 1500 USD 2 net", "clicked n1", "swipe n1",
        "closed", "failed n2 No fill.", "displayfail n2 gone"};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(allOnMain);
    // One line for the argument of the wrong kind and one for the unknown method name.
    EXPECT_EQ(log.Count("[AdCallbackProxy]"), 2u);
}

// Each case sends one message to the object named "AdsController", the name the fixture gives the
// hub's object, and then reads the log. Failure and revenue messages carry a JSON record, while
// the loaded and impression messages carry the bare unit id.
TEST_F(AdsNative, OnlyTheSixCallbacksAreTakenAndTheirRecordsAreReadWithCare) {
    struct Case {
        const char* method;
        const char* argument;
        const char* expect;  // a log line that must appear, or null: no analytics and no revenue
    } cases[] = {
        {"OnAndroidNativeAdLoaded", "nb0", "Native_ready ad_id=nb0"},
        {"OnAndroidNativeAdImpression", "nb0", "Native_impression ad_id=nb0"},
        {"OnAndroidFailedToLoad", R"({"adUnit": "nb0", "message": 3})", "Native_call_fail ad_id=nb0"},
        {"OnAndroidFailedToLoad", R"({"message": 2})", "HandleAdFailedToLoad: 2"},  // no unit: sent for ""
        {"OnImpressAds", R"({"adUnit": "nb0", "adValue": 1500, "currencyCode": "USD"})", "currency=USD revenue=0.0015"},
        {"OnAndroidFailedToLoad", "", nullptr},
        {"OnAndroidFailedToLoad", "{\"adUnit\": ", nullptr},
        {"OnAndroidFailedToLoad", "[3]", nullptr},
        {"OnAndroidFailedToLoad", R"({"adUnit": "nb0"})", nullptr},
        {"OnAndroidFailedToLoad", R"({"adUnit": "nb0", "message": "three"})", nullptr},
        {"OnImpressAds", "", nullptr},
        {"OnImpressAds", "not json", nullptr},
        {"OnImpressAds", R"({"adUnit": "nb0", "currencyCode": "USD"})", nullptr},
        {"OnImpressAds", R"({"adUnit": "nb0", "adValue": 1.5, "currencyCode": "USD"})", nullptr},
        {"OnImpressAds", R"({"adValue": 1500, "currencyCode": null})", nullptr},
        {"onandroidnativeadloaded", "nb0", nullptr},
        {"OnAndroidNativeAdLoaded ", "nb0", nullptr},
        {"Destroy", "nb0", nullptr},
        {"OnDestroy", "", nullptr},
    };
    // The adValue in a record counts millionths of the currency, so 1500 must be logged as 1500 /
    // 1000000 = 0.0015. A fractional 1.5, a null currency or a number given as text makes the
    // record unusable, and nothing may then reach analytics.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + "(" + c.argument + ")");
        // A fresh capture for each case keeps the lines of earlier cases out of its checks. The
        // fixture's own log goes on collecting over the whole loop and serves the totals after it.
        engine::LogCapture each;
        sdk::bridge::HostMessages::Send("AdsController", c.method, c.argument);
        Frames(3);
        if (c.expect) {
            EXPECT_TRUE(each.Contains(c.expect));
        } else {
            // A rejected message may still log a warning; only the analytics event and the revenue
            // line are ruled out.
            EXPECT_FALSE(each.Contains("[FirebaseLogger] Native_"));
            EXPECT_FALSE(each.Contains("AdRevenue"));
        }
    }
    // The four are the lower-case name, the name with a trailing space, Destroy and OnDestroy.
    // Names must match exactly, and a message can't reach the hub's other methods.
    EXPECT_EQ(log.Count("which is no callback; ignored"), 4u);
    EXPECT_TRUE(log.Contains("[AdsController] OnImpressAds ignored: no \"adValue\""));
}

// The name passed to RequestNative decides whether the UseAdmobBanner switch applies, but not
// which id is loaded. With the switch off, the banner request is dropped while the age request
// goes through and loads "nb0".
TEST_F(AdsNative, EveryNativeRequestLoadsTheBannerUnitsIdAndOnlyTheBannerNameWaitsForTheSwitch) {
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<Pelko::AdmobNativeUI>();
    data->_gameConfig.UseAdmobBanner = false;
    hub->RequestNative(NativeName::Native_Banner, panel);
    Frames(3);
    // A refused request also hides the panel that was handed in with it.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(AdNetwork::TotalLoadCount(), 0);
    hub->RequestNative(NativeName::Native_Age);
    Frames(3);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 1);
    EXPECT_EQ(AdNetwork::LoadCount("unused"), 0);
    EXPECT_TRUE(log.Contains("Native_ready ad_id=nb0"));
    EXPECT_TRUE(log.Contains("Native_impression ad_id=nb0"));
    ASSERT_TRUE(sdk::ads::BannerOverlay::instance());
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 1);  // the strip along the bottom
    // A name without a unit in the hub's list loads nothing, so the count below stays at 1 even
    // though the other requests all share the banner's id.
    hub->RequestNative(NativeName::Native_Daily);  // no such unit
    hub->RemoveNativeAndroid();
    Frames(2);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 1);
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 0);
    // Emptying the banner unit's ids stops the age request too, although the age unit still has
    // one. The total stays at 1.
    hub->FindNative(NativeName::Native_Banner)->native_android.clear();
    hub->RequestNative(NativeName::Native_Age);
    Frames(2);
    EXPECT_EQ(AdNetwork::TotalLoadCount(), 1);
}

TEST_F(AdsNative, AClickOnTheStripAndTheCloseOfWhatItOpenedAskForANewBanner) {
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
    gm->dataManager = data;
    // The banner name waits for this switch, so without it neither the first request nor the later
    // ones would load.
    data->_gameConfig.UseAdmobBanner = true;
    hub->RequestNative(NativeName::Native_Banner);
    Frames(3);
    ASSERT_TRUE(sdk::ads::NativeAdsManager::Instance()->banner());
    sdk::ads::NativeAdsManager::Instance()->ClickBanner();
    Frames(4);  // each frame waits for the plug-in, whose click page closes a second later
    EXPECT_EQ(log.Count("Native android ads nb0 clicked!!"), 1u);
    EXPECT_EQ(log.Count("Native android ads nb0 closed!!"), 1u);
    // The first request makes 1, the click 2 and the close of the opened page 3. The strip is
    // replaced each time and not stacked, so one is shown at the end.
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 3);  // one new request after each
    EXPECT_EQ(sdk::ads::BannerOverlay::instance()->shownCount(), 1);
}

// Covers two separate reasons for a native load to fail: first no plug-in at all, then a plug-in
// but no unit id. Each has its own log line, and neither may reach the network.
TEST_F(AdsNative, WithoutTheHostActivityThereIsNoPluginAndNothingBreaks) {
    sdk::bridge::HostPlayer::SetActivityAvailable(false);
    // The manager made at start is dropped first, so that the null check below shows what
    // InitAdsAndroid does without an activity and not what an earlier call left behind.
    hub->_nativeAdsManager.reset();
    hub->InitAdsAndroid();
    EXPECT_FALSE(hub->_nativeAdsManager);
    EXPECT_TRUE(log.Contains("Native ads: could not get the current activity"));
    data->_gameConfig.UseAdmobBanner = true;
    hub->RequestNative(NativeName::Native_Banner);
    // A useNative splash unit cannot load: the slot still counts and the unit is not ready.
    Pelko::AdmobInter& open = *hub->FindInter(InterName::Inter_Open);
    data->_gameConfig.UseNative = true;
    open.useNative = true;
    int before = hub->adCount;
    hub->LoadAdmobInter(InterName::Inter_Open);
    EXPECT_FALSE(open.isLoading);
    EXPECT_FALSE(open.isReady);
    // A load that can't even be asked for still adds to adCount. Code waiting for the splash slots
    // to be answered would otherwise wait for an answer that never comes.
    EXPECT_EQ(hub->adCount, before + 1);
    EXPECT_TRUE(log.Contains("Inter_Open: no native-ads plug-in; the native interstitial is not loaded"));
    open.inter_android.clear();
    // The activity comes back only after the ids are cleared, so the next load gets past the
    // plug-in check and stops at the missing id.
    sdk::bridge::HostPlayer::SetActivityAvailable(true);
    hub->InitAdsAndroid();
    open.LoadAndroidInter();
    EXPECT_TRUE(log.Contains("Inter_Open: no unit id"));
    Frames(3);
    EXPECT_EQ(AdNetwork::LoadCount("open0"), 0);
    // The banner request made while there was no plug-in isn't kept and sent once the plug-in is
    // back.
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 0);
}

// The checks sit on both sides of the 15 second interval. Two frames and 14.5 s come to about
// 14.53 s, with one load; 0.7 s more makes 15.23 s, with two; another 15.2 s makes 30.43 s, with
// three.
TEST_F(AdsNative, TheNativeBannerIsAskedForAgainEveryTimeLoadNativeSecondsWhileTheSmallOneIsUnused) {
    // The refresh depends on the network being reachable, so the state is fixed here and the
    // result doesn't hang on the machine running the test.
    engine::Device::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
    gm->dataManager = data;
    data->isLoaded = true;
    data->_gameConfig.UseAdmobBanner = true;
    data->_gameConfig.TimeLoadNative = 15;
    hub->useSmallBanner = false;
    gm->ShowNativeDefault();  // as the garage's arrival does
    Frames(2);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 1);
    Seconds(14.5f);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 1);
    Seconds(0.7f);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 2);
    Seconds(15.2f);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 3);
    engine::Device::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    // Sixteen seconds is longer than the interval, so a refresh would have fallen due in this
    // time. The same holds for the wait with the small banner below.
    Seconds(16);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 3);  // offline: no refresh
    engine::Device::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    hub->useSmallBanner = true;
    Seconds(16);
    EXPECT_EQ(AdNetwork::LoadCount("nb0"), 3);  // the small banner is in use
    // The override outlives the test object and the fixture's TearDown doesn't clear it, so it is
    // removed here to keep it from later tests.
    engine::Device::SetReachabilityOverride(std::nullopt);
}

// Follows one ad from load through show and close to the next preload. The unit's flags, the
// stopped game time, the muted sound and the single callback are checked at each stage.
TEST_F(AdsNative, AUseNativeInterstitialShowsTheNativeCardMutedAndComesBackOnceWithSoundAndTime) {
    Pelko::AdmobInter& unit = NativeInter(1);
    hub->LoadAdmobInter(InterName::Inter_Default);
    EXPECT_TRUE(unit.isLoading);
    Frames(3);
    ASSERT_TRUE(unit.isReady);
    EXPECT_FALSE(unit.isLoading);
    EXPECT_TRUE(hub->IsInterReady());
    EXPECT_EQ(AdNetwork::LoadCount("i0"), 1);  // the first id, no waterfall
    // Kept to compare after the close, where the preload must reuse this ad and not make another.
    auto shownAd = unit._naAd;
    int done = 0;
    hub->ShowInter("Start_Level", [&] { ++done; });
    Frames(3);
    ASSERT_TRUE(sdk::ads::NativeAdCard::IsShowing());
    EXPECT_FALSE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // With the three frames before, this is 23 frames or about 0.38 s since the show was asked
    // for, so the one-second card is still up when the muted volume is read.
    Frames(20);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_TRUE(log.Contains("OnAdOpenedEvent"));
    EXPECT_TRUE(log.Contains("OnPaidAdImpressionEvent: adUnit:i0 | mediationAdapterName:StandInNative | adValue:1500"));
    EXPECT_FALSE(log.Contains("AdRevenue"));  // the plug-in's full-screen paid value is only logged
    Seconds(1.2f);  // headless: the card closes itself when its second is up
    EXPECT_FALSE(sdk::ads::NativeAdCard::IsShowing());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The callback and the game time are back as soon as the card is gone, but the volume and
    // ShowAds are checked only after this further wait of a little over a second.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(hub->ShowAds);
    // preload: the same plug-in ad loads again at once.
    EXPECT_EQ(unit._naAd, shownAd);
    EXPECT_EQ(AdNetwork::LoadCount("i0"), 2);
    EXPECT_TRUE(unit.isReady);
    EXPECT_EQ(done, 1);
}

TEST_F(AdsNative, ANativeShowThatFailsOrFindsNoAdStillGoesOnAndRestoresSoundAndTime) {
    // The setting for "i0" lets the ad load and then fails its show, so the failure comes after
    // the unit has reported ready and time has been stopped.
    sdk::ServicesSettings::SetDocumentForTests(Units(Fill(), {{"i0", {{"showErrorCode", 0}}}}));
    Pelko::AdmobInter& unit = NativeInter(1);
    int done = 0;
    // The callback runs inside this call, before any frame, so a player is never held up by an ad
    // that isn't there. The load it starts is the one the second show uses.
    unit.ShowAdmobInter([&] { ++done; }, "Start_Level");  // not ready: at once, and a load starts
    EXPECT_EQ(done, 1);
    Frames(3);
    ASSERT_TRUE(unit.isReady);
    unit.ShowAdmobInter([&] { ++done; }, "Start_Level");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Frames(3);
    // The failed show still calls back once, bringing the count from 1 to 2, and lets game time
    // run again.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(unit.isReady);
    EXPECT_TRUE(log.Contains("OnAdDisplayFailedEvent: Internal error."));
}

TEST_F(AdsNative, EventsOfAReplacedNativeAdChangeNothingButTheEndOfItsShow) {
    // With no fill neither load can succeed, so only the late event sent by hand below could make
    // the unit look ready.
    sdk::ServicesSettings::SetDocumentForTests(Units({{"fill", false}, {"loadSeconds", 0}}));
    Pelko::AdmobInter& unit = NativeInter(1);
    unit.LoadAndroidInter();
    // Holds on to the first ad after the unit has moved to the next, so its listener can still be
    // called.
    auto first = unit._naAd;
    unit.LoadAndroidInter();  // replaces it before either answered
    Frames(3);
    EXPECT_FALSE(unit.isReady);
    // A late "loaded" of the first ad must not make the second one look ready.
    FromPluginThread(first->NativeAdAdCallback, "onAdLoaded", {std::string("i0")});
    Frames(2);
    EXPECT_FALSE(unit.isReady);
    EXPECT_TRUE(log.Contains("OnAdLoadedEvent of a replaced native ad; ignored"));

    // A show of one ad, which is replaced while on screen: its close still ends the show.
    sdk::ServicesSettings::SetDocumentForTests(Units(Fill(60)));
    unit.LoadAndroidInter();
    Frames(3);
    ASSERT_TRUE(unit.isReady);
    int done = 0;
    unit.ShowAdmobInter([&] { ++done; }, "Start_Level");
    Frames(3);
    ASSERT_TRUE(sdk::ads::NativeAdCard::IsShowing());
    // From here the ad on screen and the unit's current ad part ways: shown stays with the old one
    // while the load below puts a new one in the unit.
    auto shown = unit._naAd;
    unit.LoadAndroidInter();
    Frames(3);
    EXPECT_TRUE(unit.isReady);  // the replacement loaded
    EXPECT_EQ(done, 0);
    // Only six frames, a tenth of a second, have passed since the show, so the card's own
    // one-second close hasn't come yet and this call is what ends it.
    shown->CloseNative();
    Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(unit.isReady);  // the replacement's readiness is its own
    FromPluginThread(shown->AdCloseProxy, "onAdClosed", {});  // a second close of the old ad
    Frames(2);
    // The show's callback is used up by the first close, so a repeated close event can't send the
    // game on twice.
    EXPECT_EQ(done, 1);
}

} // namespace

namespace {

// Builds an object with a RectTransform under the parent and returns the added component, ready to
// be put in a panel's field.
template <class T>
T* Child(const char* name, engine::Transform* parent) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->AddComponent<T>();
}

TEST_F(AdsNative, ANativeInterstitialPanelCountsItsCloseDownAndGoesOnceWhenClosed) {
    auto* panel = engine::GameObject::CreateWith<engine::RectTransform>("NativeInter")->AddComponent<Pelko::AdmobNativeUI>();
    panel->nativeName = Pelko::NativeUIName::Native_Inter;
    panel->txtClose = Child<engine::Text>("txtClose", panel->transform());
    panel->btnClose = Child<engine::Button>("btnClose", panel->transform());
    auto* spinner = engine::GameObject::CreateWith<engine::RectTransform>("Spinner", panel->transform());
    panel->adLoading = spinner->transform();
    panel->loadingNativeInter = true;
    int done = 0;
    panel->OnInterSuccess = [&] { ++done; };

    // For the first second the text reads 5 and the button can still be pressed. It is then locked
    // while the number falls by one each second, and at six seconds the text turns to X and the
    // button works again.
    panel->StartSequence(panel->ShowCloseButton());
    struct At {
        float seconds;  // since the countdown started
        const char* text;
        bool usable;
    };
    float elapsed = 0;
    for (At at : {At{0.5f, "5", true}, At{1.5f, "5", false}, At{2.5f, "4", false}, At{5.5f, "1", false},
                  At{6.5f, "X", true}}) {
        // The table holds times since the start, so only the difference is run: 0.5, 1, 1, 3 and 1
        // seconds. The samples fall on half seconds, well away from the changes, so frame rounding
        // can't tip them over.
        Seconds(at.seconds - elapsed);
        elapsed = at.seconds;
        SCOPED_TRACE(at.seconds);
        EXPECT_EQ(panel->txtClose->text(), at.text);
        EXPECT_EQ(panel->btnClose->interactable(), at.usable);
    }
    // 100 degrees a second about its own forward axis while the ad loads.
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, std::fmod(elapsed * 100, 360.0f), 1.0f);
    panel->OnNativeLoaded();
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_FALSE(panel->loadingNativeInter);

    // The panel pointer dangles once its object is destroyed. This handle turns false instead, so
    // it is the one to test after the close.
    engine::Ref<engine::GameObject> object(panel->gameObject());
    panel->OnNativeClose();
    EXPECT_EQ(done, 0);  // after the hide
    Seconds(1.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(object);
}

TEST_F(AdsNative, ANativeBannerPanelShowsWhenLoadedAndOutlinesItsHeadlineWhenDebugging) {
    auto* panel = engine::GameObject::CreateWith<engine::RectTransform>("NativeBanner")->AddComponent<Pelko::AdmobNativeUI>();
    panel->nativeName = Pelko::NativeUIName::Native_Banner;
    panel->isDebug = true;
    panel->adHeadline = Child<engine::Text>("Headline", panel->transform());
    auto* rect = engine::RectTransform::Of(panel->adHeadline->transform());
    // The 200 by 40 size is what the distances between the outline's corners are checked against
    // further down.
    rect->SetSizeDelta({200, 40});
    rect->SetAnchoredPosition({10, 20});
    int done = 0;
    panel->OnInterSuccess = [&] { ++done; };
    // The panel starts hidden so that the active check shows OnNativeLoaded turning it on.
    panel->gameObject()->SetActive(false);
    panel->OnNativeLoaded();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    engine::Transform* box = panel->transform()->Find(panel->colliderName);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->gameObject()->layer(), Pelko::AdmobNativeUI::kUILayer);
    auto* line = box->gameObject()->GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->loop);
    // The corners run round the rectangle in order, and the loop flag joins the last to the first.
    // In another order the lines would cross the headline.
    const std::vector<engine::Vector3> corners = {panel->V3TopLeft, panel->V3TopRight, panel->V3BottomRight,
                                                  panel->V3BottomLeft};
    EXPECT_EQ(line->positions(), corners);
    EXPECT_FLOAT_EQ(panel->V3TopRight.x - panel->V3TopLeft.x, 200);
    EXPECT_FLOAT_EQ(panel->V3TopLeft.y - panel->V3BottomLeft.y, 40);
    EXPECT_TRUE(log.Contains("===== "));
    panel->OnNativeLoaded();  // a second load reuses the outline
    // The two children are the headline and the outline; a second outline would make three.
    EXPECT_EQ(panel->transform()->childCount(), 2);
    panel->OnNativeClose();  // only an interstitial panel closes
    // The same wait in which the interstitial panel above has closed and called back, so a banner
    // panel that wrongly closed would be seen here.
    Seconds(1.5f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(done, 0);
}

} // namespace
