/*
 * Serves canned or computed replies over real sockets. An acceptor thread polls the listening
 * socket and gives each connection its own thread, which reads the request head, looks up the path
 * and answers once before closing. The route maps are shared between the test and the connection
 * threads under one mutex, so routes may be added or replaced while the server runs.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of every download path, started
// by the test on a free port. Routes map a path to a reply (status, body, and a delay
// before answering, for time-outs); an unknown path answers 404. One thread per
// connection; the destructor stops and joins them all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Reply {
        Reply(int status = 200, std::string body = {}, double delaySeconds = 0, std::string extraHeaders = {})
            : status(status), body(std::move(body)), delaySeconds(delaySeconds), extraHeaders(std::move(extraHeaders)) {}
        int status;
        std::string body;
        double delaySeconds;
        std::string extraHeaders;  // "Name: value\r\n" lines
    };

    LocalHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads the chosen number back below.
        addr.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("test server cannot listen on 127.0.0.1");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is listening and every member the thread uses is ready.
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LocalHttpServer() {
        // The order matters: the acceptor is joined first so that handlers_ can no longer grow
        // while it is walked, and the socket is closed when no thread polls it any more.
        stop_ = true;
        acceptor_.join();
        for (auto& t : handlers_) t.join();
        ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    // The handler's text, given the whole request, is sent as the whole response.
    using RawHandler = std::function<std::string(const std::string& request)>;
    // A raw route wins over a plain one for the same path, and its text must bring its own status
    // line and headers.
    void RawRoute(const std::string& path, RawHandler handler) {
        std::lock_guard lock(mutex_);
        raw_[path] = std::move(handler);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }
    int Port() const { return port_; }
    // Counts accepted connections, including those that never send a full request.
    int Connections() const { return requests_; }

private:
    void Accept() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_ regularly; a blocking accept would
            // keep the destructor waiting for a client.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++requests_;
            handlers_.emplace_back([this, c] { Serve(c); });
        }
    }
    void Send(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            // One call may take just part of the text, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }
    void Serve(int c) {
        std::string req;
        char buf[4096];
        // Reads up to the blank line that ends the headers; a body reaches a raw handler just as
        // far as it arrived in the same reads.
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        // For "GET /a.bin HTTP/1.1" start is 4 and the next space is at 10, which gives "/a.bin".
        // A query string stays part of the path.
        const size_t start = req.find(' ') == std::string::npos ? 0 : req.find(' ') + 1;
        const std::string path = req.substr(start, req.find(' ', start) - start);
        Reply r{404, "not found"};
        RawHandler raw;
        {
            // The reply or handler is copied out and the lock released, so a slow answer holds up
            // neither other connections nor Route.
            std::lock_guard lock(mutex_);
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
            if (auto it = raw_.find(path); it != raw_.end()) raw = it->second;
        }
        if (raw) {
            Send(c, raw(req));
            ::close(c);
            return;
        }
        // Waits in 5 ms slices so that the destructor can cut a long delay short.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.delaySeconds);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Each extra header must end with its own line break, because the blank line that closes
        // the headers follows directly.
        Send(c, "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " + std::to_string(r.body.size()) +
                    "\r\nConnection: close\r\n" + r.extraHeaders + "\r\n" + r.body);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, RawHandler> raw_;
    std::thread acceptor_;
    std::vector<std::thread> handlers_;  // touched by the acceptor only until it joins
};

} // namespace testsupport
