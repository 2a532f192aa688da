/*
 * Holds the game clock in one static State that the getters read and the frame loop writes; the
 * setters change only the scale and the step limits, after checking them.
 */
#include "engine/core/Time.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

Time::State& Time::S() {
    static State s;
    return s;
}

// Code shared by Update and fixed steps gets the matching delta without asking which one it is in.
float Time::deltaTime() { return S().inFixed ? S().fixedDeltaTime : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return S().smoothDeltaTime; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
float Time::fixedUnscaledDeltaTime() {
    // At scale 0.5 a 0.02 step spans 0.04 unscaled seconds; scale 0 returns the plain step to
    // avoid dividing by zero.
    return S().timeScale > 0 ? S().fixedDeltaTime / S().timeScale : S().fixedDeltaTime;
}
float Time::timeScale() { return S().timeScale; }
float Time::time() { return static_cast<float>(S().inFixed ? S().fixedTime : S().time); }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
int Time::frameCount() { return S().frameCount; }
// A float near 131072 seconds moves in steps of 1/64 second, too coarse for waits.
double Time::timeAsDouble() { return S().inFixed ? S().fixedTime : S().time; }
double Time::realtimeAsDouble() { return S().realtime; }
bool Time::inFixedTimeStep() { return S().inFixed; }
float Time::maximumDeltaTime() { return S().maximumDeltaTime; }

void Time::SetTimeScale(float scale) {
    // NaN would pass the sign test alone. Zero is accepted and means paused.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("[Time] refused time scale " + std::to_string(scale));
        return;
    }
    S().timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Warning("[Time] refused fixed delta time " + std::to_string(seconds));
        return;
    }
    S().fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    S().maximumDeltaTime = seconds;
}

} // namespace engine
