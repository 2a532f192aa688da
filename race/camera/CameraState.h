#pragma once
// The race camera's views; also the names of the camera rig's states. The camera button
// cycles the first four.
#include "foundation/data/EnumNames.h"

enum class CameraState : int { Default = 0, InCar = 1, InCar2 = 2, OutSide = 3, Dead = 4, DestroyBot = 5 };

constexpr auto EnumNameTable(CameraState) {
    using E = CameraState;
    return std::to_array<EnumName<E>>({{E::Default, "Default"}, {E::InCar, "InCar"}, {E::InCar2, "InCar2"},
                                       {E::OutSide, "OutSide"}, {E::Dead, "Dead"}, {E::DestroyBot, "DestroyBot"}});
}
