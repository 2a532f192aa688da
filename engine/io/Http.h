#pragma once
// HTTP GET on worker threads with libcurl.
//
// Only http and https addresses pass (Url::ValidateWeb) — checked before any network
// use; redirects are followed up to `maxRedirects` and only to http/https; TLS
// certificates and host names are verified; a status outside 200..299 is a failure;
// the body is capped at `maxBytes` while it arrives. Get's callback runs on the main
// thread through MainThreadDispatcher, so it runs when the frame loop calls
// RunPending. Shutdown (also run at exit) aborts transfers in flight, waits for their
// threads, and drops their callbacks.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpOptions {
    double timeoutSeconds = 30;        // s, whole transfer
    double connectTimeoutSeconds = 10; // s
    size_t maxBytes = 8u * 1024u * 1024u;
    int maxRedirects = 5;
    // Extra request headers; names must be tokens and values free of CR/LF.
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResult {
    bool ok = false;
    long status = 0;  // HTTP status; 0 when no response arrived
    std::string body;
    std::string error;  // empty when ok
};

class Http {
public:
    using Callback = std::function<void(HttpResult)>;

    // Returns at once. A refused address still answers through the callback (on the
    // main thread), so callers have one path for every failure.
    static void Get(std::string url, HttpOptions options, Callback callback);
    // The same request on the calling thread (tools and tests).
    static HttpResult GetBlocking(const std::string& url, const HttpOptions& options = {});

    // Requests still running.
    static size_t InFlight();
    static void Shutdown();
};

} // namespace engine
