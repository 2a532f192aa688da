/*
 * Keeps one parsed settings document behind a mutex and hands out copies of its sections. The
 * first Section call after SetPath reads the file through Document, and later calls use the kept
 * result. Problems go through Warn, whose set of keys limits each to one log line until SetPath or
 * SetDocumentForTests clears it.
 */
#include "sdk/ServicesSettings.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonMap.h"
#include "engine/io/Resources.h"

#include <mutex>
#include <optional>
#include <set>

namespace sdk {
namespace {

// A settings file is a few kilobytes; anything near this is not one.
constexpr size_t kMaxSettingsBytes = 1u << 20;

struct State {
    std::mutex mutex;
    std::filesystem::path path;
    std::optional<nlohmann::json> document;  // read at the first use
    std::set<std::string> warned;
};

State& state() {
    static State s;
    return s;
}

// Needs the lock held, since it changes warned. insert reports whether the key was new, and only
// then is the message logged.
void Warn(State& s, const std::string& key, std::string_view message) {
    if (s.warned.insert(key).second) engine::Log::Warning("[ServicesSettings] " + std::string(message));
}

// Called with the lock held.
const nlohmann::json& Document(State& s) {
    // A failed read is kept as an empty object too, so a bad file is not read again on every call.
    if (s.document) return *s.document;
    std::optional<std::string> text;
    std::string source;
    if (s.path.empty()) {
        source = std::string(ServicesSettings::kDefaultResource);
        text = engine::Resources::LoadText(source);
    } else {
        source = s.path.string();
        text = engine::AtomicFile::ReadAll(s.path, kMaxSettingsBytes);
    }
    nlohmann::json doc;
    if (!text) {
        Warn(s, "(file)", "cannot read " + source + "; every service gives its safe answer");
    } else if (std::string error; !engine::ParseJson(*text, doc, &error) || !doc.is_object()) {
        Warn(s, "(file)", source + " is not a JSON object; every service gives its safe answer");
        doc = nlohmann::json::object();
    } else {
        engine::Log::Info("[ServicesSettings] read " + source);
    }
    // doc is still null when there was no text; callers rely on getting an object.
    if (!doc.is_object()) doc = nlohmann::json::object();
    s.document = std::move(doc);
    return *s.document;
}

} // namespace

void ServicesSettings::SetPath(std::filesystem::path file) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.path = std::move(file);
    // Dropping the document makes the next Section call read the new path.
    s.document.reset();
    s.warned.clear();
}

std::filesystem::path ServicesSettings::Path() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.path;
}

nlohmann::json ServicesSettings::Section(std::string_view name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const nlohmann::json& doc = Document(s);
    auto it = doc.find(name);
    std::string key(name);
    if (it == doc.end()) {
        Warn(s, key, "no \"" + key + "\" section; that service gives its safe answer");
        return nlohmann::json::object();
    }
    if (!it->is_object()) {
        Warn(s, key, "the \"" + key + "\" section is not an object; that service gives its safe answer");
        return nlohmann::json::object();
    }
    // Returned as a copy, because another thread may replace the document once the lock is
    // released.
    return *it;
}

void ServicesSettings::SetDocumentForTests(nlohmann::json document) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A filled document makes Document return before it looks at the path; anything but an object
    // counts as empty.
    s.document = document.is_object() ? std::move(document) : nlohmann::json::object();
    s.warned.clear();
}

void ServicesSettings::Reset() { SetPath({}); }

// Takes the lock itself, and the mutex is not recursive, so code already holding it must call Warn
// instead.
void ServicesSettings::WarnOnce(const std::string& key, std::string_view message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Warn(s, key, message);
}

} // namespace sdk
