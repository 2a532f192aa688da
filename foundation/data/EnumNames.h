#pragma once
// Name tables for the catalogue's enums. Each enum header defines
//     constexpr auto EnumNameTable(MyEnum) { return std::to_array<EnumName<MyEnum>>({...}); }
// and gets ToString / TryParseEnum. The JSON mapping by name lives in EnumJson.h, so
// the many files that only name an enum do not compile the JSON library.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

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
