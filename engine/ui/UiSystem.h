#pragma once
// Wires the UI into the frame of the running Engine, on the first canvas or event system
// that takes part:
//  - Input phase (after the window's and input's hooks): the canvases are laid out and
//    the current EventSystem processes pointers, wheel and keys;
//  - with GL attached, the renderer's overlay stage draws the overlay and camera
//    canvases (laid out and batched then), and each camera's stage draws the
//    world-space canvases seen by it (on top of that camera's opaque scene).
// Headless there is no drawing and nothing is batched unless asked (BuildDrawList).
// Typed text and the mouse wheel reach the UI through EventSystem::ProcessTextInput and
// ProcessScroll (the platform's event backend calls them). The wiring belongs to the
// running engine (the platform makes it after the renderer) and goes with it. Main
// thread only.
#include "engine/ui/UiMesh.h"

namespace engine {

class UiSystem {
public:
    static void EnsureInstalled();
    // Lays out and batches every canvas now (also headless).
    static const UiDrawList& BuildDrawList();
    static const UiDrawList& lastDrawList();
};

} // namespace engine
