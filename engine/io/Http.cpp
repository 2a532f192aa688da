/*
 * Fetches web addresses with curl, either on the calling thread or on a worker pool. GetBlocking
 * and Get both end in Perform, which checks the address and headers, runs one transfer with its
 * own handle and turns the outcome into an HttpResult. Get hands that result to
 * MainThreadDispatcher, which runs the callback. The pool's shutdown flag is shared by all
 * transfers: OnProgress polls it to abort them, and Get's worker checks it before delivering.
 */
#include "engine/io/Http.h"
#include "engine/io/Url.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <curl/curl.h>

namespace engine {
namespace {

void GlobalInit() {
    // Global setup must not run twice at once; call_once makes other threads wait until the first
    // has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A function-local static, so exit aborts and joins the transfers before the statics
// they use are destroyed.
WorkerPool& TheWorkers() {
    static WorkerPool w;
    return w;
}

// Links Perform and OnData through CURLOPT_WRITEDATA. tooLarge records why OnData stopped, which
// the curl error code alone does not tell.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never exceeds the cap: with a cap of 1000 and 900
    // bytes held, a block of 100 fits and one of 101 stops the transfer.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return makes curl abort, so shutdown need not wait for a slow server to time out.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return TheWorkers().ShuttingDown() ? 1 : 0;
}

bool IsToken(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    });
}

// A line break would start another header, and a zero byte would cut the text short when it is
// passed as a C string.
bool SafeHeaderValue(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c == '\r' || c == '\n' || c == 0; });
}

HttpResult Fail(std::string error, long status = 0) {
    HttpResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

long Millis(double seconds) {
    if (!(seconds > 0)) return 0;  // curl: 0 means no limit; negative or NaN too
    // The cap of one day keeps huge or infinite values within range of the cast; 2.5 seconds give
    // 2500.
    return static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
}

HttpResult Perform(const std::string& url, const HttpOptions& o) {
    std::string why;
    auto valid = Url::ValidateWeb(url, &why);
    if (!valid) return Fail("refused address: " + why);
    for (const auto& [name, value] : o.headers)
        if (!IsToken(name) || !SafeHeaderValue(value)) return Fail("refused header \"" + name + "\"");

    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return Fail("curl unavailable");
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : o.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());

    Transfer t;
    t.maxBytes = o.maxBytes;
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, valid->c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect leads to an address ValidateWeb has not seen, so the scheme limit is repeated for
    // it.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With redirects off, a 302 arrives as an ordinary response and ends below as the failure
    // "HTTP 302".
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects)));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(o.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(o.timeoutSeconds));
    // Keeps curl from using signals for timeouts, which do not mix with transfers on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Stops early when the server announces its length; OnData enforces the same cap when it does
    // not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Without this curl does not call OnProgress.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "turbolane");
    // curl keeps only the pointer, so the list must live until the transfer has ended.
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // Read before the cleanup, which destroys the handle holding it.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Tested before the general error, because a stop by OnData would otherwise be reported as a
    // plain write error.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return Fail("response larger than " + std::to_string(o.maxBytes) + " bytes", status);
    if (rc != CURLE_OK) return Fail(errbuf[0] ? errbuf : curl_easy_strerror(rc), status);
    if (status < 200 || status > 299) {
        HttpResult r = Fail("HTTP " + std::to_string(status), status);
        // The body is kept for error statuses, so the caller can read the server's explanation.
        r.body = std::move(t.body);
        return r;
    }
    HttpResult r;
    r.ok = true;
    r.status = status;
    r.body = std::move(t.body);
    return r;
}

} // namespace

HttpResult Http::GetBlocking(const std::string& url, const HttpOptions& options) {
    return Perform(url, options);
}

void Http::Get(std::string url, HttpOptions options, Callback callback) {
    // Moves the callback out when it runs, so each copy of this lambda is good for one delivery.
    auto deliver = [callback = std::move(callback)](HttpResult r) mutable {
        if (!callback) return;
        MainThreadDispatcher::Enqueue([cb = std::move(callback), r = std::move(r)]() mutable { cb(std::move(r)); });
    };
    std::string why;
    if (!Url::ValidateWeb(url, &why)) {
        Log::Warning("[Http] refused address: " + why);
        deliver(Fail("refused address: " + why));
        return;
    }
    GlobalInit();
    // The worker gets its own copy of deliver, since the original is still needed if the pool
    // refuses the job.
    bool started = TheWorkers().Start([url = std::move(url), options = std::move(options), deliver]() mutable {
        HttpResult r = Perform(url, options);
        // A transfer that ends after shutdown has begun is dropped without running its callback.
        if (!TheWorkers().ShuttingDown()) deliver(std::move(r));
    });
    if (!started) deliver(Fail("shutting down"));
}

size_t Http::InFlight() { return TheWorkers().Running(); }

void Http::Shutdown() { TheWorkers().Shutdown(); }

} // namespace engine
