#pragma once
// Keys, mouse, touches, named axes and device tilt, read like the familiar engine's
// Input. Main thread only.
//
// Frame protocol, driven by the engine loop and the window code:
//   1. BeginFrame()               once per frame, before the frame's events: last
//                                 frame's down/up sets clear, ended touches go,
//                                 Began/Moved touches turn Stationary, and queued
//                                 InputInjector input is applied;
//   2. InputSdl::ProcessEvent(e)  for each SDL event polled this frame;
//   3. EndEventProcessing(dt)     with the frame's unscaled delta: smooths the axes
//                                 and the tilt emulation.
// So a key press shows in GetKeyDown for exactly one frame, whether it came from SDL
// or from InputInjector. Losing window focus releases every key and mouse button,
// cancels every touch and zeroes the pads.
//
// Without Start() (headless) no device is opened; events built by hand and
// InputInjector drive everything the same way.
#include "engine/core/Math.h"
#include "engine/input/InputSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition(); // screen pixels, origin bottom-left, z 0

    // The mouse's left button is a touch too, beside real fingers, in the order they began.
    static int touchCount();
    static Touch GetTouch(int index); // out of range: logged, a Canceled touch with id -1
    static const std::vector<Touch>& touches();

    // "Horizontal" and "Vertical" -1..1, "Jump" 0..1. Keys ramp as the settings say;
    // pads and injected values are read as they are; of several sources, the one
    // furthest from 0 wins. An axis that is not set up reads 0 and is logged once.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name); // keys as -1, 0 or 1, no ramp

    static Vector3 acceleration(); // g; see TiltSource.h for the frame and the sources

    // Vibration on the first game controller that can rumble; false when there is none.
    static bool Rumble(int milliseconds);

    // Frame protocol (see above).
    static void BeginFrame();
    static void EndEventProcessing(float unscaledDeltaTime);

    // Start() brings up SDL's controller and sensor subsystems and opens an
    // accelerometer; pads then arrive as hot-plug events. Shutdown() closes them.
    static void Start();
    static void Shutdown();

    // Window size in the units of SDL's mouse events; the window code sets it at
    // creation, size-change events keep it current.
    static void SetScreenSize(int width, int height);

    static void Configure(const InputSettings& settings);
    static const InputSettings& Settings();

    // Back to a fresh state with default settings (between tests). Open devices stay open.
    static void Reset();

private:
    friend class InputInjector;
    friend class InputSdl;
    // Applied at the start of the next frame, after its rollover.
    static void Enqueue(std::function<void()> change);
    static void ApplyKey(KeyCode key, bool down);
    static void ApplyMouseButton(int button, bool down);
    static void ApplyMousePosition(Vector2 position);
    static bool ApplyTouchBegin(int fingerId, Vector2 position);
    static bool ApplyTouchMove(int fingerId, Vector2 position);
    static bool ApplyTouchEnd(int fingerId, bool canceled);
    static void ApplyAcceleration(const Vector3* value);
    static bool ApplyAxis(std::string_view name, float value, bool clear);
    static void ApplyFocusLost();
};

} // namespace engine
