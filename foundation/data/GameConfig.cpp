/*
 * Overwrites GameConfig fields from a JSON object, using a table that pairs each key with a
 * pointer to member and, for numbers, an accepted range. ApplyJsonToObject walks the table and not
 * the JSON, so unknown keys are never looked at. For a key that is present, std::visit recovers
 * the field's C++ type, the matching Convert overload reads into a copy, and the copy replaces the
 * field only after it converted and passed the range. One bad value therefore does not stop the
 * others.
 */
#include "foundation/data/GameConfig.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "foundation/data/NumberParse.h"

namespace {

using Json = nlohmann::json;
using FieldPtr = std::variant<float GameConfig::*, int GameConfig::*, bool GameConfig::*,
                              std::string GameConfig::*, engine::DateTime GameConfig::*>;

// One row of the table. The variant lets members of five types share one array; rows for texts,
// dates and switches leave the bounds out.
struct Field {
    const char* name;
    FieldPtr member;
    // The values a number field may take; outside them a remote or authored value is
    // refused and the field keeps what it had, so every reader can trust the struct.
    double min = -INFINITY, max = INFINITY;
};

// Every public field in declaration order: remote values apply in this order. The ranges
// keep divisors above 0 and times, counts and levels within what the game can use.
const Field kFields[] = {
    {"aiScaleSpeedBase", &GameConfig::aiScaleSpeedBase, 0, 1000},
    {"startEventTimer", &GameConfig::startEventTimer},
    {"eventEndTimer", &GameConfig::eventEndTimer},
    {"levelUnlockConfig", &GameConfig::levelUnlockConfig},
    {"levelUnlockChallenge", &GameConfig::levelUnlockChallenge, 1, 1000},
    {"levelUnlockEndless", &GameConfig::levelUnlockEndless, 1, 1000},
    {"levelUnlockDual", &GameConfig::levelUnlockDual, 1, 1000},
    {"nitroBaseValue", &GameConfig::nitroBaseValue, 0.01, 10000},
    {"accelBaseValue", &GameConfig::accelBaseValue, 0.01, 10000},
    {"aiManagerZBotSize", &GameConfig::aiManagerZBotSize, 0.1, 1000},
    {"aiManagerScaleSpeedWithPlayer", &GameConfig::aiManagerScaleSpeedWithPlayer, 0, 10},
    {"aiManagerTrapLengthActive", &GameConfig::aiManagerTrapLengthActive, 0, 10000},
    {"useScaleAiSpeedWithPlayer", &GameConfig::useScaleAiSpeedWithPlayer},
    {"upgradeScaleValue", &GameConfig::upgradeScaleValue, 0, 10},
    {"timeUpBuy", &GameConfig::timeUpBuy, 0, 3600},
    {"timeReviveAdd", &GameConfig::timeReviveAdd, 0, 3600},
    {"BonusRate", &GameConfig::BonusRate, 0, 10000000},
    {"levelToShowRate", &GameConfig::levelToShowRate, 0, 100000},
    {"rentTime", &GameConfig::rentTime, 1, 1000},
    {"TimeAutoCloseAge", &GameConfig::TimeAutoCloseAge, 0, 3600},
    {"TimeShowCloseAge", &GameConfig::TimeShowCloseAge, 0, 3600},
    {"DurationBetweenAds", &GameConfig::DurationBetweenAds, 0, 86400},
    {"ShowInter", &GameConfig::ShowInter},
    {"UseAdmobInter", &GameConfig::UseAdmobInter},
    {"UseAdmobInterSplash", &GameConfig::UseAdmobInterSplash},
    {"UseAdmobReward", &GameConfig::UseAdmobReward},
    {"UseAdmobBanner", &GameConfig::UseAdmobBanner},
    {"UseAdmobMrec", &GameConfig::UseAdmobMrec},
    {"TimeFirstInter", &GameConfig::TimeFirstInter, 0, 86400},
    {"AdditionInter", &GameConfig::AdditionInter},
    {"UseAdverty", &GameConfig::UseAdverty},
    {"UseImmersive", &GameConfig::UseImmersive},
    {"InterInteval", &GameConfig::InterInteval, 0, 86400},
    {"LogLevelDetail", &GameConfig::LogLevelDetail, 0, 100000},
    {"TimeLoadNative", &GameConfig::TimeLoadNative, 1, 86400},
    {"BannerSizeScale", &GameConfig::BannerSizeScale, 0.05, 10},
    {"BannerSize", &GameConfig::BannerSize, 1, 4096},
    {"InterStartFromLevel", &GameConfig::InterStartFromLevel, 0, 100000},
    {"DecreaseNaiveBanner", &GameConfig::DecreaseNaiveBanner},
    {"AdsConfig", &GameConfig::AdsConfig},
    {"AdsUnit", &GameConfig::AdsUnit},
    {"GameConfigs", &GameConfig::GameConfigs},
    {"TimeLeftNativeAds", &GameConfig::TimeLeftNativeAds, 0, 3600},
    {"TimeVisibleClose", &GameConfig::TimeVisibleClose, 0, 3600},
    {"TimeEnableClose", &GameConfig::TimeEnableClose, 0, 3600},
    {"UseOpenAd", &GameConfig::UseOpenAd},
    {"UseNative", &GameConfig::UseNative},
};

// Round half to even, then the int32 range.
bool DoubleToInt(double d, int& out) {
    // A NaN would slip through the range test below, since its comparisons are false, and casting
    // it to int is undefined.
    if (!std::isfinite(d)) return false;
    double r = std::nearbyint(d);  // default rounding mode: to nearest, ties to even
    // Tested after rounding: 2147483647.4 becomes 2147483647 and passes, while 2147483647.5
    // becomes 2147483648 and is refused.
    if (r < static_cast<double>(INT32_MIN) || r > static_cast<double>(INT32_MAX)) return false;
    out = static_cast<int>(r);
    return true;
}

// Reads a flag, a number or numeric text as an int. Fractions round, so 2.5 gives 2 and 3.5 gives
// 4; null, arrays and objects are refused.
bool Convert(const Json& v, int& out) {
    if (v.is_boolean()) return out = v.get<bool>() ? 1 : 0, true;
    // Must come before the signed case, because is_number_integer is also true for unsigned
    // values. Read through int64_t, 18446744073709551615 would turn into -1 and be accepted.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return false;
        return out = static_cast<int>(u), true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return false;
        return out = static_cast<int>(i), true;
    }
    if (v.is_number_float()) return DoubleToInt(v.get<double>(), out);
    if (v.is_string()) return NumberParse::TryParseInt32(v.get_ref<const std::string&>(), out);
    return false;
}

