/*
 * Runs the remote config start against a local HTTP server and checks what reaches the
 * DataManager's game config, the ad units and the event status. A test routes a document, points
 * the settings at it with Serve, then calls Start or Refetch, which run frames until
 * firebaseRemoteLoaded is set. The clock is pinned in SetUp, so window dates can be compared
 * exactly. Where no fetch succeeds that flag stays false, and those tests wait for a log line or
 * run a fixed number of frames instead.
 */
#include "ServicesFixture.h"
#include "foundation/data/DataManager.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/social/Social.h"
#include "services/ads/AdsController.h"
#include "services/ads/MrecBanner.h"
#include "services/analytics/Tracking.h"
#include "tests/support/LocalHttpServer.h"

using engine::DateTime;
using testsupport::LocalHttpServer;

namespace {

constexpr const char* kWindowFormat = "MM/dd/yyyy h:mm tt";

class TrackingTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        sdk::RemoteConfig::ResetForTests();
        sdk::Social::ResetForTests();
        // The base SetUp installs an analytics capture, which makes the service count as ready.
        // Setting the status back means that reaching Initialized has to come from the start
        // sequence itself.
        FirebaseLogger::AnalyticStatus = FirebaseStatus::Initialing;
        // With a zero offset, local time equals the pinned UTC time on any machine. Both overrides
        // must be in place before now_ is read.
        engine::Clock::SetLocalOffsetOverride(engine::TimeSpan::Zero);
        engine::Clock::SetUtcNowOverride(DateTime(2026, 3, 18, 12, 0, 0, engine::DateTimeKind::Utc));
        now_ = DateTime::Now();
        hub_ = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        tracking_ = engine::GameObject::Create("Tracking")->AddComponent<Tracking>();
    }
    void TearDown() override {
        sdk::RemoteConfig::ResetForTests();
        ServicesTest::TearDown();
    }
    // A remote document with these JSON texts and a 3-day window starting `daysAgo` days ago.
    static std::string Document(const std::string& gameConfig, const std::string& adsUnit = "",
                                const std::string& adsConfig = "", double daysAgo = 1, DateTime now = {}) {
        // The three configs are JSON texts held as strings inside the outer JSON document, so a
        // broken one can sit in a document that still parses.
        nlohmann::json doc = {{"GameConfig", gameConfig}, {"AdsUnit", adsUnit}, {"AdsConfig", adsConfig}};
        if (daysAgo == daysAgo) {  // NaN: no window
            // Tests that check the window must pass now_, because the default `now` is not the
            // pinned time.
            doc["startEventTimer"] = now.AddDays(-daysAgo).ToString(kWindowFormat);
            doc["eventEndTimer"] = now.AddDays(-daysAgo + 3).ToString(kWindowFormat);
        }
        return doc.dump();
    }
    // Replaces the whole settings document, so settings made earlier in the test are gone.
    void Serve(const std::string& path, double timeout = 1, size_t maxBytes = 16384) {
        Settings({{"remoteconfig", {{"url", server_.Url(path)}, {"timeoutSeconds", timeout},
                                    {"connectTimeoutSeconds", 1}, {"maxBytes", maxBytes}}}});
    }
    // The whole start: social SDK, dependency check, defaults, fetch, activation, apply.
    bool Start() {
        // False means the flag was not set before FramesUntil timed out, so callers assert on the
        // result.
        tracking_->StartSequence(tracking_->OnStartGame());
        return FramesUntil([&] { return hub_->firebaseRemoteLoaded; });
    }
    // Another fetch and apply in the same run, for a table of documents.
    bool Refetch() {
        // The flag is still true from the previous fetch; without clearing it the wait below would
        // return at once and the test would check the old values.
        hub_->firebaseRemoteLoaded = false;
        sdk::RemoteConfig::ResetForTests();
        tracking_->FetchDataAsync();
        return FramesUntil([&] { return hub_->firebaseRemoteLoaded; });
    }

    LocalHttpServer server_;
    DateTime now_;
    // Set from AddComponent and never deleted by the fixture.
    DataManager* hub_ = nullptr;
    Tracking* tracking_ = nullptr;
};

