#pragma once
// The text language of the game. String tables are resources "Localization/<code>",
// each a JSON object {"name": "<language name>", "strings": {"<key>": "<text>"}}; the
// language name inside the table is the name the game asks for ("English", "Deutsch").
// Texts may hold "{0}", "{1}", ... for arguments given by the caller.
//
// A key missing from the current table reads the English text, and a key missing there
// reads as the key itself (logged once), so a forgotten string shows, never a blank.
// The chosen language is kept in the preference "Language" and comes back at the next
// start; an unknown stored name falls back to English.
//
// Tables load on first use from the resource roots of that moment. OnLanguageChanged is
// raised after every change, so labels bound to keys (LocalizedText) re-read their text.
// Main thread only.
#include "engine/core/Event.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class Localization {
public:
    static constexpr const char* kPreferenceKey = "Language";
    static constexpr const char* kDefaultLanguage = "English";

    static Localization& Instance();

    bool HasLanguage(std::string_view name);
    // Makes `name` the current language and stores it in the preferences. False (and
    // nothing changes) for a name without a table.
    bool SetCurrentLanguage(std::string_view name);
    const std::string& CurrentLanguage();
    // The language names of every table, sorted.
    std::vector<std::string> Languages();

    // The text of `key` in the current language.
    std::string Get(std::string_view key);
    // The text of `key` with "{n}" replaced by args[n].
    std::string Format(std::string_view key, const std::vector<std::string>& args);
    // The text of `key` in `language` (English, then the key, when missing).
    std::string GetIn(std::string_view language, std::string_view key);
    // Every key of the language's table (empty for an unknown one).
    std::vector<std::string> Keys(std::string_view language);

    engine::Event<> OnLanguageChanged;

    // Drops the tables and the current choice; the next use loads them again (tests,
    // and after the resource roots changed).
    void Reload();

    // "{n}" in `text` replaced by args[n]; other braces stay as they are.
    static std::string Substitute(std::string_view text, const std::vector<std::string>& args);

private:
    Localization() = default;
    void EnsureLoaded();
    const std::map<std::string, std::string, std::less<>>* Table(std::string_view language) const;

    bool loaded_ = false;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    std::string current_;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace sdk
