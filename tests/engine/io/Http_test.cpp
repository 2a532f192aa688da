/*
 * Checks the HTTP client against a small server on this machine, and the address rules it shares
 * with Url. GetBlocking returns its result directly, while Get hands it to MainThreadDispatcher,
 * and the callback runs only when the test calls RunPending. Addresses and headers that break the
 * rules must be refused before any connection is made. The dispatcher, the running requests and
 * the launcher are static, so tests clear them at the start or shut them down at the end.
 */
#include "engine/io/Http.h"
#include "engine/io/Url.h"
#include "engine/core/MainThreadDispatcher.h"
#include "tests/support/LocalHttpServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using engine::Http;
using engine::HttpOptions;
using engine::HttpResult;
using engine::Url;

namespace {

// The local server with the routes these cases use.
class TestServer : public testsupport::LocalHttpServer {
public:
    TestServer() {
        Route("/ok", {200, "hello"});
        Route("/missing", {404, "nope"});
        Route("/big", {200, std::string(100000, 'x')});
        Route("/to-ok", {302, "", 0, "Location: /ok\r\n"});
        Route("/to-file", {302, "", 0, "Location: file:///etc/passwd\r\n"});
        Route("/slow", {200, "late", 2.0});
        // No length up front: the cap must act while receiving.
        RawRoute("/big-unsized", [](const std::string&) {
            return "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + std::string(100000, 'x');
        });
        // Sends the whole request back as the body, so a test can see which headers really went
        // out.
        RawRoute("/headers", [](const std::string& request) {
            return "HTTP/1.1 200 X\r\nContent-Length: " + std::to_string(request.size()) +
                   "\r\nConnection: close\r\n\r\n" + request;
        });
    }
};

HttpOptions WithCap(size_t bytes) {
    HttpOptions o;
    o.maxBytes = bytes;
    return o;
}

} // namespace

TEST(Http, BlockingGetOutcomes) {
    TestServer server;
    HttpOptions quick;
    // Much shorter than the delay of /slow, so that request must end by timeout.
    quick.timeoutSeconds = 0.3;
    struct Case {
        const char* path;
        HttpOptions options;
        bool ok;
        long status;
        std::string bodyOrError;  // body when ok, a fragment of the error otherwise
    } cases[] = {
        {"/ok", {}, true, 200, "hello"},
        {"/missing", {}, false, 404, "HTTP 404"},
        {"/big", WithCap(1000), false, 0, "larger than 1000"},
        {"/big-unsized", WithCap(1000), false, 200, "larger than 1000"},
        {"/big", WithCap(100000), true, 200, std::string(100000, 'x')},
        {"/to-ok", {}, true, 200, "hello"},
        {"/to-file", {}, false, 302, ""},
        {"/slow", quick, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The size limit is inclusive: the 100000-byte body passes with a limit of 100000 and
        // fails with 1000. A redirect is followed to another web address but not to a file
        // address, so /to-file fails although /to-ok works.
        HttpResult r = Http::GetBlocking(server.Base() + c.path, c.options);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.body, c.bodyOrError);
            EXPECT_TRUE(r.error.empty());
        } else {
            EXPECT_FALSE(r.error.empty());
            // Failed rows are compared by a fragment of the error text; the status is compared
            // only for the 404 row.
            EXPECT_NE(r.error.find(c.bodyOrError), std::string::npos) << r.error;
            if (c.status == 404) {
                EXPECT_EQ(r.status, 404);
            }
        }
    }
}