TEST_F(TrackingTest, AFetchAppliesTunablesAdUnitIdsAndTheEventWindowOnTheMainThread) {
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
    auto inter = std::make_shared<Pelko::AdmobInter>();
    inter->interName = Pelko::InterName::Inter_Default;
    // Three different ids show which slot changes: Inter_Default_1 replaces index 1 and leaves its
    // neighbours alone.
    inter->inter_android = {"i0", "i1", "i2"};
    auto open = std::make_shared<Pelko::AdmobInter>();
    open->interName = Pelko::InterName::Inter_Open;
    open->inter_android = {"o0"};
    // The unit that gets the remote id comes second, so replacing by place in this list instead of
    // by name would change the wrong one.
    ads->InterAds = {open, inter};
    auto mrec = std::make_shared<Pelko::MrecBanner>();
    mrec->mrecName = Pelko::MrecName::Mrec_End_Level;
    mrec->mrec_android = {"m0"};
    ads->mrec_banner = {mrec};
    auto native = [](Pelko::NativeName name) {
        auto n = std::make_shared<Pelko::AdmobNative>();
        n->nativeName = name;
        n->native_android = {"n0"};
        return n;
    };
    ads->NativeAds = {native(Pelko::NativeName::Native_Banner), native(Pelko::NativeName::Native_Age)};
    server_.Route("/rc", {200, Document(R"({"nitroBaseValue":40,"levelUnlockDual":4})",
                                        R"({"Inter_Default_1":"remote-inter-1","Open_Ad":"remote-open","Mrec_EndLevel":"remote-mrec","Native_Banner":"remote-native"})",
                                        R"({"UseAdmobInter":true})", 1, now_)});
    Serve("/rc");

    ASSERT_TRUE(Start());
    EXPECT_EQ(FirebaseLogger::AnalyticStatus.load(), FirebaseStatus::Initialized);
    EXPECT_TRUE(sdk::Social::IsInitialized());
    const GameConfig& cfg = hub_->_gameConfig;
    EXPECT_FLOAT_EQ(cfg.nitroBaseValue, 40);
    EXPECT_TRUE(cfg.UseAdmobInter);
    EXPECT_EQ(cfg.levelUnlockDual, 6);  // the unlock text, still the default, decides after the JSON
    EXPECT_EQ(inter->inter_android, (std::vector<std::string>{"i0", "remote-inter-1", "i2"}));
    EXPECT_EQ(open->inter_android, std::vector<std::string>{"o0"});  // other names keep theirs
    EXPECT_EQ(mrec->mrec_android, std::vector<std::string>{"remote-mrec"});
    // Open_Ad fills the controller's own openad_android list, not the interstitial named
    // Inter_Open, which still has "o0".
    EXPECT_EQ(ads->openad_android.at(0), "remote-open");
    EXPECT_EQ(ads->NativeAds[0]->native_android, std::vector<std::string>{"remote-native"});
    EXPECT_EQ(ads->NativeAds[1]->native_android, std::vector<std::string>{"n0"});
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Happenning);
    // In week 0 the stored window is the remote one unshifted: it began one day ago and lasts
    // three, so it ends in two.
    EXPECT_EQ(cfg.startEventTimer, now_.AddDays(-1));
    EXPECT_EQ(cfg.eventEndTimer, now_.AddDays(2));
    EXPECT_EQ(hub_->_currentEventRemote, 0);
    EXPECT_EQ(Analytics().Count("Remote_fetch_success"), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir_ / sdk::RemoteConfig::kActiveFile));
}

TEST_F(TrackingTest, TheEventStatusFollowsTheClock) {
    struct Case {
        double daysAgo;
        EventStatus status;
        int week;
    };
    bool first = true;
    // The last row is the one that moves: a start 9.5 days ago plus one week is 2.5 days ago, so
    // the three-day window has half a day left.
    for (const Case& c : {Case{-0.5, EventStatus::Coming, 0}, Case{1, EventStatus::Happenning, 0},
                          Case{3.5, EventStatus::Ended, 0}, Case{9.5, EventStatus::Happenning, 1}}) {
        SCOPED_TRACE(c.daysAgo);
        server_.Route("/rc", {200, Document("{}", "", "", c.daysAgo, now_)});
        Serve("/rc");
        // Only the first row goes through the full start sequence; the others repeat just the
        // fetch and apply steps on the same objects.
        ASSERT_TRUE(first ? Start() : Refetch());
        first = false;
        EXPECT_EQ(hub_->currentEventStatus, c.status);
        EXPECT_EQ(hub_->_currentEventRemote, c.week);
    }
}

TEST_F(TrackingTest, FailedFetchesLeaveTheDefaultsAndSendNoSuccessEvent) {
    const std::string good = Document(R"({"nitroBaseValue":40})", "", "", 1, now_);
    // The answer is held back for 3 seconds, well past the 0.5 second limit set below.
    server_.Route("/slow", {200, good, 3.0});
    // This is valid JSON with a usable value, so only its size, over 4000 bytes against a bound of
    // 2048, can make the fetch fail.
    server_.Route("/big", {200, Document(R"({"nitroBaseValue":40,"pad":")" + std::string(4000, 'x') + "\"}", "", "",
                                         1, now_)});
    server_.Route("/broken", {200, good.substr(0, good.size() / 2)});
    struct Case {
        const char* what;
        const char* path;
    };
    for (const Case& c : {Case{"404", "/missing"}, Case{"time-out", "/slow"}, Case{"over the bound", "/big"},
                          Case{"malformed JSON", "/broken"}}) {
        SCOPED_TRACE(c.what);
        // Created anew for each row, so the failure line of the row before can't satisfy the wait.
        engine::LogCapture log;
        Serve(c.path, 0.5, 2048);
        tracking_->StartSequence(tracking_->OnStartGame());
        ASSERT_TRUE(FramesUntil([&] { return log.Contains("[Tracking] fetch failed"); }));
        // A few more frames give a wrongly applied result the chance to show up before the
        // defaults are checked.
        Frames(10);
        EXPECT_FALSE(hub_->firebaseRemoteLoaded);
        EXPECT_FLOAT_EQ(hub_->_gameConfig.nitroBaseValue, 25);
        EXPECT_EQ(hub_->currentEventStatus, EventStatus::Ended);
        EXPECT_EQ(Analytics().Count("Remote_fetch_success"), 0u);
    }
}

