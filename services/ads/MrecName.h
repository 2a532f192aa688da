/*
 * Defines the slot identifiers of the medium-rectangle banners and the text for each.
 */
#pragma once
// Named medium-rectangle slots that popups show and hide.
#include "foundation/data/EnumNames.h"

namespace Pelko {

enum class MrecName : int {
    None = 0, Mrec_Open = 1, Mrec_Start_Level = 2, Mrec_End_Level = 3, Mrec_Default = 4, Mrec_Daily = 5,
    Mrec_Spin = 6, Mrec_Exit = 7
};

constexpr auto EnumNameTable(MrecName) {
    using E = MrecName;
    // Keep one row per enumerator. MrecBanner uses this text in its log lines and as the ad type
    // of its analytics events, so renaming a row changes reported data.
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::Mrec_Open, "Mrec_Open"},
                                       {E::Mrec_Start_Level, "Mrec_Start_Level"}, {E::Mrec_End_Level, "Mrec_End_Level"},
                                       {E::Mrec_Default, "Mrec_Default"}, {E::Mrec_Daily, "Mrec_Daily"},
                                       {E::Mrec_Spin, "Mrec_Spin"}, {E::Mrec_Exit, "Mrec_Exit"}});
}

} // namespace Pelko
