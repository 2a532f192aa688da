/*
 * Computes race limits, car physics, scores and lent cars from plain arguments, holding no state
 * between calls. Inputs that could divide by zero or yield NaN are mostly caught by PositiveOr,
 * SafeRatio or a negated comparison, and each such rule then has a defined fallback.
 */
#include "race/core/RaceRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/CarModel.h"
#include "foundation/data/GameConfig.h"

namespace RaceRules {

float PositiveOr(float value, float fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }

float SafeRatio(float a, float b) {
    // Written as a negation so that a NaN divisor also gives 0.
    if (!(b > 0)) return 0;
    float r = a / b;
    return std::isfinite(r) ? r : 0;
}

LevelCustomConfig CustomConfigFor(const std::vector<LevelCustomConfig>& configs, const LevelCustomConfig& fallback,
                                  int level) {
    // Levels count from 1 and the list from 0: level 1 reads entry 0.
    if (level >= 1 && static_cast<size_t>(level) <= configs.size()) return configs[static_cast<size_t>(level - 1)];
    return fallback;
}

float MissionTimeScale(int timeOuts, int tolerated) {
    if (timeOuts <= tolerated) return 1.0f;
    // Tolerating 2, 5 time-outs give 1.3; from 6 on the factor stays at 1.4.
    return 1.0f + static_cast<float>(std::min(timeOuts - tolerated, 4)) / 10.0f;
}

bool LevelLooksHard(float levelLength, float topSpeed, float timeExtraPredict, float maxTime) {
    // A car that cannot move never makes it.
    if (!(topSpeed > 0)) return true;
    // 3000 m at 40 m/s plus 10 s of slack is 85 s: hard under an 80 s limit, not under 85.
    return levelLength / topSpeed + timeExtraPredict > maxTime;
}

float LentCarTopSpeed(float topSpeed, float levelLength, float maxTime, float timeExtraPredict) {
    float spare = maxTime - timeExtraPredict;
    if (!(spare > 0)) return topSpeed;
    // For 3000 m in 80 s with 5 s of slack the floor is 3000 / 75 + 2 = 42 m/s; a faster car keeps
    // its speed.
    return std::max(topSpeed, levelLength / spare + 2.0f);
}

CarPhysics PhysicsFromStats(float topSpeed, float acceleration, float nitro, float nitroBaseValue,
                            float accelBaseValue, float defaultSpeedRatio) {
    CarPhysics p;
    // Cleaned first because idle speed and drive force are both multiples of it.
    p.maxSpeedForward = std::isfinite(topSpeed) ? std::max(topSpeed, 0.0f) : 0.0f;
    p.defaultSpeedIdle = defaultSpeedRatio * p.maxSpeedForward;
    p.maxDriveForce = 2000.0f * p.maxSpeedForward;
    p.nitroLoopTime = nitro / PositiveOr(nitroBaseValue, kDefaultNitroBase);
    p.forceCurveShape = acceleration / PositiveOr(accelBaseValue, kDefaultAccelBase);
    // The divisors are already above 0, so this catches a bad stat or an overflow.
    if (!std::isfinite(p.nitroLoopTime) || p.nitroLoopTime < 0) p.nitroLoopTime = 0;
    if (!std::isfinite(p.forceCurveShape)) p.forceCurveShape = 0;
    return p;
}

float RivalSpeedFactor(float base, float winstreakAdd, int winStreak, float min, float max, float randomPercent) {
    float raw = (base + winstreakAdd * static_cast<float>(winStreak)) / 100.0f;
    // The random part comes after the clamp and may pass the bounds: a raw 1.10 clamped to 1.05
    // with 3 percent gives 1.08.
    return std::clamp(raw, min, max) + randomPercent / 100.0f;
}

// With a default of 3 the count runs 3, 2, 1, 0, then 3 again.
int FreeReviveCountStep(int count, int perRaceDefault) { return count == 0 ? perRaceDefault : count - 1; }

ScoreHit NearMissScore(ChallangeType type, int value) {
    switch (type) {
    case ChallangeType::Points: return {true, value, value};
    // The counter goes up by one event while the score still gets the full value.
    case ChallangeType::NearMiss: return {true, 1, value};
    default: return {};
    }
}

ScoreHit DestroyScore(ChallangeType type, int value) {
    switch (type) {
    case ChallangeType::Points: return {true, value, value};
    case ChallangeType::Destroy: return {true, 1, value};
    default: return {};
    }
}

float TimeRemainAtCompletion(float maxTime, float raceTime) {
    float left = maxTime - raceTime;
    // Exactly 0 also becomes 1, but a small positive rest such as 0.4 is kept.
    return left > 0 ? left : 1.0f;
}

float EstimatedRivalTime(float raceTime, float levelLength, float rivalZ, float rivalTopSpeed) {
    float remaining = levelLength - rivalZ;
    if (remaining < 0) remaining = 1.0f;
    return raceTime + SafeRatio(remaining, rivalTopSpeed);
}

CarModel* ChooseLentCar(std::vector<CarModel>& cars, CarModel* current, GameConfig& config, engine::Random& random) {
    // Without a current car the bar is 0, so any available car that can move qualifies.
    float currentSpeed = current ? current->maxSpeed(config) : 0.0f;
    std::vector<CarModel*> candidates;
    for (CarModel& car : cars)
        if (!car.isRented && !car.isOwner && car.maxSpeed(config) > currentSpeed) candidates.push_back(&car);
    // The result points into `cars`, so it lasts only while that vector isn't reallocated.
    if (CarModel** pick = random.PickRandom(candidates)) return *pick;
    if (!cars.empty()) return &cars.back();
    return current;
}

CarModel* ChooseEventFallbackCar(std::vector<CarModel>& cars, engine::Random& random) {
    std::vector<CarModel*> candidates;
    for (CarModel& car : cars)
        if (car.unlockType == UnlockType::Events) candidates.push_back(&car);
    // The pick points at an entry of the local list, so the car pointer is copied out before the
    // list dies.
    if (CarModel** pick = random.PickRandom(candidates)) return *pick;
    return cars.empty() ? nullptr : &cars.back();
}

} // namespace RaceRules
