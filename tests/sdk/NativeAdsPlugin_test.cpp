// The stand-in native-ads plug-in on the stand-in Java bridge: found by class name, its
// full-screen ad calling the game's listener proxies on the plug-in's worker thread in
// the order things happen, and calls it cannot take refused without harm.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/NativeAdCard.h"
#include "sdk/ads/NativeAdsManager.h"
#include "sdk/bridge/HostPlayer.h"
#include "sdk/bridge/JavaBridge.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace sdk;
using bridge::JavaArgs;
using bridge::JavaRef;

namespace {

// Notes every listener call with the thread it came on.
struct Recorder : bridge::JavaProxy {
    using JavaProxy::JavaProxy;
    // Guards the two fields below, which listener calls write on the worker while the test thread
    // may read them.
    std::mutex mutex;
    std::vector<std::string> calls;
    bool allOnWorker = true;
    // Builds one line per call, such as "onPaidAdImpression n1 700" from a unit id and a 64-bit
    // amount. Arg gives a null pointer when an argument is absent or of another type, so a call
    // without arguments is noted by its name alone.
    void Invoke(std::string_view method, const JavaArgs& args) override {
        std::lock_guard lock(mutex);
        allOnWorker = allOnWorker && ads::AdNetwork::IsWorkerThread();
        std::string line(method);
        if (auto* unit = bridge::Arg<std::string>(args, 0)) line += " " + *unit;
        if (auto* micros = bridge::Arg<int64_t>(args, 1)) line += " " + std::to_string(*micros);
        calls.push_back(line);
    }
};

struct NativePlugin : ::testing::Test {
    engine::Engine engine;
    // As a member it captures from before SetUp until after TearDown, so its counts cover the
    // whole test.
    engine::LogCapture log;
    void SetUp() override {
        sdk::ServicesSettings::SetDocumentForTests(
            {{"ads",
              {{"units",
                {{"*", {{"fill", true}, {"loadSeconds", 0}, {"showSeconds", 1}, {"paidMicros", 700}, {"currency", "EUR"}}},
                 {"dry", {{"fill", false}}}}}}}});
    }
    // Ads stop first, while the dispatcher and the Java classes that their callbacks may need are
    // still in place.
    void TearDown() override {
        ads::MobileAds::Shutdown();
        engine::MainThreadDispatcher::Clear();
        bridge::JavaClass::Reset();
        sdk::ServicesSettings::Reset();
    }
    // Gets the plug-in through class names and method names alone, and starts it with the activity
    // read from the host player's static field. The result may be null when the class is not
    // found, so callers assert on it.
    static JavaRef Manager() {
        JavaRef cls = bridge::JavaClass::Find("com.pelko.kestrelbridge.Core.NativeAdsManager");
        EXPECT_TRUE(cls);
        JavaRef m = cls ? std::get<JavaRef>(cls->CallStatic("getInstance")) : nullptr;
        JavaRef player = bridge::JavaClass::Find(bridge::HostPlayer::kClassName);
        if (m) m->Call("initializeSdk", {std::get<JavaRef>(player->GetStatic("currentActivity"))});
        return m;
    }
    // The worker is drained on both sides of a frame: work queued by the test is finished before
    // the frame, and what the frame raises is delivered before the next one. A failed ASSERT here
    // leaves only this method, not the test that called it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(ads::AdNetwork::WaitIdle());
            engine.RunFrame(1.0f / 60);
            ASSERT_TRUE(ads::AdNetwork::WaitIdle());
        }
    }
};

TEST_F(NativePlugin, AFullScreenAdCallsItsListenersOnThePluginsWorkerInOrder) {
    JavaRef manager = Manager();
    ASSERT_TRUE(manager);
    auto ad = std::make_shared<Recorder>(ads::NativeAdsManager::kAdCallbackListener);
    auto close = std::make_shared<Recorder>(ads::NativeAdsManager::kAdCloseListener);
    // All ads made here share the same two listeners, so the calls of "n1" and "dry" land in one
    // list and their order can be compared.
    auto make = [&](const std::string& id) {
        return std::get<JavaRef>(manager->Call("CreateNativeAdFullScreen",
                                               {id, bridge::ProxyRef(ad), bridge::ProxyRef(close), 1, 0, 0}));
    };
    JavaRef full = make("n1");
    ASSERT_TRUE(full);
    // Refused with a call to the listener and not in silence: this is the "onAdDisplayedFailed n1"
    // that opens the expected list.
    full->Call("showNativeAds");  // not loaded yet
    full->Call("loadNativeAds");
    Frames(1);
    full->Call("showNativeAds");
    EXPECT_TRUE(ads::NativeAdCard::IsShowing());
    // 75 frames of 1/60 s make 1.25 s, which leaves a margin after that second.
    Frames(75);  // headless, the card closes itself after its second
    EXPECT_FALSE(ads::NativeAdCard::IsShowing());
    // The reference returned by make is dropped at the end of this statement, and the failed load
    // must still reach the listener.
    make("dry")->Call("loadNativeAds");
    Frames(1);
    std::lock_guard lock(ad->mutex);
    EXPECT_EQ(ad->calls, (std::vector<std::string>{"onAdDisplayedFailed n1", "onAdLoaded n1", "onAdOpened n1",
                                                   "onAdDisplayed n1", "onPaidAdImpression n1 700",
                                                   "onAdFailedToLoad dry"}));
    // The close listener gets no unit id, so the line is the bare method name.
    EXPECT_EQ(close->calls, std::vector<std::string>{"onAdClosed"});
    EXPECT_TRUE(ad->allOnWorker);
    EXPECT_TRUE(close->allOnWorker);
}

