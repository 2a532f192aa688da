// The save file on disk: first run, save and load with their log lines, damaged and
// foreign files, saves cut short at every byte, deleting, and the owner base class.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "foundation/data/DataManagerBase.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameDataStream.h"
#include "tests/foundation/SaveFixtures.h"

namespace fs = std::filesystem;
using Status = FileDataHelper::LoadStatus;

namespace {

// A missing file gives an empty vector, so comparing with known bytes also catches a file that has
// vanished.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// The bytes a save of g is expected to leave on disk.
std::vector<uint8_t> Encode(const GameData& g) { return GameDataStream::Encode(&g).bytes; }

// Gives each test a folder named after the process and the test, so that parallel runs do not
// touch each other's files. SAVEFILE, the data path and PlayerPrefs outlive a test, which is why
// TearDown puts them back.
class FileDataHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("turbolane-save-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Application::SetPersistentDataPath(dir_);
        DataManagerBase::SAVEFILE = "game";
    }
    void TearDown() override {
        DataManagerBase::SAVEFILE = "game";
        engine::Application::ResetPersistentDataPath();
        engine::PlayerPrefs::Reset();
        fs::remove_all(dir_);
    }
    // The save name "game" maps to this file: the helper adds the .gd ending.
    fs::path File() const { return dir_ / "game.gd"; }

    fs::path dir_;
};

TEST_F(FileDataHelperTest, FirstRunSaveAndLoadWithTheirLogLines) {
    engine::LogCapture log;
    Status status{};
    EXPECT_FALSE(FileDataHelper::Load<GameData>("game", &status));
    EXPECT_EQ(status, Status::NotFound);
    EXPECT_TRUE(log.Contains("[LoadData] Error game NOT found"));

    const GameData big = savefixtures::MakeRecord(12);
    FileDataHelper::Save("game", &big);
    ASSERT_TRUE(fs::exists(File()));
    // For a new file the name is followed by a line break and the path; for a rewrite it is
    // followed by a space. The two checks after the second save tell these forms apart.
    EXPECT_TRUE(log.Contains("[FileData] Save Done: game\n" + File().string())) << "a new file";

    std::shared_ptr<GameData> back = FileDataHelper::Load<GameData>("game", &status);
    ASSERT_TRUE(back);
    EXPECT_EQ(status, Status::Loaded);
    EXPECT_TRUE(log.Contains("[LoadData] Done: game"));
    EXPECT_EQ(savefixtures::Dump(*back), savefixtures::Dump(big));

    // A rewrite names the time and leaves exactly the new, shorter stream.
    log.Clear();
    const GameData small;
    FileDataHelper::Save("game", &small);
    EXPECT_TRUE(log.Contains("[FileData] Save Done: game "));
    EXPECT_FALSE(log.Contains("[FileData] Save Done: game\n"));
    // The default record encodes shorter than the one with 12 entries, so equality also proves
    // that no tail of the old stream remains.
    EXPECT_EQ(ReadFile(File()), Encode(small));

    // A stream holding nothing is no save to load.
    FileDataHelper::Save<GameData>("game", nullptr);
    EXPECT_FALSE(FileDataHelper::Load<GameData>("game", &status));
    // The file exists but yields no record, hence Unreadable and not NotFound.
    EXPECT_EQ(status, Status::Unreadable);
}

TEST_F(FileDataHelperTest, DamagedAndForeignFilesLoadAsNothingAndAreReplacedByTheNextSave) {
    const std::vector<uint8_t> good = Encode(savefixtures::MakeRecord(3));
    // Returns a copy of the good stream with one bit changed at the given position; good itself
    // stays intact for the other cases.
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> b = good;
        b[at] ^= 0x40;
        return b;
    };
    const std::string root = "GameData";
    const size_t rootName = static_cast<size_t>(std::search(good.begin(), good.end(), root.begin(), root.end()) - good.begin());
    // When the name is not found, search returns the end and rootName equals good.size(), which
    // would make the flips below write out of bounds.
    ASSERT_LT(rootName, good.size());
    std::vector<uint8_t> sample;  // a sound stream of other classes
    {
        std::ifstream f(std::string(TURBOLANE_SOURCE_DIR) + "/tests/engine/io/data/nrbf_sample.bin", std::ios::binary);
        sample.assign(std::istreambuf_iterator<char>(f), {});
    }
    // Without this check a sample that failed to open would merely repeat the "empty" case.
    ASSERT_FALSE(sample.empty());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header record flipped", flipped(0)},
        {"root class name flipped", flipped(rootName)},
        {"root name length flipped", flipped(rootName - 1)},
        {"message end flipped", flipped(good.size() - 1)},
        {"garbage", std::vector<uint8_t>(300, 0xA5)},
        {"another program's stream", sample},
        {"larger than any save", std::vector<uint8_t>(FileDataHelper::kMaxFileBytes + 1, 0)},
        {"a header naming no root record", GameDataStream::Encode(nullptr).bytes},
    };
    for (const Case& c : cases) {
        WriteFile(File(), c.bytes);
        // A new capture per case, so the exception line cannot be left over from the one before.
        engine::LogCapture log;
        Status status{};
        EXPECT_FALSE(FileDataHelper::Load<GameData>("game", &status)) << c.name;
        EXPECT_EQ(status, Status::Unreadable) << c.name;
        EXPECT_TRUE(log.Contains("[LoadData] Exception game: ")) << c.name;
    }
    // The last damaged file is still in place, so this save has to overwrite it.
    const GameData fresh;
    FileDataHelper::Save("game", &fresh);
    EXPECT_TRUE(FileDataHelper::Load<GameData>("game"));
}

