/*
 * Follows remote values from their source to GetString: a fetch reads a JSON object over HTTP or
 * from a file, an activation puts it in force and stores it for the next run, and defaults answer
 * for keys it does not have. Fetched values change nothing until they are activated. Both steps
 * answer on worker threads, so the tests wait on atomic variables. The HTTP cases talk to a server
 * on the local machine, so no outside network is needed.
 */
#include "SdkFixture.h"
#include "engine/core/Log.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/support/LocalHttpServer.h"

#include <atomic>
#include <fstream>
#include <thread>

using sdk::RemoteConfig;
using testsupport::LocalHttpServer;

namespace {

class RemoteConfigTest : public SdkTest {
protected:
    // Values in memory are static and would otherwise pass from one test to the next. The reset
    // runs inside the base fixture's set-up and tear-down.
    void SetUp() override {
        SdkTest::SetUp();
        RemoteConfig::ResetForTests();
    }
    void TearDown() override {
        RemoteConfig::ResetForTests();
        SdkTest::TearDown();
    }
    // Fetches and, when that worked, activates; answers whether the fetch worked.
    bool FetchAndActivate() {
        // -1 means no answer yet, 0 a failed fetch and 1 a good one, so one variable carries both
        // the waiting and the result.
        std::atomic<int> fetched{-1};
        RemoteConfig::FetchAsync(0, [&](bool ok) { fetched = ok; });
        EXPECT_TRUE(WaitFor([&] { return fetched >= 0; })) << "the fetch must answer";
        // Returns without activating, which leaves a caller free to check what an activation does
        // after a failed fetch.
        if (fetched != 1) return false;
        std::atomic<bool> activated{false};
        RemoteConfig::ActivateAsync([&](bool) { activated = true; });
        EXPECT_TRUE(WaitFor([&] { return activated.load(); }));
        return true;
    }
    // The source is described through the settings alone, so it must be set before the fetch that
    // is to use it.
    void Serve(const std::string& url, double timeout = 10, size_t maxBytes = 4096) {
        Settings({{"remoteconfig", {{"url", url}, {"timeoutSeconds", timeout}, {"connectTimeoutSeconds", 1},
                                    {"maxBytes", maxBytes}}}});
    }
};

TEST_F(RemoteConfigTest, AFetchOverHttpServesItsValuesOnceActivatedOnAWorkerThread) {
    LocalHttpServer server;
    // The value of GameConfig is a string that itself holds JSON. It must come back as plain text
    // with the escapes removed, not as a parsed object.
    server.Route("/rc", {200, R"({"GameConfig":"{\"nitroBaseValue\":30}","startEventTimer":"12/01/2026 9:00 PM",
                                  "number":5})"});
    Serve(server.Url("/rc"));
    RemoteConfig::SetDefaults({{"GameConfig", "{}"}, {"AdsUnit", "default-units"}});
    EXPECT_EQ(RemoteConfig::GetString("GameConfig"), "{}");

    const auto main = std::this_thread::get_id();
    std::atomic<bool> done{false};
    std::thread::id fetchThread, activateThread;
    RemoteConfig::FetchAsync(0, [&](bool ok) {
        EXPECT_TRUE(ok);
        fetchThread = std::this_thread::get_id();
        EXPECT_EQ(RemoteConfig::GetString("GameConfig"), "{}");  // fetched, not yet active
        RemoteConfig::ActivateAsync([&](bool activated) {
            EXPECT_TRUE(activated);
            activateThread = std::this_thread::get_id();
            // Set last: the thread ids are plain variables, and the test thread reads them only
            // after it has seen this flag.
            done = true;
        });
    });
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_NE(fetchThread, main);
    EXPECT_NE(activateThread, main);
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, sdk::LastFetchStatus::Success);
    EXPECT_EQ(RemoteConfig::GetString("GameConfig"), R"({"nitroBaseValue":30})");
    EXPECT_EQ(RemoteConfig::GetString("startEventTimer"), "12/01/2026 9:00 PM");
    EXPECT_EQ(RemoteConfig::GetString("number"), "5");  // other JSON values read as their text
    // The activated document has no such key, so activation adds to the defaults and does not
    // replace them.
    EXPECT_EQ(RemoteConfig::GetString("AdsUnit"), "default-units");
    EXPECT_EQ(RemoteConfig::GetString("missing"), "");
}

TEST_F(RemoteConfigTest, FailedFetchesChangeNothing) {
    LocalHttpServer server;
    // Answers after 3 seconds, well past the time-out of 0.5 that the loop sets.
    server.Route("/slow", {200, R"({"GameConfig":"slow"})", 3.0});
    // 8000 characters against the 4096 bytes that Serve allows by default.
    server.Route("/big", {200, "{\"GameConfig\":\"" + std::string(8000, 'x') + "\"}"});
    server.Route("/broken", {200, R"({"GameConfig": )"});
    // Valid JSON, but keys can only be read from an object.
    server.Route("/array", {200, R"(["GameConfig"])"});
    // The redirect leads away from http to a file, and the fetch is expected to fail instead of
    // reading it.
    server.Route("/moved", {302, "", 0, "Location: file:///etc/passwd\r\n"});
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {{"404", server.Url("/nothing-here")}, {"time-out", server.Url("/slow")},
                          {"over the bound", server.Url("/big")}, {"malformed JSON", server.Url("/broken")},
                          {"not an object", server.Url("/array")}, {"redirect to a file", server.Url("/moved")},
                          {"not http", "ftp://127.0.0.1/rc"}};
    RemoteConfig::SetDefaults({{"GameConfig", "default"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.url, 0.5);
        // A new capture for each case, so a message from the case before cannot satisfy the check
        // below.
        engine::LogCapture log;
        EXPECT_FALSE(FetchAndActivate());
        EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, sdk::LastFetchStatus::Failure);
        EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, sdk::FetchFailureReason::Error);
        EXPECT_TRUE(log.Contains("[RemoteConfig] fetch failed"));
        std::atomic<int> activated{-1};
        RemoteConfig::ActivateAsync([&](bool a) { activated = a; });
        ASSERT_TRUE(WaitFor([&] { return activated >= 0; }));
        EXPECT_EQ(activated, 0);  // nothing new to activate
        EXPECT_EQ(RemoteConfig::GetString("GameConfig"), "default");
    }
    // Only an activation with new values writes this file, so none may exist after seven failures.
    EXPECT_FALSE(std::filesystem::exists(dir_ / RemoteConfig::kActiveFile));
}

