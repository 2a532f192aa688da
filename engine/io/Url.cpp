/*
 * Accepts or refuses web addresses and hands accepted ones to the desktop. ValidateWeb runs cheap
 * length and character tests first, then has libcurl's URL parser split the address and rebuild
 * it. OpenURL passes on that rebuilt text, not the caller's input. A launcher installed by
 * SetLauncherForTests takes the place of the SDL call.
 */
#include "engine/io/Url.h"
#include "engine/core/Log.h"

#include <cstring>
#include <mutex>

#include <SDL.h>
#include <curl/curl.h>

namespace engine {
namespace {

std::mutex g_launcherMutex;
std::function<bool(const std::vector<std::string>&)> g_launcher;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// SDL's opener hands the address to the desktop's handler (xdg-open) by exec, never
// through a shell, and reaps its own helper process.
bool OpenWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("[Url] cannot open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> Url::ValidateWeb(std::string_view url, std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (url.empty()) return refuse("empty address");
    if (url.size() > kMaxLength) return refuse("address too long");
    // Reading bytes as unsigned keeps those from 0x80 up, as in UTF-8 text, from turning negative
    // and being caught by the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return refuse("whitespace or control character in address");

    CURLU* h = curl_url();
    if (!h) return refuse("out of memory");
    std::string text(url);
    std::optional<std::string> result;
    const char* reason = nullptr;
    // Without CURLU_GUESS_SCHEME / DEFAULT_SCHEME a missing scheme is an error.
    if (curl_url_set(h, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        reason = "malformed address";
    } else {
        // All three start as null so that the curl_free calls below can run whichever step failed;
        // curl_free accepts null.
        char* scheme = nullptr;
        char* host = nullptr;
        char* full = nullptr;
        if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
            reason = "no scheme";
        } else if (std::string s = Lower(scheme); s != "http" && s != "https") {
            reason = "only http and https addresses are allowed";
        } else if (curl_url_get(h, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
            reason = "no host";
        } else if (curl_url_get(h, CURLUPART_URL, &full, 0) != CURLUE_OK || !full) {
            reason = "malformed address";
        } else {
            // Copied into a std::string because libcurl's buffer is freed just below.
            result = std::string(full);
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(full);
    }
    curl_url_cleanup(h);
    if (!result) return refuse(reason);
    return result;
}

bool Url::OpenURL(std::string_view url) {
    std::string why;
    auto valid = ValidateWeb(url, &why);
    if (!valid) {
        // The log shows at most the first 200 bytes, with control characters replaced, so a
        // newline in the address cannot split the log line.
        std::string shown(url.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        Log::Warning("[Url] refused to open \"" + shown + "\": " + why);
        return false;
    }
    // Only an installed launcher receives this vector; SDL is given the address alone.
    std::vector<std::string> argv{"xdg-open", *valid};
    std::function<bool(const std::vector<std::string>&)> launcher;
    {
        // The launcher is copied under the lock and called after its release, so it may itself
        // call SetLauncherForTests without deadlock.
        std::lock_guard lock(g_launcherMutex);
        launcher = g_launcher;
    }
    bool started = launcher ? launcher(argv) : OpenWithSdl(*valid);
    if (started) Log::Info("[Url] opening " + *valid);
    return started;
}

void Url::SetLauncherForTests(std::function<bool(const std::vector<std::string>&)> launcher) {
    std::lock_guard lock(g_launcherMutex);
    g_launcher = std::move(launcher);
}

} // namespace engine
