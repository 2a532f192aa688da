/*
 * Tests the lookup of read-only files by a relative path across an ordered list of root folders.
 * The fixture builds real files and symbolic links on disk and registers two roots, and the tests
 * then load text, load bytes and list folders through the static Resources functions. Paths that
 * end up outside a root, by their spelling or through a link, must give no result and log a
 * warning.
 */
#include "engine/io/Resources.h"
#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using engine::Resources;
namespace fs = std::filesystem;

namespace {

// Two roots as the game has them: the source folder first, the generated one second,
// and a secret file next to them that no resource path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    // Files come before links because Put creates the folders that the links are placed in. Names
    // repeat on purpose: LevelData exists in both roots, and Both exists with two extensions in
    // one.
    void SetUp() override {
        tmp.Put("secret.txt", "secret");
        tmp.Put("outside/secret.txt", "secret");
        tmp.Put("src/Data/LevelData.txt", "src-level");
        tmp.Put("src/Data/Both.json", "json");
        tmp.Put("src/Data/Both.txt", "txt");
        tmp.Put("src/Data/Exact", "exact");
        tmp.Put("src/Data/.hidden.txt", "hidden");
        tmp.Put("src/Data/Sub/Nested.txt", "nested");
        tmp.Put("gen/Data/LevelData.txt", "gen-level");
        tmp.Put("gen/Data/Gen.csv", "a,b");
        // The explicit length of 4 keeps the embedded zero byte; without it the text would end
        // after "R".
        tmp.Put("gen/Sounds/click.bytes", std::string("R\0I\xff", 4));
        fs::create_symlink(tmp / "secret.txt", tmp / "src/Data/LinkOut.txt");
        fs::create_directory_symlink(tmp / "outside", tmp / "src/LinkedDir");
        fs::create_symlink(tmp / "src/Data/Exact", tmp / "src/Data/LinkIn.txt");
        Resources::SetRoots({tmp / "src", tmp / "gen"});
    }
    // The roots are static state, so they are emptied before the folder they point to is deleted.
    void TearDown() override { Resources::SetRoots({}); }
    testio::TempDir tmp;
};

} // namespace

TEST_F(ResourcesTest, LookupOrderIsRootThenExactNameThenExtensions) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    } cases[] = {
        {"Data/LevelData", "src-level"},    // the first root shadows the second
        {"Data/LevelData.txt", "src-level"},  // exact name
        {"Data/Both", "txt"},               // .txt before .json
        {"Data/Both.json", "json"},
        {"Data/Exact", "exact"},
        {"Data/Gen", "a,b"},                // only in the generated root
        {"Data//./Sub/Nested", "nested"},
        {"Data/LinkIn", "exact"},           // a link that stays inside is fine
        {"Data/Missing", std::nullopt},
        {"Data", std::nullopt},             // a folder is not a resource
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::LoadText(c.path), c.text);
    }
    const std::vector<uint8_t> bytes{'R', 0, 'I', 0xff};
    // Found through its .bytes extension, with the zero byte and 0xff intact.
    EXPECT_EQ(Resources::LoadBytes("Sounds/click"), bytes);
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefusedWithAWarning) {
    const auto absSecret = (tmp / "secret.txt").string();
    // Data/LinkOut and LinkedDir/secret look harmless as text and leave the root just by following
    // a link, so checking for ".." is not enough. The empty path is refused as well.
    for (std::string path : {std::string("../secret"), std::string("../secret.txt"), std::string("/etc/passwd"),
                             absSecret, std::string("Data/../../secret"), std::string("a/../../secret"),
                             std::string("Data/LinkOut"), std::string("LinkedDir/secret"), std::string("")}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so a warning logged for one cannot satisfy the check for
        // another.
        engine::LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path));
        EXPECT_FALSE(Resources::LoadBytes(path));
        EXPECT_TRUE(log.Contains("[Resources] refused"));
    }
}

TEST_F(ResourcesTest, ListingMergesRootsSortedWithoutExtensionsOrHiddenFiles) {
    // LevelData and Both appear once although two files stand behind each. The subfolder, the
    // hidden file and the link that leads outside are absent, while the link that stays inside is
    // listed.
    EXPECT_EQ(Resources::List("Data"),
              (std::vector<std::string>{"Both", "Exact", "Gen", "LevelData", "LinkIn"}));
    EXPECT_EQ(Resources::List("Sounds"), std::vector<std::string>{"click"});
    EXPECT_TRUE(Resources::List("Nowhere").empty());
    // Starts after the lookup of the missing folder, so the count covers just the two refused
    // listings.
    engine::LogCapture log;
    EXPECT_TRUE(Resources::List("..").empty());
    EXPECT_TRUE(Resources::List("LinkedDir").empty());
    EXPECT_EQ(log.Count("[Resources] refused"), 2u);
}
