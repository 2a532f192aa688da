#pragma once
// Connected game controllers: their stick, trigger and button state, their
// accelerometers and rumble. Owned by Input; main thread only.
//
// State is kept from the controller events themselves, so events built by hand (tests,
// the headless runner) drive it exactly as a real pad does. A pad's state goes when
// the pad is unplugged, so a stick held at the moment of unplugging does not stay held.
#include "engine/core/Math.h"
#include "engine/input/InputSettings.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <map>
#include <optional>

namespace engine {

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // True when the event was a controller event (consumed here).
    bool ProcessEvent(const SDL_Event& event);

    // Dead-zoned value in the pad axis's direction; of several pads, the one pushed furthest.
    float Axis(PadAxis axis, float deadZone) const;
    bool Button(PadButton button) const;
    // In g, in the game's device frame; none when no pad reports an accelerometer.
    std::optional<Vector3> Acceleration() const;

    // Everything reads released (focus loss: the pad's events may stop reaching us).
    void ReleaseAll();
    // Rumbles the first pad that can; false when none did.
    bool Rumble(int milliseconds);
    void CloseAll();
    // Forgets pads known only from their events; open pads stay, reading released.
    void Reset();
    size_t Count() const { return states_.size(); }

private:
    struct PadState {
        float axes[SDL_CONTROLLER_AXIS_MAX] = {}; // -1..1 (triggers 0..1), as SDL reports them
        bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
        std::optional<Vector3> acceleration;
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);

    std::map<SDL_JoystickID, PadState> states_;
    std::map<SDL_JoystickID, SDL_GameController*> open_; // only pads SDL opened for us
};

// Of two readings of one axis, the one pushed further (the first on a tie).
float FurthestFromZero(float a, float b);

// Dead zone as the familiar engine applies it: |v| <= deadZone reads 0, the rest is
// stretched so that full travel still reads 1.
float ApplyDeadZone(float value, float deadZone);

// SDL accelerometer data (m/s^2, pointing away from the ground at rest) to the
// familiar engine's device acceleration (g, pointing toward the ground). Same axes:
// x right, y up, z toward the player.
Vector3 SensorToAcceleration(const float data[3]);

} // namespace engine
