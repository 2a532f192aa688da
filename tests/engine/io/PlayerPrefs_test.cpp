/*
 * Tests a process-wide store of typed key and value pairs that is loaded from a folder and saved
 * to one file there. The fixture loads it from a fresh folder before each test and resets it
 * afterwards, since the state is static and would otherwise leak between tests. Tests change
 * values, save, then reset and load again to see what reached the disk. Damaged files are written
 * straight into the folder, and failed writes are provoked through the hook of AtomicFile.
 */
#include "engine/io/PlayerPrefs.h"
#include "engine/io/AtomicFile.h"
#include "engine/core/Log.h"
#include "TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Load(dir.path()); }
    void TearDown() override {
        // Clears the hook even when a test stops early at a failed ASSERT, so a simulated write
        // failure cannot spill over into the next test.
        engine::AtomicFile::SetFaultHookForTests({});
        PlayerPrefs::Reset();
    }
    // The reset comes first so that later reads are answered from the file and not by values still
    // in memory.
    void Reload() {
        PlayerPrefs::Reset();
        PlayerPrefs::Load(dir.path());
    }
    // Destroyed after TearDown has run, so the folder still exists while the store is being reset.
    testio::TempDir dir;
};

} // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReloadWithTheirTypes) {
    PlayerPrefs::SetInt("GraphicManager", 2);
    PlayerPrefs::SetFloat("MusicManager", 0.1f);
    PlayerPrefs::SetFloat("Whole", 2.0f);  // a whole float must not come back as an int
    PlayerPrefs::SetString("name", "Tr\xc3\xa2n \"quoted\"");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();

    EXPECT_EQ(PlayerPrefs::GetInt("GraphicManager", -1), 2);
    // Exact equality is intended: the float must come back with the same value, not merely a close
    // one.
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicManager", -1), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Whole", -1), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Tr\xc3\xa2n \"quoted\"");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    // Typed apart: the wrong getter answers its default.
    EXPECT_EQ(PlayerPrefs::GetInt("Whole", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("GraphicManager", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetString("GraphicManager", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("name", -7), -7);

    // A setter of another type takes the key over.
    PlayerPrefs::SetString("GraphicManager", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicManager", -1), -1);

    // Clearing the store has to reach the file as well, so it is saved and loaded again before the
    // check.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicManager"));
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefused) {
    PlayerPrefs::SetFloat("SoundManager", 0.5f);
    engine::LogCapture log;
    // A refused value leaves the earlier 0.5 in place instead of removing the key.
    PlayerPrefs::SetFloat("SoundManager", NAN);
    PlayerPrefs::SetFloat("SoundManager", INFINITY);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundManager"), 0.5f);
    EXPECT_EQ(log.Count("[PlayerPrefs] refused non-finite"), 2u);
}

TEST_F(PlayerPrefsTest, CorruptOrHostileFilesLoadWithoutTheirBadParts) {
    struct Case {
        const char* name;
        std::string content;
        // Keys that must still be there after loading. Damage is contained at the smallest level
        // possible: a bad entry loses itself, a section of the wrong type loses that section, and
        // unparsable text loses everything. 4294967296 is 2^32 and does not fit an int, and 1e300
        // exceeds the largest float. The oversized row is valid JSON, but its one value alone is
        // as long as the cap, so the file is larger.
        std::vector<std::string> survivors;
    } cases[] = {
        {"truncated", R"({"int": {"a": 1, "b": 2)", {}},
        {"binary garbage", std::string("\x00\xff\xfe\x7f{\x01", 6), {}},
        {"array at top", "[1, 2, 3]", {}},
        {"nothing", "", {}},
        {"wrong types per entry",
         R"({"int": {"s": "x", "f": 1.5, "ok": 7, "n": null}, "float": {"x": "no", "y": [1]},
             "string": {"i": 3, "good": "yes"}, "other": {"q": 1}, "float2": 1})",
         {"ok", "good"}},
        {"section of wrong type", R"({"int": [1, 2], "string": {"good": "yes"}})", {"good"}},
        {"out of range", R"({"int": {"big": 4294967296, "neg": -3000000000}, "float": {"huge": 1e300}})", {}},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), {}},
        {"larger than the cap", R"({"string": {"k": ")" + std::string(PlayerPrefs::kMaxFileBytes, 'a') + R"("}})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Put(PlayerPrefs::kFileName, c.content);
        engine::LogCapture log;
        PlayerPrefs::Reset();
        ASSERT_NO_THROW(PlayerPrefs::Load(dir.path()));
        // Holds the keys of all rows together, so a key left over from an earlier row would be
        // noticed too.
        for (const char* key : {"a", "b", "s", "f", "n", "x", "y", "i", "q", "big", "neg", "huge", "k", "ok", "good"}) {
            bool expected = std::find(c.survivors.begin(), c.survivors.end(), key) != c.survivors.end();
            EXPECT_EQ(PlayerPrefs::HasKey(key), expected) << key;
        }
        EXPECT_TRUE(log.Contains("[PlayerPrefs] ")) << "no warning";
        // An unparsable file is kept aside before the next write replaces it.
        if (c.survivors.empty() && c.content.size() <= PlayerPrefs::kMaxFileBytes && !c.content.empty()) {
            // The out of range row has no survivors either, yet its text parses, so the log
            // message decides whether a copy is expected.
            auto aside = dir.path() / (std::string(PlayerPrefs::kFileName) + ".bad");
            if (log.Contains("corrupt file")) {
                // Content is not empty here, so a missing copy, read as "", fails the comparison.
                EXPECT_EQ(engine::AtomicFile::ReadAll(aside).value_or(""), c.content);
            }
        }
        if (PlayerPrefs::HasKey("ok")) {
            EXPECT_EQ(PlayerPrefs::GetInt("ok"), 7);
        }
    }
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsOldFileAndRetriesLater) {
    PlayerPrefs::SetInt("gift_box_process", 20);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string saved = testio::Slurp(dir / PlayerPrefs::kFileName);

    PlayerPrefs::SetInt("gift_box_process", 40);
    // Returning true makes that step fail, here the write of the new content.
    engine::AtomicFile::SetFaultHookForTests([](engine::AtomicFile::Step s) { return s == engine::AtomicFile::Step::Write; });
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(testio::Slurp(dir / PlayerPrefs::kFileName), saved);

    engine::AtomicFile::SetFaultHookForTests({});
    ASSERT_TRUE(PlayerPrefs::Save());  // still has unsaved changes
    Reload();
    // No setter ran between the two saves, so the second one had to remember the pending change.
    // Had the failed save marked it as done, 20 would come back.
    EXPECT_EQ(PlayerPrefs::GetInt("gift_box_process"), 40);
}
