/*
 * Holds typed preferences in one map behind a mutex and carries them to and from a JSON file.
 * Getters, setters, deletes and Save enter through Locked, which takes the mutex and loads the
 * file if no folder is set yet. Changes stay in memory and raise a dirty flag; Save then rebuilds
 * the whole document from the map. Load and Reset take the mutex directly, because they replace
 * the folder themselves.
 */
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine {
namespace fs = std::filesystem;
namespace {

// File layout: {"int": {key: n}, "float": {key: x}, "string": {key: s}}. The type is
// the section, so a float that happens to be whole is not read back as an int.
using Value = std::variant<int, float, std::string>;
// The position of a name here is also the section number in FromJson and the index of the type in
// Value, which Save switches on. Keep the three orders the same.
constexpr const char* kSections[] = {"int", "float", "string"};

struct Store {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string for each lookup.
    std::map<std::string, Value, std::less<>> values;
    std::optional<fs::path> dir;  // none until loaded
    // Raised by setters and deletes, cleared by a load, a reset or a successful Save. While it is
    // false, Save writes nothing.
    bool dirty = false;
};

// A function-local static is built on the first call, so the store is ready even for code that
// runs during static initialisation.
Store& S() {
    static Store s;
    return s;
}

void Warn(const std::string& msg) { Log::Warning("[PlayerPrefs] " + msg); }

// Reads one JSON value as the type of its section, or gives none when it does not fit. Nothing is
// rounded into an int: 1.5 under "int" is rejected, while a whole 3 under "float" is accepted as
// 3.0f.
std::optional<Value> FromJson(size_t section, const nlohmann::json& v) {
    switch (section) {
    case 0:
        if (v.is_number_integer()) {
            // Each branch compares in the 64-bit type the number is held in, before narrowing.
            // 2147483648 is therefore rejected instead of wrapping to a negative int.
            if (v.is_number_unsigned()) {
                auto u = v.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return Value(static_cast<int>(u));
            } else {
                auto i = v.get<int64_t>();
                if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                    return Value(static_cast<int>(i));
            }
        }
        return std::nullopt;
    case 1:
        if (v.is_number()) {
            double d = v.get<double>();
            // The range is tested before the cast because converting a double beyond float's range
            // is undefined. 1e39 is rejected here.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                return Value(static_cast<float>(d));
        }
        return std::nullopt;
    default:
        if (v.is_string()) return Value(v.get<std::string>());
        return std::nullopt;
    }
}

// The corrupt file is kept beside the new one (replacing an older copy), so that what
// it held can still be recovered by hand after the next write replaces it.
void KeepAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".bad";
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) Warn("cannot keep the corrupt " + file.string() + " aside: " + ec.message());
    else Warn("kept the corrupt preferences as " + aside.string());
}

std::map<std::string, Value, std::less<>> Parse(const std::string& text, const fs::path& file) {
    std::map<std::string, Value, std::less<>> out;
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // handles together with valid JSON that is not an object.
    auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        Warn("corrupt file " + file.string() + "; starting with empty preferences");
        KeepAside(file);
        return out;
    }
    size_t dropped = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        size_t section = 0;
        while (section < 3 && it.key() != kSections[section]) ++section;
        // An unknown section, or one that is not an object, counts as a single dropped entry
        // however much it holds.
        if (section == 3 || !it->is_object()) {
            ++dropped;
            continue;
        }
        // A key present in several sections keeps the value read last. The default json object
        // iterates in key order, so "string" wins over "int", and "int" over "float".
        for (auto kv = it->begin(); kv != it->end(); ++kv) {
            if (auto value = FromJson(section, kv.value()))
                out.insert_or_assign(kv.key(), std::move(*value));
            else
                ++dropped;
        }
    }
    if (dropped > 0) Warn(std::to_string(dropped) + " unreadable entries dropped from " + file.string());
    return out;
}

// Caller holds the lock.
void LoadLocked(Store& s, const fs::path& dir) {
    s.values.clear();
    // Set before the file is read and kept even when reading fails. Otherwise Locked would load
    // again on the next call and wipe values set in between, and Save would have no folder.
    s.dir = dir;
    s.dirty = false;
    const fs::path file = dir / PlayerPrefs::kFileName;
    if (auto text = AtomicFile::ReadAll(file, PlayerPrefs::kMaxFileBytes)) {
        s.values = Parse(*text, file);
    } else {
        // A file that does not exist is an ordinary first run and stays silent; one that exists
        // but gave no text is worth a warning.
        std::error_code ec;
        if (fs::exists(file, ec)) Warn("cannot read " + file.string() + "; starting with empty preferences");
    }
}

// The caller must keep the returned lock in a named variable for as long as it uses the store. The
// mutex is not recursive, so code holding it must not call a function that locks again.
std::unique_lock<std::mutex> Locked(Store& s) {
    std::unique_lock lock(s.mutex);
    if (!s.dir) LoadLocked(s, Application::persistentDataPath());
    return lock;
}

// The value is copied into the result before the lock is released, so no reference into the map
// escapes.
template <typename T>
T Get(std::string_view key, T fallback) {
    auto& s = S();
    auto lock = Locked(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

// Replaces the old value whatever its type, so a key has one type at a time: SetString on a key
// that held an int moves it to the "string" section at the next Save.
void Set(std::string_view key, Value value) {
    auto& s = S();
    auto lock = Locked(s);
    auto it = s.values.find(key);
    if (it == s.values.end())
        s.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    s.dirty = true;
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity; the library would write null, and FromJson would drop
    // the entry on the next load.
    if (!std::isfinite(value)) {
        Warn("refused non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto& s = S();
    auto lock = Locked(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& s = S();
    auto lock = Locked(s);
    auto it = s.values.find(key);
    // Deleting an absent key leaves the dirty flag alone and so causes no write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    auto lock = Locked(s);
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    auto& s = S();
    auto lock = Locked(s);
    if (!s.dirty) return true;
    // All three sections are created up front, so each appears in the file even when it has no
    // entries.
    nlohmann::json doc = {{"int", nlohmann::json::object()},
                          {"float", nlohmann::json::object()},
                          {"string", nlohmann::json::object()}};
    for (const auto& [key, value] : s.values) {
        switch (value.index()) {
        case 0: doc["int"][key] = std::get<int>(value); break;
        case 1: doc["float"][key] = std::get<float>(value); break;
        default: doc["string"][key] = std::get<std::string>(value); break;
        }
    }
    // Keys and strings set by code may hold invalid UTF-8; replace rather than throw.
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // s.dir is set here because Locked loads whenever it is empty. On failure dirty stays true, so
    // a later Save tries again.
    if (!AtomicFile::Write(*s.dir / kFileName, text)) {
        Warn("preferences not saved");
        return false;
    }
    s.dirty = false;
    return true;
}

// Locked would first load the default folder, so the plain mutex is taken instead. Unsaved changes
// in the old store are discarded.
void PlayerPrefs::Load(const fs::path& dir) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    LoadLocked(s, dir);
}

void PlayerPrefs::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    // With no folder set, the next access through Locked loads again from Application's data
    // folder.
    s.dir.reset();
    s.dirty = false;
}

} // namespace engine
