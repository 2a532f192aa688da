/*
 * Checks that AtomicFile either replaces a file completely or leaves the old one untouched, with
 * no temporary file left in the folder. Failures come from a hook that breaks one chosen step, and
 * from a real folder standing in the way. Reads are checked for their size limit and for paths
 * that are not regular files.
 */
#include "engine/io/AtomicFile.h"
#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using engine::AtomicFile;
namespace fs = std::filesystem;

namespace {

// Sorted because a directory is listed in no fixed order. Comparing the whole list also reveals
// any leftover file, whatever its name.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The hook is static, so it is cleared on every way out of the test, including an ASSERT that
// returns early.
struct HookReset {
    ~HookReset() { AtomicFile::SetFaultHookForTests({}); }
};

} // namespace

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporaryBehind) {
    testio::TempDir dir;
    const auto target = dir / "sub/deeper/save.gd";  // parents are created
    ASSERT_TRUE(AtomicFile::Write(target, std::string_view("a much longer old content")));
    ASSERT_TRUE(AtomicFile::Write(target, std::string_view("new")));
    EXPECT_EQ(testio::Slurp(target), "new");  // not "new" over the old tail
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"save.gd"});

    // The zero bytes, one of them last, show that the length is kept and nothing stops at the
    // first zero as a C string would.
    const std::vector<uint8_t> bin{0, 1, 255, 0};
    ASSERT_TRUE(AtomicFile::Write(target, std::span<const uint8_t>(bin)));
    EXPECT_EQ(AtomicFile::ReadAllBytes(target), bin);
}

TEST(AtomicFile, FailureAtAnyStepKeepsOldFileAndRemovesTemporary) {
    HookReset reset;
    for (auto step : {AtomicFile::Step::Open, AtomicFile::Step::Write, AtomicFile::Step::Sync,
                      AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        testio::TempDir dir;
        const auto target = dir / "prefs.json";
        ASSERT_TRUE(AtomicFile::Write(target, std::string_view("old")));
        // Set only after the old content is written, so that first write succeeds. The hook
        // returns true for the one step that must fail and lets the others run.
        AtomicFile::SetFaultHookForTests([step](AtomicFile::Step s) { return s == step; });
        engine::LogCapture log;
        EXPECT_FALSE(AtomicFile::Write(target, std::string_view("new content")));
        AtomicFile::SetFaultHookForTests({});
        EXPECT_EQ(testio::Slurp(target), "old");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"prefs.json"});
        EXPECT_TRUE(log.Contains("[AtomicFile] cannot write"));
    }
}

TEST(AtomicFile, RealRenameFailureOverAFolderCleansUp) {
    testio::TempDir dir;
    // A file cannot be renamed over a folder, so the last step fails for real, without the hook.
    // The folder's content must survive.
    dir.Put("target/keep.txt", "inside");
    EXPECT_FALSE(AtomicFile::Write(dir / "target", std::string_view("data")));
    EXPECT_EQ(testio::Slurp(dir / "target/keep.txt"), "inside");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"target"});
}

TEST(AtomicFile, ReadAllIsBoundedAndRefusesWhatIsNotAFile) {
    testio::TempDir dir;
    const auto file = dir.Put("f.bin", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with 99.
    EXPECT_EQ(AtomicFile::ReadAll(file, 100).value_or(""), std::string(100, 'x'));
    {
        engine::LogCapture log;
        EXPECT_FALSE(AtomicFile::ReadAll(file, 99));
        EXPECT_TRUE(log.Contains("larger than 99"));
    }
    // An empty file is a success holding an empty string, even with a limit of 0; the fallback x
    // would appear if the read had failed.
    EXPECT_EQ(AtomicFile::ReadAll(dir.Put("empty", ""), 0).value_or("x"), "");
    {
        engine::LogCapture log;
        EXPECT_FALSE(AtomicFile::ReadAll(dir / "missing"));
        EXPECT_TRUE(log.Lines().empty());  // a missing file is an ordinary answer
    }
    EXPECT_FALSE(AtomicFile::ReadAll(dir.path()));
    // A FIFO in a file's place used to block the open for good, signals and all.
    const auto fifo = dir / "fifo";
    // Nobody opens the other end, so a plain blocking open for reading would wait here and hang
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        engine::LogCapture log;
        EXPECT_FALSE(AtomicFile::ReadAll(fifo));
        EXPECT_TRUE(log.Contains("not a regular file"));
    }
}
