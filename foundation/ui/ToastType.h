#pragma once
// The kind of a toast: what it sounds like.
#include "foundation/data/EnumNames.h"

enum class ToastType : int { Notice = 0, MuteSound = 1, Error = 2 };

constexpr auto EnumNameTable(ToastType) {
    using E = ToastType;
    return std::to_array<EnumName<E>>({{E::Notice, "Notice"}, {E::MuteSound, "MuteSound"}, {E::Error, "Error"}});
}
