/*
 * Drives the engine's input code without a window or device, using SDL events built by hand. Each
 * builder zero-fills an SDL_Event and sets just the fields its event type needs. Frame then feeds
 * such events between Input::BeginFrame and Input::EndEventProcessing, and a test reads the static
 * Input state afterwards. Because that state is shared by the whole process, the fixture resets it
 * before and after each test.
 */
#pragma once
// Frame driving and hand-built SDL events for the input tests.
#include "engine/input/Input.h"
#include "engine/input/InputSdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <initializer_list>

namespace engine::test {

constexpr float kFrame = 1.0f / 60.0f;

// Fresh input on an 800 x 600 window before each test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // The height matters to mouse tests, since SDL counts y from the top and Input from the
        // bottom: 50 in SDL becomes 549 here.
        Input::SetScreenSize(800, 600);
    }
    void TearDown() override { Input::Reset(); }

    // One frame of the engine loop with these events polled.
    static void Frame(std::initializer_list<SDL_Event> events = {}, float dt = kFrame) {
        // Keep this order: edges such as GetKeyDown belong to the frame opened here, and the
        // events must arrive before the frame is closed with dt.
        Input::BeginFrame();
        for (const SDL_Event& e : events) InputSdl::ProcessEvent(e);
        Input::EndEventProcessing(dt);
    }
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame({}, dt);
    }
};

inline SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The default which of 0 stands for a real mouse; pass SDL_TOUCH_MOUSEID to imitate a click that
// SDL made from a finger.
inline SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

inline SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Coordinates are fractions of the window with y downwards, as SDL reports fingers, not pixels.
// The default device only has to differ from SDL_MOUSE_TOUCHID.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A stick position as a fraction of full travel.
inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, float fraction) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    // The cast drops the decimals, so 0.5 gives 16383 and -1 gives -32767. Keep fraction within
    // -1..1, or the value no longer fits Sint16.
    e.caxis.value = static_cast<Sint16>(fraction * 32767.0f);
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

inline SDL_Event PadRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

inline SDL_Event PadAccel(SDL_JoystickID pad, float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.which = pad;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = x;
    e.csensor.data[1] = y;
    e.csensor.data[2] = z;
    return e;
}

inline SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

} // namespace engine::test
