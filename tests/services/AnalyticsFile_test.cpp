// The analytics file a real run leaves: the game binary plays two races on its own and
// quits; the events it sent are JSON lines in its data folder, in the order they happened.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Starts the built game as a child process with its data folder pointed at a temporary directory,
// then checks the event file by position. RunGame blocks until the child has exited, so the file
// is read only after the last event was written. The rest works on indexes into one vector of
// parsed events, where the vector's size means "not found" and an order check is a comparison of
// two indexes.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Returns the child's exit code, or -1 if it can't be started, can't be waited for or is ended by
// a signal, so a crash is never taken for exit code 0. The list must hold at least the program
// path, because argv[0] is what gets spawned.
int RunGame(std::vector<std::string> args) {
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which therefore has to stay alive and
    // unchanged until posix_spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AnalyticsFile, TwoAutopilotRacesLeaveTheStartUpLevelStartAndResultEventsInOrder) {
    const fs::path dir = fs::temp_directory_path() / ("turbolane-analytics-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string binary = std::string(TURBOLANE_BINARY_DIR) + "/turbolane";
    ASSERT_TRUE(fs::exists(binary));
    ASSERT_EQ(RunGame({binary, "--headless", "--autopilot", "--races", "2", "--data-dir", dir.string()}), 0);

    std::ifstream file(dir / "analytics_events.jsonl");
    ASSERT_TRUE(file) << "no analytics file";
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(file, line);) {
        // With exceptions off, a malformed line gives a discarded value, and the assertion below
        // can print the line itself.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        events.push_back(std::move(j));
    }
    fs::remove_all(dir);

    auto index = [&](const std::string& name, size_t from = 0) {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i]["name"] == name) return i;
        return events.size();
    };
    // The prefix match takes in both Level_all_failed_timeup and Level_all_failed_crashed, since
    // the autopilot may lose a race either way.
    auto result = [&](size_t from) {
        for (size_t i = from; i < events.size(); ++i) {
            const std::string n = events[i]["name"];
            if (n == "Level_all_win" || n.rfind("Level_all_failed", 0) == 0) return i;
        }
        return events.size();
    };
    const size_t fetched = index("Remote_fetch_success");
    const size_t consent = index("ump_status_NotRequired");
    const size_t start1 = index("Level_all_start");
    const size_t end1 = result(start1);
    const size_t start2 = index("Level_all_start", end1);
    const size_t end2 = result(start2);
    // A miss is carried along the chain: if start1 is events.size(), each later search begins
    // there and returns the same value. This one check therefore makes all four indexes valid for
    // the lookups below.
    ASSERT_LT(end2, events.size()) << "both races start and end";
    EXPECT_LT(fetched, start1);
    EXPECT_LT(index("ump_update_success_NotRequired"), consent);
    EXPECT_LT(consent, start1);
    EXPECT_LT(start1, end1);
    EXPECT_LT(end1, start2);

    for (size_t i : {start1, start2, end1, end2}) {
        const auto& p = events[i]["params"];
        SCOPED_TRACE(events[i].dump());
        EXPECT_EQ(p["mode_id"], "Mission");
        const std::string level = p["level_id"];
        EXPECT_TRUE(level.size() > 8 && level.substr(level.size() - 8) == "_Mission");
        EXPECT_TRUE(p["car_id"].is_string());
        EXPECT_EQ(p["deviceUniqueIdentifier"].get<std::string>().size(), 32u);
        EXPECT_TRUE(p["timeStamp"].is_number_integer());
        EXPECT_TRUE(p["network"].is_string());
    }
    // Each race start has its per-level event right after it.
    const std::string level1 = events[start1]["params"]["level_id"];
    // A level_id of nine characters has a one-digit level, which the event name pads: "7_Mission"
    // gives Level_07_start_Mission, while "10_Mission" gives Level_10_start_Mission.
    EXPECT_EQ(events[start1 + 1]["name"], "Level_" + std::string(level1.size() == 9 ? "0" : "") +
                                              level1.substr(0, level1.find('_')) + "_start_Mission");
    // The device id is the same throughout and kept in the data folder.
    EXPECT_EQ(events[start1]["params"]["deviceUniqueIdentifier"], events[end2]["params"]["deviceUniqueIdentifier"]);
}

} // namespace