bool Convert(const Json& v, float& out) {
    if (v.is_boolean()) return out = v.get<bool>() ? 1.0f : 0.0f, true;
    if (v.is_number()) {
        // Narrowing can overflow: 1e39 is a finite double but becomes infinity as a float, so
        // finiteness is tested on the result.
        float f = static_cast<float>(v.get<double>());
        if (!std::isfinite(f)) return false;
        return out = f, true;
    }
    if (v.is_string()) return NumberParse::TryParseFiniteFloat(v.get_ref<const std::string&>(), out);
    return false;
}

// Folds only the first text, so the second must already be in lower case, as both callers pass it.
// Only ASCII letters fold, whatever the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// Any non-zero number counts as true, so 0.5 and -1 do too. Text must be the word true or false in
// any case, with blanks around it ignored; "1" as text is refused.
bool Convert(const Json& v, bool& out) {
    if (v.is_boolean()) return out = v.get<bool>(), true;
    if (v.is_number()) return out = v.get<double>() != 0.0, true;
    if (v.is_string()) {
        std::string_view s = v.get_ref<const std::string&>();
        while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r'))) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.remove_suffix(1);
        if (EqualsIgnoreCase(s, "true")) return out = true, true;
        if (EqualsIgnoreCase(s, "false")) return out = false, true;
    }
    return false;
}

// Takes every scalar kind and stores it as text. An array or object is refused, so nested settings
// for a text field have to arrive as a quoted JSON string.
bool Convert(const Json& v, std::string& out) {
    if (v.is_null()) return out.clear(), true;
    if (v.is_string()) return out = v.get<std::string>(), true;
    if (v.is_boolean()) return out = v.get<bool>() ? "True" : "False", true;
    // Unsigned before signed, as in the int overload, so that numbers above the int64 range keep
    // their value.
    if (v.is_number_unsigned()) return out = std::to_string(v.get<uint64_t>()), true;
    if (v.is_number_integer()) return out = std::to_string(v.get<int64_t>()), true;
    if (v.is_number_float()) return out = engine::FormatNumber(v.get<double>()), true;
    return false;
}

// The event-window forms remote configuration uses, then the invariant and ISO forms.
bool Convert(const Json& v, engine::DateTime& out) {
    if (!v.is_string()) return false;
    return engine::DateTime::TryParseExact(
        v.get_ref<const std::string&>(),
        {"MM/dd/yyyy h:mm tt", "MM-dd-yyyy h:mm tt", "MM.dd.yyyy h:mm tt", "MM/dd/yyyy HH:mm:ss",
         "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"},
        out);
}

} // namespace

void GameConfig::ApplyJsonToObject(std::string_view json) {
    if (json.empty()) {
        engine::Log::Warning("[GameConfig] JSON is empty!");
        return;
    }
    // With exceptions off, bad syntax comes back as a discarded value, which the next line catches
    // together with roots that are not objects.
    Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return;

    for (const Field& field : kFields) {
        auto it = root.find(field.name);
        if (it == root.end()) continue;
        bool ok = std::visit(
            [&](auto member) {
                // Works on a copy whose type picks the Convert overload, so a refused value cannot
                // disturb the live field.
                auto value = this->*member;
                if (!Convert(*it, value)) return false;
                // Compiled out for texts and dates, which cannot be compared with a double. A bool
                // counts as arithmetic too, but its rows keep the infinite bounds and pass.
                if constexpr (std::is_arithmetic_v<decltype(value)>) {
                    // For an int field this is the rounded value: a rentTime of 0.6 has become 1
                    // and meets the minimum of 1, while 0.4 has become 0 and is refused.
                    const double v = static_cast<double>(value);
                    if (v < field.min || v > field.max) {
                        engine::Log::Warning(std::string("[GameConfig] refused ") + field.name + " = " +
                                             engine::FormatNumber(v) + ": outside " + engine::FormatNumber(field.min) +
                                             ".." + engine::FormatNumber(field.max) + "; kept " +
                                             engine::FormatNumber(static_cast<double>(this->*member)));
                        return true;  // one line: the value did convert, it is only out of range
                    }
                }
                this->*member = std::move(value);
                return true;
            },
            field.member);
        if (!ok) engine::Log::Warning(std::string("[GameConfig] Failed to assign value for field: ") + field.name);
    }
}