TEST_F(RemoteConfigTest, ALocalFileIsASourceAndNoSourceIsAFailure) {
    const auto file = dir_ / "rc.json";
    std::ofstream(file) << R"({"AdsConfig":"{\"ShowInter\":false}"})";
    Settings({{"remoteconfig", {{"file", file.string()}}}});
    EXPECT_TRUE(FetchAndActivate());
    EXPECT_EQ(RemoteConfig::GetString("AdsConfig"), R"({"ShowInter":false})");

    // Neither an address nor a file is left in the settings.
    Settings(nlohmann::json::object());
    engine::LogCapture log;
    EXPECT_FALSE(FetchAndActivate());
    EXPECT_TRUE(log.Contains("no address or file set"));
    EXPECT_EQ(RemoteConfig::GetString("AdsConfig"), R"({"ShowInter":false})");  // the last active values stay
}

TEST_F(RemoteConfigTest, TheLastActivatedValuesServeTheNextRunUntilANewActivation) {
    const auto file = dir_ / "rc.json";
    std::ofstream(file) << R"({"GameConfig":"first"})";
    Settings({{"remoteconfig", {{"file", file.string()}}}});
    ASSERT_TRUE(FetchAndActivate());

    // Clears memory but leaves the stored file alone, which is what a restart looks like.
    RemoteConfig::ResetForTests();  // a new run: nothing in memory
    RemoteConfig::SetDefaults({{"GameConfig", "default"}});
    // Stored values win over the defaults without any fetch in this run.
    EXPECT_EQ(RemoteConfig::GetString("GameConfig"), "first");

    std::ofstream(file, std::ios::trunc) << R"({"GameConfig":"second"})";
    std::atomic<bool> fetched{false};
    RemoteConfig::FetchAsync(0, [&](bool) { fetched = true; });
    ASSERT_TRUE(WaitFor([&] { return fetched.load(); }));
    EXPECT_EQ(RemoteConfig::GetString("GameConfig"), "first");  // fetched but not activated

    // A corrupted store is ignored, not trusted.
    std::ofstream(dir_ / RemoteConfig::kActiveFile, std::ios::trunc) << "{\"GameConfig\": tru";
    // Makes the next lookup go back to the damaged file. It also drops "second", which was fetched
    // but never activated.
    RemoteConfig::ResetForTests();
    RemoteConfig::SetDefaults({{"GameConfig", "default"}});
    engine::LogCapture log;
    // The store is read at this lookup and not during the reset, so the capture above still sees
    // the message; the log check has to follow this line.
    EXPECT_EQ(RemoteConfig::GetString("GameConfig"), "default");
    EXPECT_TRUE(log.Contains("last activated values unreadable"));
}

} // namespace
