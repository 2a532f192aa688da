#pragma once
// The fake opponents' names: the text resource "TextsFake/NamesList" ({"names": [...]}),
// read once per run. A missing or malformed resource is an empty list, and an empty list
// gives no name (the caller names the opponent "Player123"). Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"

class Utils {
public:
    struct NamesList {
        std::vector<std::string> names;
        static void Fields(engine::JsonFields<NamesList>& f) { f("names", &NamesList::names); }
    };

    static constexpr const char* kNamesResource = "TextsFake/NamesList";

    // The list, loaded on first use.
    static const NamesList& CurrentNamesList();
    // One name drawn uniformly; none from an empty list.
    static std::optional<std::string> GetRandomName();
    // `nbNames` distinct entries; an empty list and the error below when the list has
    // fewer: "Asking for more random names than there actually are!".
    static std::vector<std::string> GetRandomNames(int nbNames, std::string* error = nullptr);

    // The list from a JSON text; empty (logged) when it is not {"names": [strings]}.
    static NamesList ParseNames(std::string_view json);
    // Upper case by code point, the same in every locale, never cutting a sequence:
    // Latin, Greek and Cyrillic letters; other characters stay as they are.
    static std::string ToUpper(std::string_view text);
    // Forgets the loaded list (tests).
    static void ResetForTests();

private:
    static inline std::optional<NamesList> namesList_;
};
