/*
 * Calls FirebaseLogger's static functions and compares what an AnalyticsCapture recorded: event
 * names, parameter keys in order, and the type each value is held as. The fixture gives each test
 * a data folder and a fresh device identifier, so nothing depends on the player's own data. A
 * capture built with `false` starts with the service not ready, which the last two tests use to
 * show that analytics events are dropped while ad revenue still goes out through sdk::Attribution.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "sdk/analytics/Attribution.h"
#include "services/analytics/FirebaseLogger.h"
#include "tests/support/AnalyticsCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using FL = FirebaseLogger;
using Keys = std::vector<std::string>;

// The folder name holds the process id, so test processes running at the same time don't share
// one.
class FirebaseLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("turbolane-fl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Application::SetPersistentDataPath(dir_);
        // The identifier belongs to the data folder, so it is reset after the path has moved, here
        // and again in TearDown; otherwise one test's identifier could carry over to the next
        // folder.
        engine::Device::ResetDeviceIdentifierForTests();
    }
    void TearDown() override {
        engine::Application::ResetPersistentDataPath();
        engine::Device::ResetDeviceIdentifierForTests();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

// Levels 7 and 8 get an event of their own beside the Level_all one, while levels 11 and 12 get
// only the Level_all one. Endless is sent as level -1, and its event names say "endless" in place
// of a number.
TEST_F(FirebaseLoggerTest, LevelEventsAndTheirPerLevelEventsUpToTheDetailLevel) {
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> names;
        // Needs one entry for each entry in `names`, as the two are read with the same index; {}
        // means the event adds nothing to the common parameters.
        std::vector<Keys> keys;  // own parameter keys per event, in order
    };
    const Keys level{"mode_id", "level_id", "car_id"};
    // The endless rows are not just the numbered ones with another name. The start and revive
    // names keep the mode suffix, but the win and crash names drop it, and the endless crash
    // carries time_play where the numbered one has bot_index and control_type.
    const Case cases[] = {
        {"start", [] { FL::LevelStart(ModeOption::Mission, 7, 12); },
         {"Level_all_start", "Level_07_start_Mission"}, {level, {}}},
        {"start past the detail level", [] { FL::LevelStart(ModeOption::Mission, 11, 12); },
         {"Level_all_start"}, {level}},
        {"endless start", [] { FL::LevelStart(ModeOption::Endless, -1, 3); },
         {"Level_all_start", "Level_endless_start_Endless"}, {level, {}}},
        {"win", [] { FL::LevelSuccess(ModeOption::Challenge, 4, 2, 61); },
         {"Level_all_win", "level_up", "Level_04_win_Challenge"},
         {{"mode_id", "level_id", "car_id", "time_play"}, {"level_name", "character"}, {"car_id", "time_play"}}},
        {"endless win", [] { FL::LevelSuccess(ModeOption::Endless, -1, 2, 61); },
         {"Level_all_win", "level_up", "Level_endless_win"},
         {{"mode_id", "level_id", "car_id", "time_play"}, {"level_name", "character"}, {"car_id", "time_play"}}},
        {"time-up", [] { FL::LevelFailTimeup(ModeOption::Mission, 3, 1, ControlVihecle::Right); },
         {"Level_all_failed_timeup", "Level_03_failed_timeup_Mission"}, {level, {"control_type"}}},
        {"crash", [] { FL::LevelFailCrashed(ModeOption::Dual, 3, 1, 5, ControlVihecle::Left); },
         {"Level_all_failed_crashed", "Level_03_failed_crashed_Dual"}, {level, {"bot_index", "control_type"}}},
        {"endless crash", [] { FL::LevelFailCrashed(ModeOption::Endless, -1, 1, 5, ControlVihecle::Left); },
         {"Level_all_failed_crashed", "Level_endless_failed_crashed"}, {level, {"time_play"}}},
        {"revive", [] { FL::LevelRevive(ModeOption::Mission, 2, 1, "Crash"); },
         {"Level_all_revive", "Level_02_revive_Crash_Mission"}, {{"mode_id", "level_id", "car_id", "fail_type"}, {}}},
        {"endless revive", [] { FL::LevelRevive(ModeOption::Endless, -1, 1, "Crash"); },
         {"Level_all_revive", "Level_endless_revive_Crash_Endless"}, {{"mode_id", "level_id", "car_id", "fail_type"}, {}}},
        {"fail", [] { FL::LevelFail(1, 8, 2, "Timeup"); },
         {"Level_all_fail", "Level_08_failed"}, {{"mode_id", "level_id", "car_id", "fail_type"}, {}}},
        {"restart", [] { FL::LevelRestart(1, 12, 2); }, {"Level_all_restart"}, {level}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps the previous row's events out of the comparison.
        AnalyticsCapture capture;
        c.send();
        auto events = capture.Events();
        // Has to be an ASSERT: the loop below indexes `names` and `keys` by event number, so a
        // surplus event would read past their ends.
        ASSERT_EQ(capture.Names(), c.names);
        for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].OwnKeys(), c.keys[i]) << c.names[i];
    }
}

// Numbers go out as text in the Level_all events, so level 7 in Mission becomes "7_Mission" and
// car 12 becomes "12". Only some per-level values keep a numeric type.
TEST_F(FirebaseLoggerTest, ParameterValuesAreTextWithTheirModeNamesExceptTheTypedOnes) {
    AnalyticsCapture capture;
    FL::LevelStart(ModeOption::Mission, 7, 12);
    FL::LevelSuccess(ModeOption::Endless, -1, 2, 61);
    FL::LevelFailCrashed(ModeOption::Endless, -1, 1, 5, ControlVihecle::Left);
    FL::LevelFail(1, 8, 2, "Timeup");
    auto start = capture.Named("Level_all_start")[0];
    EXPECT_EQ(start.Get("mode_id"), "Mission");
    EXPECT_EQ(start.Get("level_id"), "7_Mission");
    EXPECT_EQ(start.Get("car_id"), "12");
    EXPECT_EQ(capture.Named("Level_all_win")[0].Get("level_id"), "-1_Endless");
    EXPECT_EQ(capture.Named("level_up")[0].Get("level_name"), "-1");
    // An event's own parameters come before the common ones, so positions 0 and 1 are this event's
    // car_id and time_play.
    auto perLevelWin = capture.Named("Level_endless_win")[0].params;
    EXPECT_TRUE(std::holds_alternative<std::string>(perLevelWin[0].value));  // car_id
    EXPECT_TRUE(std::holds_alternative<int64_t>(perLevelWin[1].value));      // time_play
    // Position 3 is time_play again, but here it is text, although the same call sent it as an
    // integer in the per-level event.
    EXPECT_TRUE(std::holds_alternative<std::string>(capture.Named("Level_all_win")[0].params[3].value));
    EXPECT_EQ(capture.Named("Level_endless_failed_crashed")[0].Get("time_play"), "5");  // the bot index
    EXPECT_EQ(capture.Named("Level_all_fail")[0].Get("mode_id"), "1");                  // a plain number
}

// The key lists are compared as vectors, so order counts. The two reward events differ in just
// that: the unavailable one puts mode_id before level_id, and the active one puts it after.
TEST_F(FirebaseLoggerTest, AdEventsKeepTheirParameterOrder) {
    AnalyticsCapture capture;
    FL::InterShowFail("Inter_Default", "Start_Level", 3, 1, 2);
    FL::RewardShowNotReady("Reward_Default", "Spin", 3, 1);
    FL::RewardShow("Reward_Default", "Spin", 3, 1);
    FL::BannerCallFail("Banner", 3);
    FL::OpenadsShowFail(1);
    FL::TroasRevenue(0.5);
    // The first argument becomes part of the event name, 3 giving D3Retention, and only the level
    // is sent as a parameter.
    FL::DayRetention(3, 9);
    ASSERT_EQ(capture.Names(), (std::vector<std::string>{"Ad_inters_show_Failed", "Ad_reward_show_unavailable",
                                                         "Ad_reward_show_Active", "Banner_call_fail",
                                                         "Openad_show_fail", "Daily_Ads_Revenue", "D3Retention"}));
    auto e = capture.Events();
    EXPECT_EQ(e[0].OwnKeys(), (Keys{"TypeAds", "Placement", "level_id", "mode_id", "Error"}));
    EXPECT_EQ(e[1].OwnKeys(), (Keys{"TypeAds", "Placement", "mode_id", "level_id"}));
    EXPECT_EQ(e[2].OwnKeys(), (Keys{"TypeAds", "Placement", "level_id", "mode_id"}));
    EXPECT_EQ(e[3].OwnKeys(), (Keys{"TypeAds", "Error"}));
    EXPECT_EQ(e[4].OwnKeys(), (Keys{"Error"}));
    EXPECT_EQ(e[5].Get("currency"), "USD");
    EXPECT_TRUE(std::holds_alternative<double>(e[5].params[1].value));
    EXPECT_EQ(e[6].OwnKeys(), (Keys{"level_id"}));
}

// RegularEvent adds no parameters of its own, so the three found here are exactly the common ones:
// device identifier, time and network.
TEST_F(FirebaseLoggerTest, EveryEventCarriesTheCommonParametersTimedIn100NanosecondTicks) {
    engine::Clock::SetUtcNowOverride(engine::DateTime(2026, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc));
    AnalyticsCapture capture;
    FL::RegularEvent("ump_status_Obtained");
    // The clock is released before the first assertion because a failing ASSERT leaves the test at
    // once, and this fixture's TearDown doesn't reset the clock.
    engine::Clock::ResetOverrides();
    auto e = capture.Events().at(0);
    ASSERT_EQ(e.params.size(), 3u);
    EXPECT_EQ(e.params[0].name, "deviceUniqueIdentifier");
    EXPECT_EQ(e.Get("deviceUniqueIdentifier"), engine::Device::deviceUniqueIdentifier());
    EXPECT_EQ(e.Get("deviceUniqueIdentifier").size(), 32u);
    ASSERT_TRUE(std::holds_alternative<int64_t>(e.params[1].value));
    // 2026-01-02 03:04:05 UTC is 1767323045 s after 1970.
    EXPECT_EQ(std::get<int64_t>(e.params[1].value), int64_t{1767323045} * 10'000'000);
    const std::string network = e.Get("network");
    // The value depends on the machine running the test, so any of the three names is accepted.
    EXPECT_TRUE(network == "NotReachable" || network == "ReachableViaCarrierDataNetwork" ||
                network == "ReachableViaLocalAreaNetwork")
        << network;
}

TEST_F(FirebaseLoggerTest, EventsBeforeTheServiceIsReadyAreDroppedForGood) {
    AnalyticsCapture notReady(false);
    // Checks the starting point: were the service ready already, the events below would be
    // recorded and the test would prove nothing about dropping.
    ASSERT_NE(FL::AnalyticStatus.load(), FirebaseStatus::Initialized);
    FL::LevelStart(ModeOption::Mission, 1, 1);
    FL::RegularEvent("ump_reset");
    EXPECT_TRUE(notReady.Events().empty());
    FL::AnalyticStatus = FirebaseStatus::Initialized;
    FL::RegularEvent("Remote_fetch_success");
    EXPECT_EQ(notReady.Names(), std::vector<std::string>{"Remote_fetch_success"});  // nothing queued came along
}

// Ad values arrive in millionths of a currency unit: 1500 becomes 0.0015 USD and 2,000,000 becomes
// 2.0 EUR. Both are reported although the analytics service is not ready.
TEST_F(FirebaseLoggerTest, PaidAdsReportRevenueInCurrencyUnitsWhateverTheStatus) {
    AnalyticsCapture notReady(false);
    FL::OnImpressAds(sdk::ads::AdValue{1500, "USD", 0}, "Inter_Default");
    FL::OnImpressAdsAndroidNative(2'000'000, "EUR");
    auto lines = sdk::Attribution::Revenue().ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["network"], "admob");
    EXPECT_EQ(first["currency"], "USD");
    EXPECT_DOUBLE_EQ(first["revenue"].get<double>(), 0.0015);
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(lines[1])["revenue"].get<double>(), 2.0);
    EXPECT_TRUE(notReady.Events().empty());  // revenue is no analytics event
}

} // namespace
