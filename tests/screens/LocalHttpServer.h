/*
 * Answers HTTP requests on a background thread from a table of routes, one connection at a time,
 * so that tests can drive a real client without leaving the machine. The constructor binds and
 * listens before it starts the thread, so the address is usable as soon as the object exists. Test
 * thread and server thread share the routes and the hit counts under one mutex. Destruction raises
 * a flag, joins the thread and only then closes the listening socket.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests: fixed answers by path,
// one request per connection, a count of requests per path. Any port the system gives.
#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testhttp {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string headers;  // extra lines, each ending in \r\n
    };

    LocalHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("the test server cannot listen on 127.0.0.1");
        // The port was left at 0 for bind, which makes the system pick a free one; getsockname
        // reads back which.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Route(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(answer);
    }
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int TotalHits() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [path, count] : hits_) n += count;
        return n;
    }

private:
    void Loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout lets the loop notice stop_ without a connection, which keeps the
            // destructor's join short.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) Serve(c);
        }
    }
    void Serve(int c) {
        std::string req;
        char buf[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for. A
        // silent client is dropped after 2 s.
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        // "GET /a HTTP/1.1" gives "/a", the text between the first two spaces. A malformed request
        // gives an empty path.
        size_t start = req.find(' '), end = start == std::string::npos ? start : req.find(' ', start + 1);
        std::string path = end == std::string::npos ? "" : req.substr(start + 1, end - start - 1);
        Answer a{404, "not found", ""};
        {
            std::lock_guard lock(mutex_);
            // Paths without a route are counted too, so TotalHits also reveals unexpected
            // requests.
            ++hits_[path];
            if (auto it = routes_.find(path); it != routes_.end()) a = it->second;
        }
        std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Length: " +
                          std::to_string(a.body.size()) + "\r\nConnection: close\r\n" + a.headers + "\r\n" + a.body;
        size_t off = 0;
        while (off < out.size()) {
            // A send may take only part of a large body. MSG_NOSIGNAL turns a client that hung up
            // into an error instead of a SIGPIPE that would end the test process.
            ssize_t n = ::send(c, out.data() + off, out.size() - off, MSG_NOSIGNAL);
            if (n <= 0) break;
            off += static_cast<size_t>(n);
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> routes_;
    std::map<std::string, int> hits_;
};

} // namespace testhttp
