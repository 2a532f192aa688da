#pragma once
// The SDL side of input, and the only input header that includes SDL: the platform's
// event backend hands each polled SDL event here (tests of the SDL path do too), and the
// scancodes of SDL's key events become KeyCodes here. Modules above read Input and
// drive it with InputInjector, and never compile against SDL. Main thread only.
#include "engine/input/KeyCode.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_scancode.h>

namespace engine {

class InputSdl {
public:
    // Keys, mouse, fingers, pads, sensors and the window's focus and size; step 2 of
    // Input's frame protocol.
    static void ProcessEvent(const SDL_Event& event);
};

// KeyCode::None for scancodes the game has no use for.
KeyCode KeyCodeFromScancode(SDL_Scancode scancode);

} // namespace engine
