#pragma once
// How the game's stand-in outside services behave (ad network, consent, remote
// configuration, analytics, review, flags...), read from one JSON file.
//
// The file is one object with one member per service, each an object that only that
// service reads; the service documents its own members where it reads them:
//
//     {
//       "ads":          { ... },   // sdk/ads and services/ads
//       "consent":      { ... },
//       "remoteconfig": { ... },
//       "analytics":    { ... },
//       "review":       { ... },
//       "flags":        { ... }
//     }
//
// The shipped default is resources/Data/services.json; `--services FILE` names another.
// Whatever cannot be read gives the service its safe answer (an empty section, or the
// caller's fallback value), so each service must treat {} as "do nothing outward" (the
// ad network fills nothing, the consent form is never shown, ...). Each such problem is
// logged once per run: an unreadable file or text that is not a JSON object, a missing
// section or one that is not an object, a member of the wrong kind.
//
// Threads: SetPath before boot on the main thread; the readers work from any thread
// (the stand-ins' worker threads read their sections). The file is read once, at the
// first read after SetPath.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace sdk {

class ServicesSettings {
public:
    // The shipped default, as a resource path.
    static constexpr std::string_view kDefaultResource = "Data/services";

    // The settings file to read; empty: the shipped default from the resources.
    static void SetPath(std::filesystem::path file);
    static std::filesystem::path Path();

    // The named section as it stands in the file; {} when missing or not an object.
    static nlohmann::json Section(std::string_view name);

    // One member of a section: `fallback` when the section or member is missing, or when
    // the member is of another kind than T (bool, a number, a string, or json as it is).
    template <class T>
    static T Value(std::string_view section, std::string_view key, T fallback);

    // Tests: read this document instead of a file until the next SetPath or Reset.
    static void SetDocumentForTests(nlohmann::json document);
    // Back to the shipped default; forgets the document read and what was logged.
    static void Reset();

private:
    // Logs "[ServicesSettings] <message>" unless `key` was logged already.
    static void WarnOnce(const std::string& key, std::string_view message);
};

template <class T>
T ServicesSettings::Value(std::string_view section, std::string_view key, T fallback) {
    nlohmann::json s = Section(section);
    auto it = s.find(key);
    if (it == s.end()) return fallback;
    bool fits;
    const char* expected;
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return *it;
    } else if constexpr (std::is_same_v<T, bool>) {
        fits = it->is_boolean(), expected = "true or false";
    } else if constexpr (std::is_integral_v<T>) {
        fits = (it->is_number_unsigned() && std::in_range<T>(it->template get<uint64_t>())) ||
               (it->is_number_integer() && !it->is_number_unsigned() && std::in_range<T>(it->template get<int64_t>()));
        expected = "a whole number in range";
    } else if constexpr (std::is_floating_point_v<T>) {
        fits = it->is_number(), expected = "a number";
    } else {
        static_assert(std::is_same_v<T, std::string>, "Value reads bool, numbers, std::string or json");
        fits = it->is_string(), expected = "a text";
    }
    if constexpr (!std::is_same_v<T, nlohmann::json>) {
        if (!fits) {
            std::string where = std::string(section) + "." + std::string(key);
            WarnOnce(where, where + " should be " + expected + "; using the default");
            return fallback;
        }
        return it->template get<T>();
    }
}

} // namespace sdk