TEST_F(NativePlugin, TheCardStaysWholeInsideWindowsOfEveryShape) {
    JavaRef manager = Manager();
    ASSERT_TRUE(manager);
    auto ad = std::make_shared<Recorder>(ads::NativeAdsManager::kAdCallbackListener);
    auto close = std::make_shared<Recorder>(ads::NativeAdsManager::kAdCloseListener);
    JavaRef full = std::get<JavaRef>(manager->Call(
        "CreateNativeAdFullScreen", {std::string("n1"), bridge::ProxyRef(ad), bridge::ProxyRef(close), 60, 0, 0}));
    ASSERT_TRUE(full);
    full->Call("loadNativeAds");
    Frames(1);
    full->Call("showNativeAds");
    ASSERT_TRUE(ads::NativeAdCard::IsShowing());
    engine::Transform* card = ads::NativeAdCard::instance()->transform()->Find("Shade/Card");
    ASSERT_TRUE(card);
    // The shapes run from 4:3 at 800x600 to more than 3:1 at 3440x1080, and the same open card has
    // to adapt to each in turn.
    for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{2560.0f, 1080.0f}, std::pair{3440.0f, 1080.0f},
                        std::pair{800.0f, 600.0f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        // Static, so it holds for every canvas until it is changed again.
        engine::Canvas::SetScreenSizeOverride({w, h});
        Frames(2);
        engine::Canvas::ForceUpdateCanvases();  // what a window's frame does before it draws
        engine::Rect r = engine::RectTransform::Of(card)->WorldRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_LE(r.y + r.height, h);
        // Without a lower bound, a card shrunk to almost nothing would pass the four checks above.
        // At a height of 1080 it must be taller than 648.
        EXPECT_GT(r.height, h * 0.6f);  // and still a card you read
    }
    // Put back to zero so that later tests do not lay out at 800x600.
    engine::Canvas::SetScreenSizeOverride({0, 0});
}

TEST_F(NativePlugin, CallsItCannotTakeAreRefusedAndLogged) {
    EXPECT_FALSE(bridge::JavaClass::Find("com.pelko.kestrelbridge.Core.Missing"));
    JavaRef manager = Manager();
    ASSERT_TRUE(manager);
    // The same recorder under another interface name, so the plug-in has to look at the name a
    // proxy was made for.
    auto wrong = std::make_shared<Recorder>("some.other.Listener");
    // Listeners of the wrong interface, arguments of the wrong kinds, an unknown method.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(manager->Call(
        "CreateNativeAdFullScreen", {std::string("n1"), bridge::ProxyRef(wrong), bridge::ProxyRef(wrong), 1, 2, 3})));
    // The number 5 stands where the method expects a unit id as a string. The refusal is an empty
    // result, not an exception.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(manager->Call("LoadNativeBanner", {5})));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(manager->Call("ShowEverything")));
    // Four refusals so far, the missing class, the wrong listeners, the wrong argument and the
    // unknown method, and four lines from the bridge.
    EXPECT_EQ(log.Count("[JavaBridge]"), 4u);
    // Before its start the plug-in loads nothing.
    ads::NativeAdsManager::Reset();
    manager->Call("LoadNativeBanner", {std::string("b1")});
    // The refused call must stop in the plug-in, before it counts as a load in the network.
    EXPECT_EQ(ads::AdNetwork::LoadCount("b1"), 0);
    EXPECT_TRUE(log.Contains("[NativeAdsManager] LoadNativeBanner before initializeSdk; refused"));
    // Without the host activity the plug-in cannot start.
    bridge::HostPlayer::SetActivityAvailable(false);
    JavaRef player = bridge::JavaClass::Find(bridge::HostPlayer::kClassName);
    // The field still yields a JavaRef, only an empty one; std::get would throw if it held another
    // type.
    EXPECT_FALSE(std::get<JavaRef>(player->GetStatic("currentActivity")));
    // Hands over the empty activity the way a caller would that did not check it, and the plug-in
    // must stay unstarted.
    manager->Call("initializeSdk", {JavaRef()});
    EXPECT_FALSE(ads::NativeAdsManager::Instance()->initialized());
}

} // namespace
