/*
 * Turns SDL controller events into per-pad state and answers queries by combining the pads.
 * ProcessEvent writes axes, buttons and acceleration into states_, keyed by SDL's instance id, and
 * the queries read only that map. The handles in open_ serve rumble, sensor set-up and closing, so
 * a pad can have state without a handle when its events were built by hand.
 */
#include "engine/input/Gamepads.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <string>

namespace engine {

float FurthestFromZero(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

float ApplyDeadZone(float value, float deadZone) {
    if (!std::isfinite(value)) return 0.0f;
    float a = std::fabs(value);
    // A dead zone of 1 or more leaves no travel to stretch, and returning here also keeps the
    // division below away from zero.
    if (a <= deadZone || deadZone >= 1.0f) return 0.0f;
    float d = deadZone > 0.0f ? deadZone : 0.0f;
    // With a dead zone of 0.2, a reading of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and copysign makes
    // it -0.5.
    float scaled = (a - d) / (1.0f - d);
    return std::copysign(scaled < 1.0f ? scaled : 1.0f, value);
}

Vector3 SensorToAcceleration(const float data[3]) {
    // The minus sign turns the upward push SDL reports at rest into the direction of gravity:
    // 9.80665 on y becomes -1.
    return Vector3(data[0], data[1], data[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
}

namespace {

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

} // namespace

Gamepads::~Gamepads() { CloseAll(); }

bool Gamepads::ProcessEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad `which` is a device index; in the other controller events it is the
        // instance id that keys both maps.
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(e.cdevice.which);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
            float v = e.caxis.value / 32767.0f;
            // SDL's range is lopsided: -32768 / 32767 falls just below -1, so it is clamped. The
            // subscript creates the pad's state on its first event.
            states_[e.caxis.which].axes[e.caxis.axis] = v < -1.0f ? -1.0f : v;
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
            states_[e.cbutton.which].buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
        return true;
    case SDL_CONTROLLERSENSORUPDATE:
        if (e.csensor.sensor == SDL_SENSOR_ACCEL && Finite(e.csensor.data, 3))
            states_[e.csensor.which].acceleration = SensorToAcceleration(e.csensor.data);
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
        return true;
    default:
        return false;
    }
}

void Gamepads::Open(int deviceIndex) {
    // Without the controller subsystem (headless) there is nothing to open.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Opening a pad again would raise SDL's reference count, and the single close in Close would
    // then not release it.
    if (id >= 0 && open_.count(id)) return; // SDL announces pads present at start-up too
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("[Input] Could not open game controller: ") + SDL_GetError());
        return;
    }
    id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    open_[id] = pad;
    // Creates a released state at once, so Count includes the pad before it sends anything.
    states_[id];
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("[Input] Game controller connected: ") + (name ? name : "unnamed"));
}

void Gamepads::Close(SDL_JoystickID id) {
    // Done before the handle lookup, so pads known only from events lose their state too.
    states_.erase(id);
    auto it = open_.find(id);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    Log::Info("[Input] Game controller disconnected");
}

void Gamepads::CloseAll() {
    // After SDL_Quit the handles are already freed by SDL.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    states_.clear();
}

void Gamepads::ReleaseAll() {
    for (auto& [id, s] : states_) {
        // The accelerometer reading is not a held control, so it survives the release.
        auto accel = s.acceleration;
        s = PadState{};
        s.acceleration = accel;
    }
}

void Gamepads::Reset() {
    for (auto it = states_.begin(); it != states_.end();) {
        if (open_.count(it->first)) {
            it->second = PadState{};
            ++it;
        } else {
            it = states_.erase(it);
        }
    }
}

float Gamepads::Axis(PadAxis axis, float deadZone) const {
    float best = 0.0f;
    for (const auto& [id, s] : states_) {
        float v = 0.0f;
        switch (axis) {
        case PadAxis::LeftStickX:
            v = ApplyDeadZone(s.axes[SDL_CONTROLLER_AXIS_LEFTX], deadZone);
            break;
        case PadAxis::LeftStickY:
            // SDL's stick y grows downward; the sign is turned so that pushing up reads positive.
            v = -ApplyDeadZone(s.axes[SDL_CONTROLLER_AXIS_LEFTY], deadZone);
            break;
        case PadAxis::Triggers:
            // Both triggers share one axis, right positive and left negative, so pressing both
            // equally reads 0.
            v = ApplyDeadZone(s.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], deadZone) -
                ApplyDeadZone(s.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], deadZone);
            break;
        }
        best = FurthestFromZero(best, v);
    }
    return best;
}

// Button casts PadButton straight to SDL's enum, so the numbering must agree; this checks it at
// two points.
static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              static_cast<int>(PadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

bool Gamepads::Button(PadButton pad) const {
    const auto button = static_cast<SDL_GameControllerButton>(pad);
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    for (const auto& [id, s] : states_)
        if (s.buttons[button]) return true;
    return false;
}

std::optional<Vector3> Gamepads::Acceleration() const {
    // The map is ordered by instance id, so the lowest id with a reading wins.
    for (const auto& [id, s] : states_)
        if (s.acceleration) return s.acceleration;
    return std::nullopt;
}

bool Gamepads::Rumble(int milliseconds) {
    if (milliseconds <= 0) return false;
    // Both motors run at full strength, and the loop stops at the first pad that accepts.
    for (auto& [id, pad] : open_)
        if (SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0)
            return true;
    return false;
}

} // namespace engine
