#pragma once
// Key-value preferences, kept in memory and written as one JSON file
// (<data dir>/prefs.json) by Save, which the engine also calls at quit.
//
// Ints, floats and strings are typed apart: GetInt of a key that holds a float
// answers the default, as does any getter of the wrong type. A missing, corrupt or
// hostile file loads as empty (or without its bad entries) with a "[PlayerPrefs]"
// warning; nothing here throws. The store is process-wide and locked, so any thread
// may read or write it. It loads itself from Application's data folder on first use,
// unless Load has chosen another folder first.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr size_t kMaxFileBytes = 1024u * 1024u;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Non-finite values are refused with a warning; the key keeps its old value.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file atomically when something changed since the last load or save.
    // False when the write failed (the old file stays).
    static bool Save();

    // Replaces the store with the file in `dir` (which becomes the save folder).
    static void Load(const std::filesystem::path& dir);
    // Empties the store and forgets its folder without writing (tests).
    static void Reset();
};

} // namespace engine
