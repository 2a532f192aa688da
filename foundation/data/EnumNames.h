#pragma once
// Name tables for the catalogue's enums. Each enum header defines
//     constexpr auto EnumNameTable(MyEnum) { return std::to_array<EnumName<MyEnum>>({...}); }
// and gets ToString / TryParseEnum, and the JSON mapping reads and writes the enum by
// its name (as the catalogue files spell it) through the codec below.
#include <array>
#include <string>
#include <string_view>

#include "engine/io/JsonMap.h"

template <class E>
struct EnumName {
    E value;
    const char* name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNameTable(e); };

// The enum's name; "Unknown" for a value outside its table.
template <NamedEnum E>
const char* ToString(E value) {
    for (const auto& entry : EnumNameTable(E{}))
        if (entry.value == value) return entry.name;
    return "Unknown";
}

// Exact, case-sensitive name; false and `out` untouched when unknown.
template <NamedEnum E>
bool TryParseEnum(std::string_view name, E& out) {
    for (const auto& entry : EnumNameTable(E{}))
        if (name == entry.name) {
            out = entry.value;
            return true;
        }
    return false;
}

namespace engine::jsonmap {

template <NamedEnum E>
struct Codec<E> {
    template <class J>
    static bool Read(const J& v, E& out, Context& ctx) {
        if (v.is_string() && TryParseEnum(v.template get_ref<const std::string&>(), out)) return true;
        Report(ctx, "expected a name of the enum, got " + Describe(v));
        return false;
    }
    static nlohmann::ordered_json Write(E v, Context&) { return ToString(v); }
};

} // namespace engine::jsonmap
