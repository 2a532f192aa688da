#pragma once
// Where the device acceleration comes from, best first: a value injected by a test,
// a game controller's accelerometer, the machine's own accelerometer (SDL sensor
// API), else a roll emulated on the tilt keys. Owned by Input; main thread only.
//
// Readings are in g in the screen frame of a landscape game: x to the right of the
// screen, y up it, z out of it toward the player; a device lying still face up
// reads (0, 0, -1), and rolling it to the right makes x positive.
#include "engine/core/Math.h"
#include "engine/input/InputSettings.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_sensor.h>
#include <SDL2/SDL_video.h>
#include <optional>

namespace engine {

class TiltSource {
public:
    TiltSource() = default;
    TiltSource(const TiltSource&) = delete;
    TiltSource& operator=(const TiltSource&) = delete;
    ~TiltSource();

    // Opens the first accelerometer SDL lists; needs the sensor subsystem.
    void OpenDeviceSensor();
    void CloseDeviceSensor();

    // True when the event was a sensor event (consumed here).
    bool ProcessEvent(const SDL_Event& event);

    // Moves the emulated roll toward the held tilt key (or back to level).
    void UpdateEmulation(float dt, bool leftHeld, bool rightHeld, const InputSettings& settings);

    Vector3 Value(const std::optional<Vector3>& padAcceleration) const;

    void Inject(const std::optional<Vector3>& value) { injected_ = value; }
    void Clear(); // readings and emulation; an open sensor stays open

private:
    SDL_Sensor* sensor_ = nullptr;
    std::optional<Vector3> device_;
    std::optional<Vector3> injected_;
    float rollDegrees_ = 0.0f; // emulated roll, positive to the right
};

// A device sensor's axes follow the device's natural (portrait) orientation; the game
// reads them in the frame of the screen as it is currently turned.
Vector3 DeviceToScreenFrame(const Vector3& device, SDL_DisplayOrientation orientation);

} // namespace engine