TEST(Http, RefusedAddressesAndHeadersNeverReachTheNetwork) {
    TestServer server;
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
    // Covers other schemes, a missing scheme or host, a space, a line break that would add a
    // header, and length. In the last address the path letters alone reach kMaxLength, so scheme
    // and host push it over.
    const std::vector<std::string> refused{"ftp://" + hostPort + "/ok", std::string("file:///etc/passwd"), "gopher://" + hostPort + "/",
                                   hostPort + "/ok", "//" + hostPort + "/ok", std::string("http://"),
                                   "http://" + hostPort + "/o k", "http://" + hostPort + "/ok\r\nX-Evil: 1",
                                   std::string("javascript:alert(1)"), std::string(""),
                                   "http://" + hostPort + "/" + std::string(Url::kMaxLength, 'a')};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url.substr(0, 80));
        EXPECT_FALSE(Url::ValidateWeb(url));
        HttpResult r = Http::GetBlocking(url);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("refused"), std::string::npos);
    }
    // A line break in a value would start a second header on the wire; an empty name or one with a
    // space is not a valid header name.
    for (auto header : {std::pair<std::string, std::string>{"X-Ok", "a\r\nX-Evil: 1"}, {"Bad Name", "v"}, {"", "v"}}) {
        HttpOptions o;
        o.headers = {header};
        EXPECT_FALSE(Http::GetBlocking(server.Base() + "/ok", o).ok);
    }
    // Must come before the request below, which does connect and would raise the count.
    EXPECT_EQ(server.Connections(), 0);

    HttpOptions o;
    o.headers = {{"X-Turbolane", "yes"}};
    HttpResult echoed = Http::GetBlocking(server.Base() + "/headers", o);
    EXPECT_NE(echoed.body.find("X-Turbolane: yes"), std::string::npos);
    // The scheme is compared without regard to case.
    EXPECT_TRUE(Url::ValidateWeb("HTTPS://Example.com/a?b=c#d"));
}

TEST(Http, AsyncResultArrivesOnTheMainThreadThroughTheDispatcher) {
    TestServer server;
    // The queue is shared by the whole process, so a callback left by an earlier test would spoil
    // the count of 1 below.
    engine::MainThreadDispatcher::Clear();
    std::vector<HttpResult> results;
    std::vector<std::thread::id> threads;
    // Runs inside RunPending on this thread, so the two vectors need no lock.
    auto collect = [&](HttpResult r) {
        results.push_back(std::move(r));
        threads.push_back(std::this_thread::get_id());
    };
    // A refused address is answered before Get returns, without a worker: its answer is
    // queued at once, so it comes first whenever the real request finishes.
    Http::Get("file:///etc/passwd", {}, collect);
    EXPECT_EQ(engine::MainThreadDispatcher::PendingCount(), 1u);
    EXPECT_EQ(Http::InFlight(), 0u);
    Http::Get(server.Base() + "/ok", {}, collect);
    EXPECT_TRUE(results.empty());  // nothing runs before the frame loop's turn

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The worker finishes at a time of its own, so the queue is run again and again until both
    // answers are in, with a deadline to keep a lost one from hanging the test.
    while (results.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadDispatcher::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(results.size(), 2u);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(results[0].ok);
    EXPECT_NE(results[0].error.find("refused"), std::string::npos) << results[0].error;
    EXPECT_TRUE(results[1].ok) << results[1].error;
    EXPECT_EQ(results[1].body, "hello");
    Http::Shutdown();
}

TEST(Http, ShutdownAbortsTransfersAndDropsTheirCallbacks) {
    TestServer server;
    engine::MainThreadDispatcher::Clear();
    bool called = false;
    Http::Get(server.Base() + "/slow", {}, [&](HttpResult) { called = true; });
    while (server.Connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above makes sure the transfer has reached the server, so Shutdown has to break off
    // a running request and not one that has yet to start.
    Http::Shutdown();
    EXPECT_EQ(Http::InFlight(), 0u);
    // Runs whatever is still queued; a callback that slipped through would set called and be
    // caught here.
    engine::MainThreadDispatcher::RunPending();
    EXPECT_FALSE(called);
}

TEST(Url, OpenUrlStartsXdgOpenWithOneArgumentOnlyForWebAddresses) {
    std::vector<std::vector<std::string>> launched;
    // Stands in for the real launch, so no browser opens. It records the arguments and reports
    // success, which OpenURL passes on as true.
    Url::SetLauncherForTests([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(Url::OpenURL("https://example.com/store/apps/details?id=com.turbolane.game"));
    // A leading dash could be read as an option by xdg-open, and mailto is a real scheme but not a
    // web one.
    for (const char* bad : {"--help", "file:///etc/passwd", "https://example.com/a b; rm -rf ~", "mailto:a@b.c",
                            "javascript:alert(1)"})
        EXPECT_FALSE(Url::OpenURL(bad)) << bad;
    // The launcher refers to the local vector, so it is removed while that vector still exists.
    Url::SetLauncherForTests({});
    ASSERT_EQ(launched.size(), 1u);
    // The whole address is one argument, question mark and equals sign included, so it needs no
    // shell quoting.
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/store/apps/details?id=com.turbolane.game"}));
}
