/*
 * Runs ad loads and full-screen ads against a settings document that says, per ad unit, whether a
 * load fills or fails, and checks the answers, the thread they arrive on and the order of events.
 * Loads, posted work and app-state changes are handled on AdNetwork's worker, so the tests call
 * WaitIdle or WaitDue before they read what a callback wrote. Answers routed to the main thread
 * need a MainThreadDispatcher::RunPending after that. Settings, load counts and queued callbacks
 * are process-wide, so the fixture resets them around each test.
 */
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/FullScreenAd.h"
#include "sdk/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sdk::ads;

namespace {

struct StandInNetwork : ::testing::Test {
    // The "*" entry serves units without one of their own, such as "any-id". "bad" has both an
    // error code and fill set, which pins down that the error code decides.
    void SetUp() override {
        sdk::ServicesSettings::SetDocumentForTests(
            {{"ads",
              {{"startSeconds", 0},
               {"units",
                {{"*", {{"fill", true}, {"loadSeconds", 0}, {"showSeconds", 1}, {"paidMicros", 2500}, {"currency", "EUR"}}},
                 {"dry", {{"fill", false}}},
                 {"broken", {{"errorCode", 2}}},
                 {"bad", {{"errorCode", 1}, {"fill", true}}}}}}}});
        // The first test expects a count of exactly 1 per unit, so counts from an earlier test in
        // the same process must not carry over.
        AdNetwork::ResetCounts();
    }
    // Ads stop before the dispatcher is cleared. The other way round, work still running on the
    // worker could queue a callback that the next test would then run.
    void TearDown() override {
        MobileAds::Shutdown();
        engine::MainThreadDispatcher::Clear();
        sdk::ServicesSettings::Reset();
    }
    // Loads `id` and waits for the answer where the network raises it.
    struct Answer {
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        bool onWorker = false;
        // Needed because an empty ad and an empty error alone would not tell a load that has not
        // answered from one that has.
        bool arrived = false;
    };
    Answer Load(const std::string& id, AdFormat format = AdFormat::Interstitial) {
        // Shared with the callback because the answer may come after this method has returned, as
        // it does when answers wait for the main thread.
        auto answer = std::make_shared<Answer>();
        FullScreenAd::Load(format, id, {}, [answer](auto ad, auto error) {
            answer->ad = ad;
            answer->error = error;
            answer->onWorker = AdNetwork::IsWorkerThread();
            answer->arrived = true;
        });
        EXPECT_TRUE(AdNetwork::WaitIdle());
        // This is a copy taken now: an answer that arrives later changes the shared object, and
        // the caller's arrived stays false.
        return *answer;
    }
};

TEST_F(StandInNetwork, LoadsAnswerOnTheWorkerWithWhatTheSettingsServePerUnit) {
    struct Case {
        const char* id;
        int code;  // < 0: filled
    };
    for (const Case c : {Case{"any-id", -1}, Case{"dry", kNoFill}, Case{"broken", kNetworkError}, Case{"bad", kInvalidRequest}}) {
        SCOPED_TRACE(c.id);
        Answer a = Load(c.id);
        ASSERT_TRUE(a.arrived);
        EXPECT_TRUE(a.onWorker);
        if (c.code < 0) {
            ASSERT_TRUE(a.ad);
            EXPECT_FALSE(a.error);
            EXPECT_TRUE(a.ad->CanShowAd());
            EXPECT_EQ(a.ad->behaviour().paidMicros, 2500);
            EXPECT_EQ(a.ad->behaviour().currency, "EUR");
            // The shared pointer still holds the object after Destroy, but the ad can no longer be
            // shown.
            a.ad->Destroy();
            EXPECT_FALSE(a.ad->CanShowAd());
        } else {
            EXPECT_FALSE(a.ad);
            ASSERT_TRUE(a.error);
            EXPECT_EQ(a.error->code, c.code);
            EXPECT_FALSE(a.error->message.empty());
        }
        // Failed loads count too, and the count is kept per unit: a single total would read 1, 2,
        // 3, 4 over the four cases.
        EXPECT_EQ(AdNetwork::LoadCount(c.id), 1);
    }
}

TEST_F(StandInNetwork, NoSettingsMeanNoFill) {
    // Replaces the fixture's document, so the "*" entry is gone as well.
    sdk::ServicesSettings::SetDocumentForTests(nlohmann::json::object());
    Answer a = Load("anything");
    ASSERT_TRUE(a.error);
    EXPECT_EQ(a.error->code, kNoFill);
}

TEST_F(StandInNetwork, WithRaiseOnMainThreadAnswersWaitForTheMainThreadsDispatcher) {
    engine::MainThreadDispatcher::SetMainThread(std::this_thread::get_id());
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    Answer a = Load("x");
    // The worker is idle by now, so the answer has been raised but sits in the dispatcher's queue.
    EXPECT_FALSE(a.arrived);
    bool arrived = false, onMain = false;
    FullScreenAd::Load(AdFormat::Rewarded, "x", {}, [&](auto ad, auto) {
        arrived = ad != nullptr;
        onMain = engine::MainThreadDispatcher::IsMainThread();
    });
    ASSERT_TRUE(AdNetwork::WaitIdle());
    // Runs both queued answers. The first one writes to its shared Answer, which outlived Load;
    // the second writes to locals that are still in scope.
    engine::MainThreadDispatcher::RunPending();
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(onMain);
}

TEST_F(StandInNetwork, ExecutorActionsRunAtTheNextDrainUnlessCleared) {
    int ran = 0;
    MobileAdsEventExecutor::ExecuteInUpdate([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    engine::MainThreadDispatcher::RunPending();
    EXPECT_EQ(ran, 1);
    MobileAdsEventExecutor::ExecuteInUpdate([&] { ++ran; });
    // Drops the second action before a drain reaches it; a final count of 2 would mean it
    // survived.
    MobileAdsEventExecutor::Clear();
    engine::MainThreadDispatcher::RunPending();
    EXPECT_EQ(ran, 1);
}

TEST_F(StandInNetwork, TheAppStateNotifierRaisesChangesOnlyOnTheWorker) {
    std::vector<AppState> seen;
    // Starts true and is and-ed on each call, so a single call from another thread leaves it false
    // for good.
    std::atomic<bool> onWorker{true};
    int id = AppStateEventNotifier::Subscribe([&](AppState s) {
        onWorker = onWorker && AdNetwork::IsWorkerThread();
        seen.push_back(s);
    });
    // Four notifications give two events: the opening Foreground and the repeated Background raise
    // nothing.
    for (AppState s : {AppState::Foreground, AppState::Background, AppState::Background, AppState::Foreground})
        AppStateEventNotifier::Notify(s);
    ASSERT_TRUE(AdNetwork::WaitIdle());
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_TRUE(onWorker);
    // The subscriber refers to locals of this test, so it must be gone before they are.
    AppStateEventNotifier::Unsubscribe(id);
    AppStateEventNotifier::Notify(AppState::Background);
    ASSERT_TRUE(AdNetwork::WaitIdle());
    EXPECT_EQ(seen.size(), 2u);
}

// What tests stepping a virtual clock wait for each frame: the work already due, running
// included, while work due later stays queued.
TEST_F(StandInNetwork, WaitDueWaitsForTheWorkDueAndLeavesLaterWorkQueued) {
    std::atomic<int> ran{0};
    AdNetwork::Post(0, [&] {
        // The pause keeps this work running while WaitDue is called, so a wait that looked only at
        // the queue would return with ran still 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ran += 1;
    });
    // Adds 100 so that running too early would show as 101.
    AdNetwork::Post(3600, [&] { ran += 100; });
    ASSERT_TRUE(AdNetwork::WaitDue());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(AdNetwork::PendingCount(), 1u);
    EXPECT_FALSE(AdNetwork::WaitIdle(0.05));  // the later work is still waiting for its time
    // Drops the queued work, whose lambda refers to the local counter.
    AdNetwork::Shutdown();
    EXPECT_EQ(ran, 1);
}

TEST_F(StandInNetwork, StartReportsItsAdaptersUnlessMediationIsSkipped) {
    InitializationStatus status;
    MobileAds::Initialize([&](InitializationStatus s) { status = s; });
    ASSERT_TRUE(AdNetwork::WaitIdle());
    EXPECT_FALSE(status.empty());
    EXPECT_TRUE(MobileAds::initialized());
    MobileAds::Shutdown();
    MobileAds::DisableMediationInitialization();
    // Filled beforehand, so an empty status at the end proves that the second callback ran and
    // delivered an empty one.
    status = {{"x", {}}};
    MobileAds::Initialize([&](InitializationStatus s) { status = s; });
    ASSERT_TRUE(AdNetwork::WaitIdle());
    EXPECT_TRUE(status.empty());
}

// Headless: the ad runs its time, a rewarded one earns, then it closes itself; events
// arrive opened, paid, earned, closed.
TEST_F(StandInNetwork, AShownAdRunsItsCountdownAndReportsItsEventsInOrder) {
    engine::Engine engine;
    Answer a = Load("x", AdFormat::Rewarded);
    ASSERT_TRUE(a.ad);
    std::vector<std::string> events;
    // Events are noted from callbacks that may come on the worker, while the test thread reads the
    // list.
    std::mutex m;
    auto note = [&](std::string e) {
        std::lock_guard lock(m);
        events.push_back(std::move(e));
    };
    a.ad->OnAdFullScreenContentOpened = [&] { note("opened"); };
    a.ad->OnAdPaid = [&](AdValue v) { note("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
    a.ad->OnAdFullScreenContentClosed = [&] { note("closed"); };
    a.ad->OnAdFullScreenContentFailed = [&](AdError) { note("failed"); };
    a.ad->SetPlacement("Spin");
    a.ad->Show([&](Reward) { note("earned"); });
    EXPECT_FALSE(a.ad->CanShowAd());
    ASSERT_TRUE(AdOverlay::IsShowing());
    EXPECT_FALSE(AdOverlay::instance()->Close());  // closeEarly is off
    // A second ad cannot show over it.
    Answer b = Load("y");
    // Load waited for the worker, so "opened" and "paid" of the first ad are already noted before
    // this ad tries to show.
    b.ad->OnAdFullScreenContentFailed = [&](AdError) { note("second failed"); };
    b.ad->Show();
    // 70 frames of 1/60 s make about 1.17 s, just past the one second that showSeconds gives the
    // ad.
    for (int i = 0; i < 70; ++i) {
        engine.RunFrame(1.0f / 60);
        // Lets the events raised by one frame be noted before the next frame can raise more, which
        // keeps the order fixed.
        ASSERT_TRUE(AdNetwork::WaitIdle());
    }
    EXPECT_FALSE(AdOverlay::IsShowing());
    std::lock_guard lock(m);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 2500 EUR", "second failed", "earned", "closed"}));
}

} // namespace