TEST_F(TrackingTest, HostileNumbersAreRefusedOneLineEachAndTheRestStillApplies) {
    // Four values can't be used: a zero, the texts "NaN" and "Infinity", and a negative size. Each
    // keeps its default (25, 60, 30 and 10), while the valid 12 after them is still taken.
    server_.Route("/rc", {200, Document(R"({"nitroBaseValue":0,"accelBaseValue":"NaN","timeUpBuy":"Infinity",)"
                                        R"("aiManagerZBotSize":-3,"timeReviveAdd":12})",
                                        "", "", 1, now_)});
    Serve("/rc");
    engine::LogCapture log;
    ASSERT_TRUE(Start());
    const GameConfig& cfg = hub_->_gameConfig;
    EXPECT_FLOAT_EQ(cfg.nitroBaseValue, 25);
    EXPECT_FLOAT_EQ(cfg.accelBaseValue, 60);
    EXPECT_FLOAT_EQ(cfg.timeUpBuy, 30);
    EXPECT_FLOAT_EQ(cfg.aiManagerZBotSize, 10);
    EXPECT_FLOAT_EQ(cfg.timeReviveAdd, 12);
    size_t refusals = 0;
    for (const auto& line : log.Lines())
        if (line.text.rfind("[GameConfig] ", 0) == 0 && line.text != "[GameConfig] JSON is empty!") ++refusals;
    EXPECT_EQ(refusals, 4u);
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Happenning);
}

TEST_F(TrackingTest, AnUnreadableAdsUnitIsLoggedAndTheWindowAndUnlocksStillApply) {
    // The AdsUnit text breaks off after its first key. The unlock levels 2 and 4 and the move to
    // week 1 show that the steps not depending on it still run.
    server_.Route("/rc", {200, Document(R"({"levelUnlockConfig":"dual=2,endless=3,challenge=4"})", "{\"Inter_Open\":",
                                        "", 9.5, now_)});
    Serve("/rc");
    engine::LogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(log.Contains("[Tracking] AdsUnit is not a readable record"));
    EXPECT_EQ(hub_->_gameConfig.levelUnlockDual, 2);
    EXPECT_EQ(hub_->_gameConfig.levelUnlockChallenge, 4);
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Happenning);
    EXPECT_EQ(hub_->_currentEventRemote, 1);
}

TEST_F(TrackingTest, TheThreeTextsAreReadBeforeAnyIsApplied) {
    // An AdsConfig that names the field holding the GameConfig text must not change what
    // is applied next.
    server_.Route("/rc", {200, Document(R"({"nitroBaseValue":40})", "",
                                        R"({"GameConfigs":"{\"nitroBaseValue\":99}","ShowInter":false})", 1, now_)});
    Serve("/rc");
    ASSERT_TRUE(Start());
    // 99 here would mean the GameConfig text was read again after AdsConfig had overwritten the
    // field holding it.
    EXPECT_FLOAT_EQ(hub_->_gameConfig.nitroBaseValue, 40);
    // Shows that AdsConfig really was applied, without which the check above would pass for the
    // wrong reason.
    EXPECT_FALSE(hub_->_gameConfig.ShowInter);
}

TEST_F(TrackingTest, WithoutTheAnalyticsServiceNothingIsFetched) {
    server_.Route("/rc", {200, Document(R"({"nitroBaseValue":40})", "", "", 1, now_)});
    Settings({{"remoteconfig", {{"url", server_.Url("/rc")}}}, {"analytics", {{"available", false}}}});
    tracking_->StartSequence(tracking_->OnStartGame());
    // No flag or log line marks the end of this run, so it gets a fixed number of frames.
    Frames(30);
    EXPECT_NE(FirebaseLogger::AnalyticStatus.load(), FirebaseStatus::Initialized);
    // No connection at all means the fetch was never begun, not that it was made and its result
    // ignored.
    EXPECT_EQ(server_.Connections(), 0);
    EXPECT_FALSE(hub_->firebaseRemoteLoaded);
}

} // namespace
