/*
 * Two independent lookups around KeyCode: a table giving log names by enum value, and a mapping
 * from SDL scancodes. The mapping shifts whole runs of keys by offset where both enums list them
 * in the same order, and uses a switch for the rest.
 */
#include "engine/input/KeyCode.h"
#include "engine/input/InputSdl.h"

#include <array>

namespace engine {

namespace {

// Indexed by enum value, so the order must match KeyCode exactly. Too many names fail to compile,
// but a missing one leaves an empty entry at the end and shifts those after the gap.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Escape", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

KeyCode Offset(KeyCode first, int by) {
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}

} // namespace

std::string_view ToString(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

KeyCode KeyCodeFromScancode(SDL_Scancode sc) {
    // SDL_SCANCODE_D is 3 past A, so it becomes KeyCode::A + 3, which is D.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return Offset(KeyCode::A, sc - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return Offset(KeyCode::Alpha1, sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return Offset(KeyCode::F1, sc - SDL_SCANCODE_F1);
    switch (sc) {
    // KeyCode puts Alpha0 before Alpha1 while SDL puts 0 after 9, so zero cannot share the digit
    // offset.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
    }
}

} // namespace engine
