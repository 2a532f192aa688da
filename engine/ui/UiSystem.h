#pragma once
// Wires the UI into the frame of the running Engine, on the first canvas or event system
// that takes part:
//  - Input phase (after the window's and input's hooks): the canvases are laid out and
//    the current EventSystem processes pointers, wheel and keys;
//  - with GL attached, the renderer's overlay stage draws the overlay and camera
//    canvases (laid out and batched then), and each camera's stage draws the
//    world-space canvases seen by it (on top of that camera's opaque scene).
// Headless there is no drawing and nothing is batched unless asked (BuildDrawList).
// The window's owner forwards its SDL events to ProcessEvent for typed text and the
// mouse wheel. Main thread only.
#include "engine/ui/UiMesh.h"

#include <SDL2/SDL_events.h>

namespace engine {

class UiSystem {
public:
    static void EnsureInstalled();
    // SDL_TEXTINPUT goes to the selected input field, SDL_MOUSEWHEEL to the scroll
    // handler under the mouse; other events are ignored.
    static void ProcessEvent(const SDL_Event& e);
    // Lays out and batches every canvas now (also headless).
    static const UiDrawList& BuildDrawList();
    static const UiDrawList& lastDrawList();
};

} // namespace engine
