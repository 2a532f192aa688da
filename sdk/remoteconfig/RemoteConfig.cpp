/*
 * Holds configuration values as text in three sets behind one mutex: defaults, fetched and active.
 * FetchAsync reads and parses a document without the lock and stores it as fetched, which readers
 * do not see yet. ActivateAsync moves it to active and saves it to the data folder, and GetString
 * looks in active and then in defaults. The saved document is loaded by the first GetString or
 * ActivateAsync, whichever comes first.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Http.h"
#include "engine/io/JsonMap.h"
#include "engine/io/Resources.h"
#include "sdk/ServicesSettings.h"
#include "sdk/WorkerThreads.h"

#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace sdk {
namespace {

// The mutex guards every other member. It is not recursive, so code holding it must not call a
// RemoteConfig member that locks it too. activeLoaded means the saved file was tried, not that it
// was readable.
struct State {
    std::mutex mutex;
    RemoteConfig::Values defaults;
    std::optional<RemoteConfig::Values> fetched;  // fetched and not yet activated
    RemoteConfig::Values active;
    bool activeLoaded = false;
    ConfigInfo info;
};

State& S() {
    static State s;
    return s;
}

fs::path ActivePath() { return engine::Application::persistentDataPath() / RemoteConfig::kActiveFile; }

// Turns a fetched document into key -> text; none when it is not a JSON object.
std::optional<RemoteConfig::Values> ParseDocument(const std::string& text, std::string& why) {
    nlohmann::json doc;
    if (!engine::ParseJson(text, doc, &why)) return std::nullopt;
    if (!doc.is_object()) {
        why = "the document is not a JSON object";
        return std::nullopt;
    }
    RemoteConfig::Values values;
    // Strings are stored without their quotes and other values as JSON text, so both "laps": 3 and
    // "laps": "3" read as 3.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>() : engine::DumpJson(*it);
    return values;
}

// Caller holds the lock.
void LoadActiveLocked(State& s) {
    if (s.activeLoaded) return;
    // Set before reading, so a missing or unreadable file costs one attempt and not one per
    // GetString.
    s.activeLoaded = true;
    auto text = engine::AtomicFile::ReadAll(ActivePath(), RemoteConfig::Settings().maxBytes);
    if (!text) return;
    std::string why;
    if (auto values = ParseDocument(*text, why)) s.active = std::move(*values);
    else engine::Log::Warning("[RemoteConfig] last activated values unreadable, ignored: " + why);
}

// The document from the configured source, on the worker thread; none on failure.
std::optional<std::string> ReadSource(const RemoteConfigSettings& cfg, std::string& why) {
    // The address wins when both sources are set, and a failed download does not fall back to the
    // file.
    if (!cfg.url.empty()) {
        engine::HttpOptions o;
        o.connectTimeoutSeconds = cfg.connectTimeoutSeconds;
        o.timeoutSeconds = cfg.timeoutSeconds;
        o.maxBytes = cfg.maxBytes;
        engine::HttpResult r = engine::Http::GetBlocking(cfg.url, o);
        if (!r.ok) {
            why = r.error;
            return std::nullopt;
        }
        // The explicit move is needed because a member of a local is not moved implicitly on
        // return.
        return std::move(r.body);
    }
    if (!cfg.file.empty()) {
        std::optional<fs::path> path;
        if (fs::path(cfg.file).is_absolute()) path = fs::path(cfg.file);
        else path = engine::Resources::Resolve(cfg.file);
        // The error_code overloads report a failure instead of throwing.
        std::error_code ec;
        if (!path || !fs::is_regular_file(*path, ec)) {
            why = "no file " + cfg.file;
            return std::nullopt;
        }
        // On an error file_size returns the largest uintmax_t value, so a file whose size cannot
        // be read is refused here as well.
        if (fs::file_size(*path, ec) > cfg.maxBytes) {
            why = "file larger than " + std::to_string(cfg.maxBytes) + " bytes";
            return std::nullopt;
        }
        // The bound is passed again because the file can grow between the size check and the read.
        auto text = engine::AtomicFile::ReadAll(*path, cfg.maxBytes);
        if (!text) why = "cannot read " + path->string();
        return text;
    }
    why = "no address or file set";
    return std::nullopt;
}

} // namespace

const char* ToString(LastFetchStatus s) {
    switch (s) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
    }
    // Reached only by a value cast from a number outside the enum.
    return "Unknown";
}

const char* ToString(FetchFailureReason r) {
    switch (r) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
    }
    return "Unknown";
}

// The fallback for each entry is the struct's own initial value, so the defaults are written in
// one place. The settings are asked again on each call.
RemoteConfigSettings RemoteConfig::Settings() {
    constexpr const char* kSection = "remoteconfig";
    RemoteConfigSettings s;
    s.url = ServicesSettings::Value(kSection, "url", s.url);
    s.file = ServicesSettings::Value(kSection, "file", s.file);
    s.connectTimeoutSeconds = ServicesSettings::Value(kSection, "connectTimeoutSeconds", s.connectTimeoutSeconds);
    s.timeoutSeconds = ServicesSettings::Value(kSection, "timeoutSeconds", s.timeoutSeconds);
    s.maxBytes = ServicesSettings::Value(kSection, "maxBytes", s.maxBytes);
    return s;
}

// Replaces the whole set; keys from an earlier call are not merged in.
void RemoteConfig::SetDefaults(Values defaults) {
    std::lock_guard lock(S().mutex);
    S().defaults = std::move(defaults);
}

void RemoteConfig::FetchAsync(double cacheAgeSeconds, std::function<void(bool)> onComplete) {
    const RemoteConfigSettings cfg = Settings();
    bool fresh = false;
    {
        std::lock_guard lock(S().mutex);
        State& s = S();
        const bool haveFetch = s.info.lastFetchStatus == LastFetchStatus::Success;
        // Needs a last status of Success, so after a failure or during a pending fetch the source
        // is read whatever the age. With a fetch 30 s old, a cache age of 60 is fresh and one of
        // 20 is not.
        fresh = cacheAgeSeconds > 0 && haveFetch &&
                (engine::DateTime::UtcNow() - s.info.fetchTime).TotalSeconds() < cacheAgeSeconds;
        if (!fresh) s.info.lastFetchStatus = LastFetchStatus::Pending;
    }
    // Only a download takes long enough to need the caller not to wait for it.
    const auto mode = !fresh && !cfg.url.empty() ? WorkerThreads::Mode::Async : WorkerThreads::Mode::Wait;
    WorkerThreads::Start(mode, [cfg, fresh, onComplete = std::move(onComplete)] {
        if (fresh) {
            // True here does not promise a new document: if the cached one was already activated,
            // the next ActivateAsync reports false.
            if (onComplete) onComplete(true);
            return;
        }
        // Reading and parsing run without the lock, so a slow transfer does not hold up GetString.
        std::string why;
        std::optional<Values> values;
        if (auto text = ReadSource(cfg, why)) values = ParseDocument(*text, why);
        {
            std::lock_guard lock(S().mutex);
            State& s = S();
            if (values) {
                // Replaces a fetched set that was not activated yet. A moved-from optional still
                // holds a value, so the has_value() test below stays true.
                s.fetched = std::move(values);
                s.info.lastFetchStatus = LastFetchStatus::Success;
                s.info.fetchTime = engine::DateTime::UtcNow();
                s.info.failureMessage.clear();
            } else {
                // fetched and fetchTime keep their contents, so an earlier fetch can still be
                // activated after this failure.
                s.info.lastFetchStatus = LastFetchStatus::Failure;
                s.info.lastFetchFailureReason = FetchFailureReason::Error;
                s.info.failureMessage = why;
            }
        }
        if (!values) engine::Log::Warning("[RemoteConfig] fetch failed: " + why);
        // Called after the lock is released, so the callback can use GetString or Info without
        // deadlocking.
        if (onComplete) onComplete(values.has_value());
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> onComplete) {
    WorkerThreads::Start(WorkerThreads::Mode::Wait, [onComplete = std::move(onComplete)] {
        bool activated = false;
        std::string document;
        {
            std::lock_guard lock(S().mutex);
            State& s = S();
            // Must come before the activation. Otherwise a later GetString would find activeLoaded
            // false and load the saved file over the new values.
            LoadActiveLocked(s);
            if (s.fetched) {
                s.active = std::move(*s.fetched);
                // Moving the map out leaves the optional engaged. Without the reset a second
                // activation would replace the active values with the moved-from map.
                s.fetched.reset();
                activated = true;
                nlohmann::ordered_json doc = nlohmann::ordered_json::object();
                // Each value is written as a JSON string, so the text 3 is saved as "3" and
                // ParseDocument reads back the same text.
                for (const auto& [k, v] : s.active) doc[k] = v;
                document = engine::DumpJson(doc, 1);
            }
        }
        // Written outside the lock so readers do not wait for the disk. A failed write loses only
        // the saved copy; the values stay active and the callback still gets true.
        if (activated && !engine::AtomicFile::Write(ActivePath(), document))
            engine::Log::Warning("[RemoteConfig] activated values not kept for the next run");
        if (onComplete) onComplete(activated);
    });
}

ConfigInfo RemoteConfig::Info() {
    std::lock_guard lock(S().mutex);
    return S().info;
}

std::string RemoteConfig::GetString(const std::string& key) {
    std::lock_guard lock(S().mutex);
    State& s = S();
    LoadActiveLocked(s);
    // A key that is present with an empty text counts as found and hides the default.
    if (auto it = s.active.find(key); it != s.active.end()) return it->second;
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
    return {};
}

// The saved file stays on disk, so values activated earlier return with the next read.
void RemoteConfig::ResetForTests() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    s.defaults.clear();
    s.fetched.reset();
    s.active.clear();
    s.activeLoaded = false;
    s.info = ConfigInfo{};
}

} // namespace sdk
