/*
 * Reads the JSON string tables into one map per language name and answers text lookups from them.
 * The lookups call EnsureLoaded first, so reading happens on first use and the result stays until
 * Reload. Format passes the result of Get to Substitute, Get asks GetIn for the current language,
 * and GetIn walks the fallbacks. Nothing here takes a lock, so all calls have to come from one
 * thread.
 */
#include "sdk/localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/io/JsonMap.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"

using engine::Log;

namespace sdk {

namespace {
constexpr const char* kFolder = "Localization";
// Bounds one language's table, not one file: files with the same name fill the same table and
// share this limit.
constexpr size_t kMaxStrings = 4096;
} // namespace

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

// Raises no event, so bound labels keep their old text until something applies them again.
// Clearing reportedMissing_ lets each missing key be logged once more.
void Localization::Reload() {
    loaded_ = false;
    tables_.clear();
    current_.clear();
    reportedMissing_.clear();
}

void Localization::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a load that finds no tables is not repeated on every lookup.
    loaded_ = true;
    for (const std::string& file : engine::Resources::List(kFolder)) {
        std::string path = std::string(kFolder) + "/" + file;
        auto text = engine::Resources::LoadText(path);
        nlohmann::json doc;
        if (!text || !engine::ParseJson(*text, doc) || !doc.is_object()) {
            Log::Warning("[Localization] " + path + " is not a string table; skipped");
            continue;
        }
        auto name = doc.find("name");
        auto strings = doc.find("strings");
        // The order matters: each iterator is compared with end() before it is dereferenced.
        if (name == doc.end() || !name->is_string() || name->get<std::string>().empty() || strings == doc.end() ||
            !strings->is_object()) {
            Log::Warning("[Localization] " + path + " needs a \"name\" and a \"strings\" object; skipped");
            continue;
        }
        // A second file with the same name merges into the existing table, and its text replaces
        // an earlier one for the same key.
        auto& table = tables_[name->get<std::string>()];
        for (auto it = strings->begin(); it != strings->end() && table.size() < kMaxStrings; ++it)
            if (it->is_string()) table[it.key()] = it->get<std::string>();
    }
    if (tables_.empty()) Log::Warning("[Localization] no string tables found; texts show their keys");
    std::string stored = engine::PlayerPrefs::GetString(kPreferenceKey, kDefaultLanguage);
    // The fallback changes only current_, not the preference, so the stored name works again once
    // its table is back. current_ can be English with no table behind it; lookups then return
    // their keys.
    if (!Table(stored)) {
        if (stored != kDefaultLanguage) Log::Warning("[Localization] stored language \"" + stored + "\" is unknown; using English");
        stored = kDefaultLanguage;
    }
    current_ = stored;
}

// The transparent comparator std::less<> finds a string_view without building a string. The
// pointer is valid until Reload clears tables_.
const std::map<std::string, std::string, std::less<>>* Localization::Table(std::string_view language) const {
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second;
}

bool Localization::HasLanguage(std::string_view name) {
    EnsureLoaded();
    return Table(name) != nullptr;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    EnsureLoaded();
    if (!Table(name)) {
        Log::Warning("[Localization] no table for \"" + std::string(name) + "\"; the language stays " + current_);
        return false;
    }
    // The new name is in place before the event is raised, because handlers read their texts
    // through current_. The event also fires when the name was already current.
    current_ = std::string(name);
    engine::PlayerPrefs::SetString(kPreferenceKey, current_);
    engine::PlayerPrefs::Save();
    Log::Info("[Localization] language " + current_);
    OnLanguageChanged.Invoke();
    return true;
}

const std::string& Localization::CurrentLanguage() {
    EnsureLoaded();
    return current_;
}

std::vector<std::string> Localization::Languages() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [name, table] : tables_) out.push_back(name);
    return out;
}

std::string Localization::GetIn(std::string_view language, std::string_view key) {
    EnsureLoaded();
    for (std::string_view lang : {language, std::string_view(kDefaultLanguage)}) {
        if (const auto* table = Table(lang)) {
            auto it = table->find(key);
            if (it != table->end()) return it->second;
        }
    }
    // insert reports true only for a new key, so a key is logged once whatever language it was
    // asked in.
    if (reportedMissing_.insert(std::string(key)).second)
        Log::Warning("[Localization] no text for \"" + std::string(key) + "\"");
    return std::string(key);
}

std::string Localization::Get(std::string_view key) { return GetIn(CurrentLanguage(), key); }

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    return Substitute(Get(key), args);
}

std::vector<std::string> Localization::Keys(std::string_view language) {
    EnsureLoaded();
    std::vector<std::string> out;
    if (const auto* table = Table(language))
        for (auto& [k, v] : *table) out.push_back(k);
    return out;
}

// One pass over the text: an inserted argument is not scanned again, so an argument holding "{1}"
// stays as written.
std::string Localization::Substitute(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            // Accepts one or two characters between the braces: "{7}" has a distance of 2 and
            // "{12}" of 3, while "{}" and "{123}" stay text. This also keeps the number small
            // enough for stoi.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                std::string_view digits = text.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                size_t n = numeric ? static_cast<size_t>(std::stoi(std::string(digits))) : args.size();
                // With the single argument "2", "Lap {0}/{1}" becomes "Lap 2/{1}": an index
                // without an argument is left in the text.
                if (numeric && n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace sdk
