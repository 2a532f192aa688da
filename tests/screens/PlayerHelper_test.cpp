// The player's flag: the language-to-country table, the cache in the data folder and the
// download from a flag server on 127.0.0.1 that serves the game's own flag pictures.
#include "screens/PlayerHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageCodec.h"
#include "sdk/ServicesSettings.h"
#include "tests/screens/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The lookup is exact and case-sensitive: "German" gives DE, but "german" falls back to US like an
// unknown name.
TEST(PlayerHelperCodes, LanguagesMapThroughTheTableAndAnythingElseIsUS) {
    const std::pair<const char*, const char*> cases[] = {
        {"German", "DE"},    {"English", "US"},   {"Greek", "GR"},   {"Bulgarian", "BG"},
        {"Czech", "CZ"},     {"Faroese", "FO"},   {"Dutch", "BE"},   {"Basque", "US"},
        {"Serbo-Croatian", "RS"}, {"Chinese (Traditional)", "CN"}, {"Unknown", "US"},
        {"Klingon", "US"},   {"", "US"},          {"../../x", "US"}, {"german", "US"},
    };
    for (auto& [language, code] : cases) EXPECT_EQ(PlayerHelper::ToCountryCode(language), code) << language;
    for (const std::string& code : PlayerHelper::TableCodes()) EXPECT_TRUE(PlayerHelper::IsCountryCode(code)) << code;
    // A code is exactly two capital ASCII letters. "É" is two bytes in UTF-8, so a check of the
    // length alone would let it through.
    for (const char* bad : {"", "D", "DEU", "de", "D1", "../", "É"}) EXPECT_FALSE(PlayerHelper::IsCountryCode(bad)) << bad;
}

// However many slashes end the base, one is left before the code. A base that is not http or
// https, an empty base or a malformed code gives an empty address.
TEST(PlayerHelperCodes, TheFlagAddressIsTheBaseWithOneSlashAndTheCode) {
    EXPECT_EQ(PlayerHelper::FlagUrl("https://flags.example/", "DE"), "https://flags.example/DE/flat/64.png");
    EXPECT_EQ(PlayerHelper::FlagUrl("http://127.0.0.1:8080/api//", "FR"), "http://127.0.0.1:8080/api/FR/flat/64.png");
    EXPECT_EQ(PlayerHelper::FlagUrl("ftp://flags.example", "DE"), "");
    EXPECT_EQ(PlayerHelper::FlagUrl("file:///etc", "DE"), "");
    EXPECT_EQ(PlayerHelper::FlagUrl("", "DE"), "");
    EXPECT_EQ(PlayerHelper::FlagUrl("https://flags.example", "../x"), "");
}

// Reads a file whole.
std::string Bytes(const fs::path& p) {
    // A file that cannot be opened gives an empty string, which SetUp relies on to notice a
    // missing picture.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Has no behaviour of its own; it is there because a sequence needs a component to run on.
struct Host : Component {};

class PlayerFlag : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("turbolane-flag-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        Application::SetPersistentDataPath(dir_);
        // Remembers only the variables that were set, so TearDown can restore them. LC_ALL and
        // LC_MESSAGES normally outrank LANG and are cleared to let the German locale decide.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* v = std::getenv(var)) saved_.emplace_back(var, v);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "de_DE.UTF-8", 1);
        de_ = Bytes(fs::path(TURBOLANE_BINARY_DIR) / "resources/Flags/DE.png");
        ASSERT_FALSE(de_.empty()) << "the flag tool draws the pictures at build time";
        server_.Route("/DE/flat/64.png", {200, de_, "Content-Type: image/png\r\n"});
        server_.Route("/US/flat/64.png", {200, Bytes(fs::path(TURBOLANE_BINARY_DIR) / "resources/Flags/US.png"), ""});
        Base(server_.Base() + "/");
        // The flag is static and would otherwise carry over from the test before.
        PlayerHelper::playerFlag = nullptr;
    }
    void TearDown() override {
        sdk::ServicesSettings::Reset();
        PlayerHelper::playerFlag = nullptr;
        // The hook is global too; left in place it would make cache writes fail in later tests.
        AtomicFile::SetFaultHookForTests(nullptr);
        ::unsetenv("LANG");
        for (auto& [var, value] : saved_) ::setenv(var.c_str(), value.c_str(), 1);
        Application::ResetPersistentDataPath();
        fs::remove_all(dir_);
    }

    // One start-up flag load, run to its end on the frame loop.
    void LoadFlag() {
        // The engine lives only for this call. The tests look at the static playerFlag after it is
        // gone.
        Engine engine;
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        SequenceHandle h = host->StartSequence(PlayerHelper::DoLoadPlayerFlag("FlagSave"));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The download takes real time while the sequence advances by frames, so the loop sleeps a
        // little between frames and gives up after 20 s by the steady clock.
        while (!h.IsDone() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(h.IsDone());
    }
    static void Base(const std::string& url) {
        sdk::ServicesSettings::SetDocumentForTests({{"flags", {{"baseUrl", url}}}});
    }
    fs::path Cached(const char* code) const { return dir_ / "FlagSave" / (std::string(code) + ".png"); }

    fs::path dir_;
    std::string de_;
    testhttp::LocalHttpServer server_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PlayerFlag, ADownloadedFlagIsCachedOnceAndThenReadWithoutNetwork) {
    ASSERT_NO_FATAL_FAILURE(LoadFlag());
    ASSERT_TRUE(PlayerHelper::playerFlag);
    EXPECT_EQ(server_.Hits("/DE/flat/64.png"), 1);
    // Both temporary strings live until the end of this statement, so the span is valid during
    // Decode but must not be kept beyond it.
    auto cached = ImageCodec::Decode(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(Bytes(Cached("DE")).data()), Bytes(Cached("DE")).size()));
    ASSERT_TRUE(cached.has_value()) << "the cache holds a PNG";
    EXPECT_EQ(cached->width, PlayerHelper::playerFlag->texture->width());
    EXPECT_EQ(PlayerHelper::playerFlag->pivot.x, 0.0f);

    // Later starts read the file; the server is not asked again, even when it is gone.
    PlayerHelper::playerFlag = nullptr;
    // An address where no server is expected, so a flag after this load has to come from the
    // cached file.
    Base("http://127.0.0.1:1");
    ASSERT_NO_FATAL_FAILURE(LoadFlag());
    EXPECT_TRUE(PlayerHelper::playerFlag);
    EXPECT_EQ(server_.TotalHits(), 1);
}