TEST_F(FileDataHelperTest, ASaveCutShortAtAnyByteLeavesTheOldFile) {
    const GameData before = savefixtures::MakeRecord(2);
    FileDataHelper::Save("game", &before);
    const std::vector<uint8_t> oldBytes = ReadFile(File());
    GameData after = savefixtures::MakeRecord(4);
    // Makes the new record differ from the old one in a plain value as well as in size, so old and
    // new bytes cannot be confused.
    after.goldCollected = 1;
    const std::vector<uint8_t> newBytes = Encode(after);

    // The disk "fills up" after `limit` bytes: writes past it fail with EFBIG.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
    // save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const engine::LogLevel level = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Off);  // thousands of expected failures
    size_t failures = 0, leftovers = 0, mixed = 0;
    // Limits run from 0, where not even the first byte fits, to one byte less than the whole
    // stream. A limit equal to the size would let the save succeed.
    for (size_t limit = 0; limit < newBytes.size(); ++limit) {
        rlimit cut = saved;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the limit
        // again after the save.
        cut.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &cut);
        bool failed = false;
        FileDataHelper::Save("game", &after, [&](const std::string&) { failed = true; });
        setrlimit(RLIMIT_FSIZE, &saved);
        failures += failed;
        // Results are summed up instead of checked one by one, so a regression gives three totals
        // and not thousands of messages.
        mixed += ReadFile(File()) != oldBytes;
        // One entry is the save file itself; a second would be a leftover, and none would mean the
        // old file is gone.
        leftovers += std::distance(fs::directory_iterator(dir_), fs::directory_iterator()) != 1;
    }
    engine::Log::SetLevel(level);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(failures, newBytes.size()) << "every cut save reports its failure";
    EXPECT_EQ(mixed, 0u) << "the old file stays whole";
    EXPECT_EQ(leftovers, 0u) << "no temporary file is left behind";

    // The same save without the limit must work, which shows that the failures above came from the
    // limit alone.
    bool failed = false;
    FileDataHelper::Save("game", &after, [&](const std::string&) { failed = true; });
    EXPECT_FALSE(failed);
    EXPECT_EQ(ReadFile(File()), newBytes);
}

TEST_F(FileDataHelperTest, OwnerNamesTheFileAfterTheAppAndResetForgetsEverything) {
    EXPECT_EQ(DataManagerBase::SAVEFILE, "game");
    const std::string id = engine::Application::identifier();
    engine::Engine engine;
    // Adding the component is what changes SAVEFILE from the fixture's "game" to the application
    // identifier.
    DataManagerBase& hub = *engine::GameObject::Create("Data")->AddComponent<DataManagerBase>();
    EXPECT_EQ(DataManagerBase::SAVEFILE, id);

    const GameData g = savefixtures::MakeRecord(1);
    std::string failure;
    hub.Save(&g, [&](const std::string& f) { failure = f; });
    EXPECT_TRUE(failure.empty());
    EXPECT_TRUE(fs::exists(dir_ / (id + ".gd")));
    ASSERT_TRUE(hub.Load<GameData>());

    // A folder where the file belongs cannot be replaced: the failure reaches the caller.
    fs::remove(dir_ / (id + ".gd"));
    // The child x keeps the folder from being empty, so a plain remove or rename cannot put a file
    // in its place.
    fs::create_directories(dir_ / (id + ".gd") / "x");
    hub.Save(&g, [&](const std::string& f) { failure = f; });
    EXPECT_NE(failure.find("cannot write"), std::string::npos) << failure;
    // Clears the path again, or the save that follows would fail in the same way.
    fs::remove_all(dir_ / (id + ".gd"));

    hub.Save(&g);
    engine::PlayerPrefs::SetInt("GraphicManager", 2);
    engine::PlayerPrefs::SetFloat("SoundManager", 0.5f);
    // Reset has to drop both settings and the save file; the load below then reports NotFound, as
    // on a first run.
    hub.Reset();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GraphicManager"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SoundManager"));
    EXPECT_FALSE(fs::exists(dir_ / (id + ".gd")));
    Status status{};
    EXPECT_FALSE(hub.Load<GameData>(&status));
    EXPECT_EQ(status, Status::NotFound);
    FileDataHelper::Delete(id);  // nothing there: quietly nothing
}

} // namespace
