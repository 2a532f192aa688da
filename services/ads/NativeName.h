/*
 * Defines the identifiers of the native-ad placements and the text for each, kept side by side so
 * that they change together.
 */
#pragma once
// Names of the native-ad units; every request loads the Native_Banner unit's id.
#include "foundation/data/EnumNames.h"

namespace Pelko {

enum class NativeName : int {
    // The numbers are written out, so inserting a name does not shift the others.
    None = 0, Native_Language = 1, Native_Age = 2, Native_Banner = 3, Native_Daily = 4, Native_Level = 5,
    Native_Inter = 6, Native_Default = 7, Native_Start_Level = 8, Native_End_Level = 9, Native_Exit = 10
};

constexpr auto EnumNameTable(NativeName) {
    using E = NativeName;
    // Keep one row per enumerator, with the text spelled as the enumerator is. The parameter only
    // selects this overload by type; its value is not read.
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::Native_Language, "Native_Language"},
                                       {E::Native_Age, "Native_Age"}, {E::Native_Banner, "Native_Banner"},
                                       {E::Native_Daily, "Native_Daily"}, {E::Native_Level, "Native_Level"},
                                       {E::Native_Inter, "Native_Inter"}, {E::Native_Default, "Native_Default"},
                                       {E::Native_Start_Level, "Native_Start_Level"},
                                       {E::Native_End_Level, "Native_End_Level"}, {E::Native_Exit, "Native_Exit"}});
}

} // namespace Pelko
