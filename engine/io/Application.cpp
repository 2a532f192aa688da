/*
 * Process-wide application state: identity strings, the system language, the save folder, the quit
 * flag and focus and pause. The strings and the folder cache are shared under one mutex and handed
 * out as copies. The quit flag is a lock-free atomic so a signal handler can set it, and the
 * program has to poll it, since nothing here ends the process. Focus and pause change only through
 * the Notify functions, which raise an event on a real change.
 */
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Url.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

Event<bool> Application::focusChanged;
Event<bool> Application::pauseChanged;

namespace {

std::mutex g_mutex;
std::string g_identifier = "com.turbolane.game";
std::string g_version = "1.0.0";
// An explicit folder outranks the environment. It is kept apart from g_dataPath so that the cached
// decision can be thrown away without losing it.
std::optional<fs::path> g_dataOverride;
std::optional<fs::path> g_dataPath;  // decided and created

std::atomic<bool> g_quit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
// Plain bools outside the mutex, so the Notify functions and the getters belong on one thread.
// They start as focused and not paused, so a first NotifyFocus(true) raises nothing.
bool g_focused = true;
bool g_paused = false;

// Only stores to the atomic: a signal can arrive while a lock is held or memory is being
// allocated, so locking or logging here could deadlock.
void OnQuitSignal(int) { g_quit.store(true, std::memory_order_relaxed); }

struct LanguageEntry {
    const char* code;
    const char* name;
};
// Two-letter (ISO 639-1) codes; Chinese is split by region below.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"no", "Norwegian"},  {"nb", "Norwegian"},
    {"nn", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

std::string CurrentLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to an empty string counts as unset, and the next one is tried. The first
        // non-empty one wins even if it is "C", which then yields no language.
        if (v && *v) return v;
    }
    return {};
}

// "pt_BR.UTF-8@euro" -> language "pt", region "BR".
void SplitLocale(std::string_view locale, std::string& lang, std::string& region) {
    lang.clear();
    region.clear();
    size_t i = 0;
    // The cast matters because isalpha and tolower are undefined for negative char values, which
    // bytes above 127 can be.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    // "C" and "POSIX" name no language.
    if (lang.size() != 2 && lang.size() != 3) lang.clear();
}

// Call with g_mutex held, as it reads g_dataOverride. It only chooses a path and creates nothing;
// the first source that gives a usable value wins.
fs::path DecideDataPath() {
    if (g_dataOverride) return *g_dataOverride;
    // Made absolute now, so a later change of working directory does not move the saves.
    if (const char* env = std::getenv("TURBOLANE_DATA_DIR"); env && *env) return fs::absolute(env);
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "turbolane";
    const char* home = std::getenv("HOME");
    // With HOME unset or relative, the user's password entry is asked instead. That can fail or be
    // relative too, hence the second check below.
    if (!home || *home != '/') {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home && *home == '/') return fs::path(home) / ".local" / "share" / "turbolane";
    Log::Warning("[Application] no home folder; keeping data in ./turbolane-data");
    return fs::absolute("turbolane-data");
}

} // namespace

std::string Application::identifier() {
    std::lock_guard lock(g_mutex);
    return g_identifier;
}
void Application::SetIdentifier(std::string id) {
    std::lock_guard lock(g_mutex);
    g_identifier = std::move(id);
}
std::string Application::version() {
    std::lock_guard lock(g_mutex);
    return g_version;
}
void Application::SetVersion(std::string version) {
    std::lock_guard lock(g_mutex);
    g_version = std::move(version);
}
std::string Application::platform() { return "LinuxPlayer"; }

std::string Application::LanguageCodeFromLocale(std::string_view locale) {
    std::string lang, region;
    SplitLocale(locale, lang, region);
    return lang;
}

std::string Application::LanguageFromLocale(std::string_view locale) {
    std::string lang, region;
    SplitLocale(locale, lang, region);
    // "zh_TW.UTF-8" gives region TW and so Traditional. Without one of these regions, "zh" falls
    // through to the table and reads plain "Chinese".
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO") return "Chinese (Traditional)";
        if (region == "CN" || region == "SG") return "Chinese (Simplified)";
    }
    // The table holds two-letter codes only, so a three-letter language ends as "Unknown" here,
    // although LanguageCodeFromLocale still returns its code.
    for (const auto& e : kLanguages)
        if (lang == e.code) return e.name;
    return "Unknown";
}

std::string Application::systemLanguage() { return LanguageFromLocale(CurrentLocale()); }
std::string Application::systemLanguageCode() { return LanguageCodeFromLocale(CurrentLocale()); }

fs::path Application::persistentDataPath() {
    std::lock_guard lock(g_mutex);
    // The first call decides the folder and creates it; later calls return the cached path, even
    // if the environment has changed since. A failed creation is cached as well, so it is logged
    // once and the path is still returned.
    if (!g_dataPath) {
        fs::path dir = DecideDataPath();
        if (!AtomicFile::CreateDirectories(dir))
            Log::Error("[Application] data folder " + dir.string() + " cannot be created; saves will fail");
        g_dataPath = dir;
    }
    return *g_dataPath;
}

void Application::SetPersistentDataPath(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    // If the path cannot be made absolute, it is used as given.
    g_dataOverride = ec ? dir : abs;
    // Forces the next persistentDataPath call to decide again and create the new folder. Files in
    // the old one are not moved.
    g_dataPath.reset();
}

void Application::ResetPersistentDataPath() {
    std::lock_guard lock(g_mutex);
    g_dataOverride.reset();
    g_dataPath.reset();
}

void Application::InstallQuitSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action after the first catch: one Ctrl+C asks for a quit,
    // a second kills a program that no longer polls the flag. ClearQuitRequest does not rearm
    // this; the handlers must be installed again. SA_RESTART resumes interrupted system calls
    // where the system allows it, rather than failing them with EINTR.
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int sig : {SIGINT, SIGTERM})
        if (::sigaction(sig, &sa, nullptr) != 0) Log::Warning("[Application] cannot catch signal " + std::to_string(sig));
}

void Application::RequestQuit() { g_quit.store(true, std::memory_order_relaxed); }
// Relaxed order is enough because the flag publishes no other data.
bool Application::IsQuitRequested() { return g_quit.load(std::memory_order_relaxed); }
void Application::ClearQuitRequest() { g_quit.store(false, std::memory_order_relaxed); }

void Application::NotifyFocus(bool focused) {
    if (focused == g_focused) return;
    // Stored before the event is raised, so a listener that calls isFocused sees the new value,
    // and a repeated notification from inside a listener returns early.
    g_focused = focused;
    focusChanged.Invoke(focused);
}

void Application::NotifyPause(bool paused) {
    if (paused == g_paused) return;
    // Same order as in NotifyFocus, for the same reason.
    g_paused = paused;
    pauseChanged.Invoke(paused);
}

bool Application::isFocused() { return g_focused; }
bool Application::isPaused() { return g_paused; }

bool Application::OpenURL(std::string_view url) { return Url::OpenURL(url); }

} // namespace engine
