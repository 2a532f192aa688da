#pragma once
// The one place SDL's events become the engine's own: input takes keys, mouse, fingers,
// pads, sensors and the window's focus and size (InputSdl); the UI takes typed text and
// the mouse wheel (EventSystem). The window's owner forwards every polled event here.
// Main thread only.
#include <SDL2/SDL_events.h>

namespace engine::SdlEvents {

void Forward(const SDL_Event& event);

} // namespace engine::SdlEvents
