#pragma once
// Keys the game and its debug tools read. Keys are taken from SDL scancodes (the
// physical position; InputSdl.h maps them), so WASD steering sits under the same
// fingers on every layout.
#include <cstdint>
#include <string_view>

namespace engine {

enum class KeyCode : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Name as written in logs ("A", "Alpha1", "LeftArrow"); "None" for values out of range.
std::string_view ToString(KeyCode key);

} // namespace engine
