#include "engine/io/Http.h"
#include "engine/io/Url.h"
#include "engine/core/MainThreadDispatcher.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using engine::Http;
using engine::HttpOptions;
using engine::HttpResult;
using engine::Url;

namespace {

// A small HTTP/1.1 server on 127.0.0.1 with fixed routes; one thread per connection.
class TestServer {
public:
    TestServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("test server cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~TestServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : handlers_) t.join();
        ::close(fd_);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    void Accept() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connections_;
            handlers_.emplace_back([this, c] { Serve(c); });
        }
    }
    void Send(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }
    static std::string Reply(int status, const std::string& body, std::string extra = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }
    void Serve(int c) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        std::string path = req.substr(4, req.find(' ', 4) - 4);
        if (path == "/slow") {
            for (int i = 0; i < 200 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Send(c, Reply(200, "late"));
        } else if (path == "/big-unsized") {  // no length up front: the cap must act while receiving
            Send(c, "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + std::string(100000, 'x'));
        } else {
            static const std::map<std::string, std::string> routes{
                {"/ok", Reply(200, "hello")},
                {"/missing", Reply(404, "nope")},
                {"/big", Reply(200, std::string(100000, 'x'))},
                {"/to-ok", Reply(302, "", "Location: /ok\r\n")},
                {"/to-file", Reply(302, "", "Location: file:///etc/passwd\r\n")},
            };
            auto it = routes.find(path);
            Send(c, path == "/headers" ? Reply(200, req) : it != routes.end() ? it->second : Reply(500, "no route"));
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::vector<std::thread> handlers_;  // touched by the acceptor only until it joins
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
        HttpResult r = Http::GetBlocking(server.Base() + c.path, c.options);
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.body, c.bodyOrError);
            EXPECT_TRUE(r.error.empty());
        } else {
            EXPECT_FALSE(r.error.empty());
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
    for (auto header : {std::pair<std::string, std::string>{"X-Ok", "a\r\nX-Evil: 1"}, {"Bad Name", "v"}, {"", "v"}}) {
        HttpOptions o;
        o.headers = {header};
        EXPECT_FALSE(Http::GetBlocking(server.Base() + "/ok", o).ok);
    }
    EXPECT_EQ(server.Connections(), 0);

    HttpOptions o;
    o.headers = {{"X-Turbolane", "yes"}};
    HttpResult echoed = Http::GetBlocking(server.Base() + "/headers", o);
    EXPECT_NE(echoed.body.find("X-Turbolane: yes"), std::string::npos);
    EXPECT_TRUE(Url::ValidateWeb("HTTPS://Example.com/a?b=c#d"));
}

TEST(Http, AsyncResultArrivesOnTheMainThreadThroughTheDispatcher) {
    TestServer server;
    engine::MainThreadDispatcher::Clear();
    std::vector<HttpResult> results;
    std::vector<std::thread::id> threads;
    auto collect = [&](HttpResult r) {
        results.push_back(std::move(r));
        threads.push_back(std::this_thread::get_id());
    };
    Http::Get(server.Base() + "/ok", {}, collect);
    Http::Get("file:///etc/passwd", {}, collect);
    EXPECT_TRUE(results.empty());  // nothing runs before the frame loop's turn

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (results.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadDispatcher::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(results.size(), 2u);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(results[0].ok);  // the refused one is answered first, without a worker
    EXPECT_TRUE(results[1].ok);
    EXPECT_EQ(results[1].body, "hello");
    Http::Shutdown();
}

TEST(Http, ShutdownAbortsTransfersAndDropsTheirCallbacks) {
    TestServer server;
    engine::MainThreadDispatcher::Clear();
    bool called = false;
    Http::Get(server.Base() + "/slow", {}, [&](HttpResult) { called = true; });
    while (server.Connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Http::Shutdown();
    EXPECT_EQ(Http::InFlight(), 0u);
    engine::MainThreadDispatcher::RunPending();
    EXPECT_FALSE(called);
}

TEST(Url, OpenUrlStartsXdgOpenWithOneArgumentOnlyForWebAddresses) {
    std::vector<std::vector<std::string>> launched;
    Url::SetLauncherForTests([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(Url::OpenURL("https://example.com/store/apps/details?id=com.turbolane.game"));
    for (const char* bad : {"--help", "file:///etc/passwd", "https://example.com/a b; rm -rf ~", "mailto:a@b.c",
                            "javascript:alert(1)"})
        EXPECT_FALSE(Url::OpenURL(bad)) << bad;
    Url::SetLauncherForTests({});
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/store/apps/details?id=com.turbolane.game"}));
}
