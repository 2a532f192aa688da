/*
 * Checks that analytics events and ad revenue end up as JSON lines in files, that the event file
 * is kept within a size bound, and that a failed write does not disturb the caller. The tests log
 * through static functions and read the files back to see what was really written. The dependency
 * check works differently: its answers are queued and arrive when the main thread's dispatcher is
 * drained.
 */
#include "SdkFixture.h"
#include "engine/io/JsonMap.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/Attribution.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

#include <fstream>

using sdk::Analytics;

namespace {

using AnalyticsRecorder = SdkTest;

// Uses ordered_json because it keeps keys in the order of the line, where nlohmann::json would
// sort them by name. A line that does not parse is reported with its text but does not end the
// test, since a fatal assertion cannot be used in a function that returns a value.
nlohmann::ordered_json Parse(const std::string& line) {
    nlohmann::ordered_json j;
    EXPECT_TRUE(engine::ParseJson(line, j)) << line;
    return j;
}

TEST_F(AnalyticsRecorder, EachEventIsOneJsonLineWithItsTypedParametersInOrder) {
    // The time stamp does not fit in 32 bits, so it comes back intact only if the whole path
    // carries a wider number.
    Analytics::LogEvent("Level_all_start", {{"mode_id", std::string("Mission")}, {"timeStamp", int64_t{1234567890123}},
                                            {"value", 0.25}});
    // An event without parameters still gets a line of its own.
    Analytics::LogEvent("ump_status_NotRequired", {});
    auto lines = Analytics::Events().ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Analytics::Events().Path(), dir_ / "analytics_events.jsonl");
    auto first = Parse(lines[0]);
    EXPECT_EQ(first["name"], "Level_all_start");
    auto& p = first["params"];
    std::vector<std::string> keys;
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"mode_id", "timeStamp", "value"}));
    EXPECT_TRUE(p["mode_id"].is_string());
    EXPECT_EQ(p["timeStamp"].get<int64_t>(), 1234567890123);
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.25);
    EXPECT_EQ(Parse(lines[1])["name"], "ump_status_NotRequired");
}

TEST_F(AnalyticsRecorder, TheFileStaysBelowItsBoundByKeepingOnePreviousFile) {
    // The filler makes each line longer than 300 bytes, so at most 13 fit in 4096. The 40 events
    // need over 12000 bytes, more than two files hold, so the previous file is itself replaced
    // along the way.
    Settings({{"analytics", {{"maxFileBytes", 4096}}}});
    const std::string filler(300, 'x');
    for (int i = 0; i < 40; ++i) Analytics::LogEvent("Event_" + std::to_string(i), {{"pad", filler}});
    namespace fs = std::filesystem;
    const auto current = Analytics::Events().Path(), previous = Analytics::Events().PreviousPath();
    ASSERT_TRUE(fs::exists(previous));
    EXPECT_LE(fs::file_size(current), 4096u);
    EXPECT_LE(fs::file_size(previous), 4096u);
    // Nothing is lost between the two files: the newest event closes the current one and
    // the previous file ends right before the current one begins.
    auto lines = Analytics::Events().ReadLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Parse(lines.back())["name"], "Event_39");
    // "Event_" has six characters, so substr(6) leaves the number: "Event_27" gives 27.
    const int firstCurrent = std::stoi(Parse(lines.front())["name"].get<std::string>().substr(6));
    std::ifstream prev(previous);
    std::string line, last;
    while (std::getline(prev, line)) last = line;
    // If the current file began with Event_27, the previous one would have to end with Event_26; a
    // gap or a repeat at the turnover fails here.
    EXPECT_EQ(std::stoi(Parse(last)["name"].get<std::string>().substr(6)), firstCurrent - 1);
}

TEST_F(AnalyticsRecorder, AnUnwritableDataFolderLosesTheEventButNotTheCaller) {
    std::filesystem::create_directories(dir_ / "analytics_events.jsonl");  // a folder where the file goes
    // Set up before both events, so a message from either one is counted.
    engine::LogCapture log;
    Analytics::LogEvent("a", {});
    Analytics::LogEvent("b", {});
    EXPECT_EQ(log.Count("[JsonLinesFile] cannot write"), 1u);  // once per failing run, not per event
}

TEST_F(AnalyticsRecorder, AdRevenueGoesToItsOwnFile) {
    sdk::Attribution::ReportAdRevenue({"admob", sdk::MediationNetwork::GoogleAdMob, "USD", 0.0015, {}});
    auto lines = sdk::Attribution::Revenue().ReadLines();
    ASSERT_EQ(lines.size(), 1u);
    auto j = Parse(lines[0]);
    EXPECT_EQ(j["network"], "admob");
    // The enum value is stored by its name, not as a number.
    EXPECT_EQ(j["mediationNetwork"], "GoogleAdMob");
    EXPECT_EQ(j["currency"], "USD");
    EXPECT_DOUBLE_EQ(j["revenue"].get<double>(), 0.0015);
    // Reading an event file that was never written gives an empty list.
    EXPECT_TRUE(Analytics::Events().ReadLines().empty());
}

TEST_F(AnalyticsRecorder, TheDependencyCheckAnswersOnTheMainThreadAndFollowsTheSettings) {
    std::vector<sdk::DependencyStatus> answers;
    Analytics::CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) { answers.push_back(s); });
    // Changed between the two calls and before either answer is delivered. The first answer is
    // still Available, so the status is decided when the check is called and not when its callback
    // runs.
    Settings({{"analytics", {{"available", false}}}});
    Analytics::CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());  // not inline: at the next frame
    engine::MainThreadDispatcher::RunPending();
    EXPECT_EQ(answers, (std::vector<sdk::DependencyStatus>{sdk::DependencyStatus::Available,
                                                           sdk::DependencyStatus::UnavailableOther}));
}

} // namespace
