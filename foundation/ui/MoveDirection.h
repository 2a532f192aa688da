#pragma once
// Where a sliding popup starts or ends: in place, or just outside one screen edge.
#include "foundation/data/EnumNames.h"

enum class MoveDirection : int {
    ParentPosition = 0, TopScreenEdge = 1, RightScreenEdge = 2, BottomScreenEdge = 3, LeftScreenEdge = 4
};

constexpr auto EnumNameTable(MoveDirection) {
    using E = MoveDirection;
    return std::to_array<EnumName<E>>({{E::ParentPosition, "ParentPosition"}, {E::TopScreenEdge, "TopScreenEdge"},
                                       {E::RightScreenEdge, "RightScreenEdge"},
                                       {E::BottomScreenEdge, "BottomScreenEdge"}, {E::LeftScreenEdge, "LeftScreenEdge"}});
}