TEST_F(PlayerFlag, AnswersThatAreNotASmallPictureAreFailuresAndWriteNothing) {
    // A single repeated value compresses to a small PNG, so this case is about the 600 x 600
    // pixels and not the size of the body.
    std::vector<uint8_t> bigPixels(600u * 600u * 4u, 200);
    std::vector<uint8_t> big = ImageCodec::EncodePng(600, 600, bigPixels);
    // The server error carries the real picture, which shows that the status is checked as well as
    // the content. The redirect points at a local file and must end as a failed download.
    struct Case {
        const char* name;
        testhttp::LocalHttpServer::Answer answer;
    } cases[] = {
        {"missing", {404, "no such flag", ""}},
        {"server error", {500, de_, ""}},
        {"huge body", {200, std::string(2u * 1024u * 1024u, 'x'), ""}},
        {"not an image", {200, "<html>hello</html>", ""}},
        {"too many pixels", {200, std::string(big.begin(), big.end()), ""}},
        {"redirect to a file", {302, "", "Location: file:///etc/passwd\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Route("/DE/flat/64.png", c.answer);
        PlayerHelper::playerFlag = nullptr;
        LogCapture log;
        ASSERT_NO_FATAL_FAILURE(LoadFlag());
        EXPECT_FALSE(PlayerHelper::playerFlag);
        EXPECT_TRUE(log.Contains("[PlayerHelper] Failed to download flag: "));
        // Matters for the next row as well: a file left here would be read from the cache and the
        // new answer never requested.
        EXPECT_FALSE(fs::exists(Cached("DE")));
    }
}

TEST_F(PlayerFlag, ACachedFileThatDoesNotDecodeIsDownloadedAgain) {
    fs::create_directories(dir_ / "FlagSave");
    // The escape ends at P, which is no hex digit, so the file starts with the first four bytes of
    // a PNG signature and then breaks off.
    std::ofstream(Cached("DE"), std::ios::binary) << "\x89PNG cut short";
    ASSERT_NO_FATAL_FAILURE(LoadFlag());
    EXPECT_TRUE(PlayerHelper::playerFlag);
    EXPECT_EQ(server_.Hits("/DE/flat/64.png"), 1);
    // The broken file must have been replaced, or each later start would download again.
    std::string bytes = Bytes(Cached("DE"));
    EXPECT_TRUE(ImageCodec::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                            bytes.size())));
}

TEST_F(PlayerFlag, AFailedCacheWriteIsLoggedAndTheFlagStillShowsThisRun) {
    // Returns true for the rename alone, which makes that step fail after the earlier ones have
    // gone through.
    AtomicFile::SetFaultHookForTests([](AtomicFile::Step s) { return s == AtomicFile::Step::Rename; });
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(LoadFlag());
    EXPECT_TRUE(PlayerHelper::playerFlag);
    EXPECT_TRUE(log.Contains("[PlayerHelper] could not cache the flag"));
    EXPECT_FALSE(fs::exists(Cached("DE")));
}

TEST_F(PlayerFlag, AHostileLocaleGivesTheUSFlagAndNothingOfItReachesAPathOrAddress) {
    ::setenv("LANG", "../../x", 1);
    ::setenv("LC_ALL", "../../../etc/passwd%00/..", 1);
    ASSERT_NO_FATAL_FAILURE(LoadFlag());
    EXPECT_TRUE(PlayerHelper::playerFlag);
    EXPECT_EQ(server_.Hits("/US/flat/64.png"), 1);
    // One hit in total means that no request was made for a path built from the locale text.
    EXPECT_EQ(server_.TotalHits(), 1);
    EXPECT_TRUE(fs::exists(Cached("US")));
    std::vector<fs::path> written;
    // Walks the whole data folder, so a stray file at any depth would show up next to the expected
    // one. Directories are left out of the comparison.
    for (auto& e : fs::recursive_directory_iterator(dir_))
        if (e.is_regular_file()) written.push_back(e.path());
    EXPECT_EQ(written, std::vector<fs::path>{Cached("US")});
}

TEST_F(PlayerFlag, WithoutAServiceAddressNothingIsAskedForAndNoFlagShows) {
    // The flags section is there but has no baseUrl, so there is no address to build a request
    // from.
    sdk::ServicesSettings::SetDocumentForTests({{"flags", nlohmann::json::object()}});
    ASSERT_NO_FATAL_FAILURE(LoadFlag());
    EXPECT_FALSE(PlayerHelper::playerFlag);
    EXPECT_EQ(server_.TotalHits(), 0);
}

} // namespace
