// The game's command line refuses what would make a run endless or misplace its data:
// each case exits 2 at once with a line naming the option. `--race MODE:LEVEL --autopilot`
// plays that race, prints its outcome and quits with 0, in every mode.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome RunGame(const std::string& args) {
    // `timeout` turns a run that would never end into a failure instead of a hung test.
    const std::string cmd = "timeout 20 '" + std::string(TURBOLANE_BINARY_DIR) + "/turbolane' --headless " + args + " 2>&1";
    Outcome out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out.output += buffer.data();
    const int status = ::pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(CommandLine, NonFiniteOrNonPositiveTimesAndAnEmptyDataFolderAreRefused) {
    struct Case {
        const char* args;
        const char* named;
    } const cases[] = {
        {"--seconds nan", "--seconds"}, {"--seconds inf", "--seconds"}, {"--seconds 0", "--seconds"},
        {"--seconds -1", "--seconds"},  {"--fps nan", "--fps"},         {"--fps 0", "--fps"},
        {"--data-dir ''", "--data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = RunGame(c.args);
        EXPECT_EQ(2, o.exitCode) << o.output;
        EXPECT_NE(std::string::npos, o.output.find(c.named)) << o.output;
    }
}

TEST(CommandLine, AnAutopilotRacePrintsItsOutcomeAndQuitsInEveryMode) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("turbolane-cli-autopilot-" + std::to_string(::getpid()));
    struct Case {
        const char* race;
        const char* outcome;
    } const cases[] = {
        {"mission:2", "outcome: OnCompleteMission mode=Mission"}, {"endless:1", "mode=Endless"},
        {"special:1", "outcome: OnCompleteSpecialLevel mode=Special"}, {"challenge:1", "mode=Challenge"},
        {"event:1", "mode=Event"}, {"dual:1", "mode=Dual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        std::filesystem::remove_all(dir);
        Outcome o = RunGame(std::string("--race ") + c.race + " --autopilot --data-dir '" + dir.string() + "'");
        EXPECT_EQ(0, o.exitCode) << o.output;
        EXPECT_NE(std::string::npos, o.output.find("outcome: ")) << o.output;
        EXPECT_NE(std::string::npos, o.output.find(c.outcome)) << o.output;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
