// Crash safety of the save: a game process (tools/save-loop) saves in a loop and is
// killed with SIGKILL at random moments, most of them in the middle of a write. Every
// file it leaves must load and hold the last finished save, or the one being written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/io/Application.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameData.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One run of the save loop, killed `delay` after it has loaded.
struct KilledRun {
    bool loaded = false;
    long goldAtLoad = 0;
    int savesFinished = 0;
    bool killedInSave = false;  // the last line was "B": a save had begun and not ended
};

KilledRun RunAndKill(const fs::path& program, const fs::path& dataDir, std::chrono::microseconds delay) {
    KilledRun run;
    int out[2];
    if (::pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string resources = std::string(TURBOLANE_SOURCE_DIR) + "/resources";
    std::string p = program.string(), d = dataDir.string();
    char* argv[] = {p.data(), d.data(), const_cast<char*>(resources.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, p.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }

    // Read until the load is reported, then let it save for `delay` and kill it.
    std::string text;
    char buf[4096];
    while (text.find('\n') == std::string::npos) {
        pollfd pfd{out[0], POLLIN, 0};
        if (::poll(&pfd, 1, 20000) <= 0) break;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);

    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("L ", 0) == 0) {
            run.loaded = true;
            run.goldAtLoad = std::stol(line.substr(2));
        } else if (line == "B") {
            run.killedInSave = true;
        } else if (line == "E") {
            run.killedInSave = false;
            ++run.savesFinished;
        }
    }
    return run;
}

TEST(DataManagerKill, EveryFileLeftByAKilledSaveLoopLoads) {
    const fs::path program = fs::path(TURBOLANE_BINARY_DIR) / "tools" / "save-loop" / "save_loop";
    ASSERT_TRUE(fs::exists(program)) << "the save_loop program is built with the tools: " << program;
    const fs::path dir = fs::temp_directory_path() / ("turbolane-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    const std::string saveName = engine::Application::identifier();

    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    constexpr int kKills = 30;
    int killsInSave = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const KilledRun run = RunAndKill(program, dir, std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(run.loaded) << "the save loop did not start";
        killsInSave += run.killedInSave;

        FileDataHelper::LoadStatus status{};
        std::shared_ptr<GameData> saved = FileDataHelper::Load<GameData>(saveName, &status);
        ASSERT_EQ(status, FileDataHelper::LoadStatus::Loaded);
        const long finished = run.goldAtLoad + run.savesFinished;
        if (run.killedInSave)
            EXPECT_TRUE(saved->goldCollected == finished || saved->goldCollected == finished + 1)
                << saved->goldCollected << " vs " << finished;
        else
            EXPECT_EQ(saved->goldCollected, finished);
    }
    std::cout << "[ DataManagerKill ] " << killsInSave << " of " << kKills << " kills landed during a save\n";
    RecordProperty("killsDuringSave", killsInSave);
    EXPECT_GT(killsInSave, 0) << "the kills should catch saves in progress";

    engine::Application::ResetPersistentDataPath();
    fs::remove_all(dir);
}

} // namespace
