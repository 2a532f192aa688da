#pragma once
// Input made up by tests and the headless runner. Every call is queued and applied
// at the start of the next frame (Input::BeginFrame), after that frame's rollover, so
// injected input keeps the frame protocol: inject, run a frame, read. A press shows
// in GetKeyDown on that one frame, a touch shows Began on that one frame.
//
// Positions are screen pixels, origin bottom-left. Injected axis values and
// acceleration stay until cleared. Refused input (a touch id already down, an axis
// that is not set up, a non-finite number) is logged when applied. Main thread only.
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <string_view>

namespace engine {

class InputInjector {
public:
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    // 0 left, 1 right, 2 middle; the left button is also a touch, as a real mouse's is.
    static void SetMousePosition(Vector2 position);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);

    // fingerId is the touch's id as the game reads it (>= 0).
    static void BeginTouch(int fingerId, Vector2 position);
    static void MoveTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);

    // Overrides every sensor and the tilt emulation until cleared.
    static void SetAcceleration(Vector3 g);
    static void ClearAcceleration();

    // Read like a pad stick (no ramp), clamped to -1..1, beside keys and pads.
    static void SetAxis(std::string_view name, float value);
    static void ClearAxis(std::string_view name);

    // As when the window loses focus.
    static void LoseFocus();
};

} // namespace engine
