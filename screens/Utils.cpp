/*
 * Supplies made-up opponent names from a JSON resource and upper-cases text by code point. The
 * draws go through CurrentNamesList, which loads the list once and keeps even an empty result.
 * ToUpper decodes UTF-8, maps each code point by itself and encodes again, so the number of
 * characters does not change.
 */
#include "screens/Utils.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/ui/Utf8.h"

#include <nlohmann/json.hpp>

namespace {

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign, which sits among the small letters; 0xE9 (é) becomes 0xC9 (É).
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // The capital of ÿ lies outside this block, so the fixed offset does not work for it.
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs its capitals (even) with their small letters (odd), apart
    // from the dotless i and the letters around the kra, which are paired the other way.
    if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t(1);
    // In these ranges the capitals are odd: 0x13A becomes 0x139, while 0x139 stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // The final sigma, 0x3C2, is left alone, as the offset would give 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

} // namespace

std::string Utils::ToUpper(std::string_view text) {
    std::u32string cps = engine::utf8::Decode(text);
    for (char32_t& c : cps) c = Upper(c);
    return engine::utf8::Encode(cps);
}

Utils::NamesList Utils::ParseNames(std::string_view json) {
    NamesList list;
    // With exceptions turned off, bad JSON gives a discarded value, which then fails the is_object
    // test.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains("names") || !doc["names"].is_array()) {
        engine::Log::Warning("[Utils] the names list is not {\"names\": [...]}; no fake names");
        return list;
    }
    for (const auto& n : doc["names"]) {
        if (!n.is_string()) {
            engine::Log::Warning("[Utils] the names list holds a value that is not a text; no fake names");
            // One entry that is not a string drops the whole list, including names already read.
            return {};
        }
        list.names.push_back(n.get<std::string>());
    }
    return list;
}

const Utils::NamesList& Utils::CurrentNamesList() {
    // An unset optional means not yet tried; a failed load is stored as an empty list, so it is
    // neither retried nor logged again.
    if (!namesList_) {
        std::optional<std::string> text = engine::Resources::LoadText(kNamesResource);
        if (!text) engine::Log::Warning(std::string("[Utils] no resource ") + kNamesResource + "; no fake names");
        namesList_ = text ? ParseNames(*text) : NamesList{};
    }
    return *namesList_;
}

std::optional<std::string> Utils::GetRandomName() {
    const auto& names = CurrentNamesList().names;
    if (names.empty()) return std::nullopt;
    return names[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(names.size())))];
}

std::vector<std::string> Utils::GetRandomNames(int nbNames, std::string* error) {
    // A copy, because each draw removes its entry and the shared list must stay whole.
    std::vector<std::string> pool = CurrentNamesList().names;
    if (nbNames < 0 || static_cast<size_t>(nbNames) > pool.size()) {
        const char* why = "Asking for more random names than there actually are!";
        engine::Log::Error(std::string("[Utils] ") + why);
        if (error) *error = why;
        return {};
    }
    std::vector<std::string> out;
    for (int i = 0; i < nbNames; ++i) {
        size_t at = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(pool.size())));
        out.push_back(pool[at]);
        // Entries are distinct by position: a name listed twice can still be drawn twice.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

void Utils::ResetForTests() { namesList_.reset(); }
