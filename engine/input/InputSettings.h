#pragma once
// Tunables of Input: the named axes and what feeds them, the pad dead zone and the
// keyboard stand-in for a tilt sensor. Plain data; Input::Configure takes a copy.
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace engine {

// A pad's buttons, numbered as SDL's game controller numbers them (Gamepads reads them so).
enum class PadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
};

// An analogue pad input an axis reads, in the axis's direction.
enum class PadAxis {
    LeftStickX,   // right positive
    LeftStickY,   // up positive (SDL reports down positive)
    Triggers,     // right trigger minus left trigger
};

struct AxisDefinition {
    std::string name;
    std::vector<KeyCode> negativeKeys;
    std::vector<KeyCode> positiveKeys;
    std::vector<PadButton> positiveButtons; // pad buttons acting as positive keys
    std::vector<PadAxis> padAxes;
    // Keys and buttons ramp the axis; pad sticks and triggers are read as they are.
    float sensitivity = 3.0f; // units per second toward the pressed direction
    float gravity = 3.0f;     // units per second back to 0 once released
    bool snap = true;         // pressing the opposite way starts from 0
};

struct InputSettings {
    std::vector<AxisDefinition> axes = DefaultAxes();

    float deadZone = 0.19f; // fraction of stick or trigger travel read as 0; the rest is rescaled to 0..1

    // Tilt stand-in when no sensor reports. Keys of their own, never the steering
    // keys, so the game can add tilt to "Horizontal" without steering twice.
    KeyCode tiltLeftKey = KeyCode::J;
    KeyCode tiltRightKey = KeyCode::L;
    float emulatedTiltAngle = 45.0f;  // degrees of roll while a tilt key is held
    float emulatedTiltSpeed = 180.0f; // degrees per second toward that roll and back

    // "Horizontal": arrows and A/D, left stick x. "Vertical": arrows and W/S, left
    // stick y, triggers (gas positive). "Jump": space and the pad's south button.
    static std::vector<AxisDefinition> DefaultAxes() {
        std::vector<AxisDefinition> axes(3);
        axes[0].name = "Horizontal";
        axes[0].negativeKeys = {KeyCode::LeftArrow, KeyCode::A};
        axes[0].positiveKeys = {KeyCode::RightArrow, KeyCode::D};
        axes[0].padAxes = {PadAxis::LeftStickX};
        axes[1].name = "Vertical";
        axes[1].negativeKeys = {KeyCode::DownArrow, KeyCode::S};
        axes[1].positiveKeys = {KeyCode::UpArrow, KeyCode::W};
        axes[1].padAxes = {PadAxis::LeftStickY, PadAxis::Triggers};
        axes[2].name = "Jump";
        axes[2].positiveKeys = {KeyCode::Space};
        axes[2].positiveButtons = {PadButton::A};
        // A button axis: on and off at once, as the familiar engine sets it up.
        axes[2].sensitivity = 1000.0f;
        axes[2].gravity = 1000.0f;
        axes[2].snap = false;
        return axes;
    }
};

} // namespace engine
