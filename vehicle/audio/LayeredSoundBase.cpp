/*
 * Turns rpm and speed into ratios for the curves without clamping them: 7700 of 7000 rpm gives
 * 1.1.
 */
#include "vehicle/audio/LayeredSoundBase.h"

#include <cmath>

namespace {
float SafeRatio(float value, float limit) {
    float r = value / limit;
    return std::isfinite(r) ? r : 0.0f;
}
} // namespace

float LayeredSoundBase::RpmRatio() const { return SafeRatio(engineCurrentRPM, maxRPMLimit); }

float LayeredSoundBase::SpeedRatio() const { return SafeRatio(std::fabs(carCurrentSpeed), carMaxSpeed); }
