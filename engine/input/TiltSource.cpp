/*
 * Keeps up to three acceleration values side by side (injected, device reading, emulated roll) and
 * picks one only when Value is called, together with the pad reading passed in. Sensor events
 * overwrite the device reading, and UpdateEmulation advances the roll whether or not a better
 * source exists. Clearing a source therefore uncovers the next one at once.
 */
#include "engine/input/TiltSource.h"

#include "engine/core/Log.h"
#include "engine/input/Gamepads.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <string>

namespace engine {

// Held upright in landscape, gravity pulls toward the device's left edge: d = (-1, 0, 0) becomes
// (0, -1, 0), straight down the screen. z is the same in every orientation.
Vector3 DeviceToScreenFrame(const Vector3& d, SDL_DisplayOrientation orientation) {
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE: // turned a quarter anticlockwise: the device's right edge is up
        return Vector3(-d.y, d.x, d.z);
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: // turned a quarter clockwise
        return Vector3(d.y, -d.x, d.z);
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return Vector3(-d.x, -d.y, d.z);
    default:
        return d;
    }
}

TiltSource::~TiltSource() { CloseDeviceSensor(); }

void TiltSource::OpenDeviceSensor() {
    if (sensor_ || !SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) {
            const char* name = SDL_SensorGetName(sensor_);
            Log::Info(std::string("[Input] Accelerometer: ") + (name ? name : "unnamed"));
            return;
        }
        Log::Warning(std::string("[Input] Could not open accelerometer: ") + SDL_GetError());
    }
}

void TiltSource::CloseDeviceSensor() {
    // After SDL_Quit the handle is already freed by SDL.
    if (sensor_ && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(sensor_);
    sensor_ = nullptr;
    // A leftover reading would keep hiding the emulated roll in Value.
    device_.reset();
}

bool TiltSource::ProcessEvent(const SDL_Event& e) {
    if (e.type != SDL_SENSORUPDATE) return false;
    // Ignore other kinds of sensor someone else opened; a hand-built event names no
    // open sensor and is taken as an accelerometer reading.
    SDL_Sensor* from = SDL_SensorFromInstanceID(e.sensor.which);
    // Still reported as consumed, since it was a sensor event.
    if (from && SDL_SensorGetType(from) != SDL_SENSOR_ACCEL) return true;
    // A non-finite reading is dropped whole, and the previous one stays in use.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(e.sensor.data[i])) return true;
    SDL_DisplayOrientation orientation =
        SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetDisplayOrientation(0) : SDL_ORIENTATION_UNKNOWN;
    device_ = DeviceToScreenFrame(SensorToAcceleration(e.sensor.data), orientation);
    return true;
}

void TiltSource::UpdateEmulation(float dt, bool leftHeld, bool rightHeld, const InputSettings& s) {
    // Both keys held cancel out to a target of 0, as if neither were.
    float target = (rightHeld ? s.emulatedTiltAngle : 0.0f) - (leftHeld ? s.emulatedTiltAngle : 0.0f);
    float step = s.emulatedTiltSpeed * dt;
    // Written as a negation so that a NaN step returns too.
    if (!(step > 0.0f)) return;
    float diff = target - rollDegrees_;
    // The last step lands exactly on the target instead of overshooting. At 180 degrees per second
    // and dt 0.1 the step is 18, so the roll goes 0, 18, 36, 45.
    rollDegrees_ = std::fabs(diff) <= step ? target : rollDegrees_ + std::copysign(step, diff);
}

Vector3 TiltSource::Value(const std::optional<Vector3>& pad) const {
    if (injected_) return *injected_;
    if (pad) return *pad;
    if (device_) return *device_;
    float r = rollDegrees_ * Mathf::Deg2Rad;
    // Always 1 g long: level gives (0, 0, -1), a roll of 45 degrees about (0.71, 0, -0.71).
    return Vector3(std::sin(r), 0.0f, -std::cos(r));
}

void TiltSource::Clear() {
    device_.reset();
    injected_.reset();
    rollDegrees_ = 0.0f;
}

} // namespace engine
