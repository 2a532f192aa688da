#pragma once
// The race's arithmetic, kept apart from the controller so that every rule can be read
// and tested on its own: the Mission time bonus, the lent car's speed floor, the car's
// physics from its stats, the rival's speed factor, the free-revive count, near-miss and
// destroy scoring by challenge type, and the result values handed to the result flow.
// Pure functions of their arguments (the car choices also read a random source).
#include <vector>

#include "engine/core/Random.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/LevelCustomConfig.h"

class CarModel;
class GameConfig;

namespace RaceRules {

// Catalogue speed units per m/s: a catalogue top speed of 200 is 40 m/s.
inline constexpr float kSpeedDataScale = 5.0f;
inline constexpr float kDefaultNitroBase = 25.0f;  // GameConfig's default for nitroBaseValue
inline constexpr float kDefaultAccelBase = 60.0f;  // GameConfig's default for accelBaseValue

// A remote tunable that divides: `value` when it is finite and above 0, else `fallback`.
float PositiveOr(float value, float fallback);

// `a / b`, or 0 when `b` is not above 0 or the quotient is not finite (progress over a
// road without a finish line, an estimate over a car that cannot move).
float SafeRatio(float a, float b);

// The easing entry of Mission level `level`: its entry when 1 <= level <= the list size,
// else the default (also for levels below 1, which have no entry).
LevelCustomConfig CustomConfigFor(const std::vector<LevelCustomConfig>& configs, const LevelCustomConfig& fallback,
                                  int level);

// The factor on a Mission level's time limit after `timeOuts` time-outs on a level that
// tolerates `tolerated`: 10 % per time-out beyond that, at most 40 %.
float MissionTimeScale(int timeOuts, int tolerated);

// The level's estimate is over its limit: the road at top speed plus the slack.
bool LevelLooksHard(float levelLength, float topSpeed, float timeExtraPredict, float maxTime);

// The lent car's top speed: at least enough to finish `levelLength` within `maxTime`
// minus the slack, plus 2 m/s. The floor needs time to spare; with none (maxTime at or
// below the slack) the car keeps its own speed.
float LentCarTopSpeed(float topSpeed, float levelLength, float maxTime, float timeExtraPredict);

// What the race gives a car's simulation.
struct CarPhysics {
    float maxSpeedForward = 0;  // m/s
    float defaultSpeedIdle = 0;  // m/s
    float maxDriveForce = 0;     // N
    float forceCurveShape = 0;
    float nitroLoopTime = 0;     // s of one boost
};

// From the catalogue stats: top speed (m/s), acceleration and nitro stats. The remote
// divisors are checked again here (a config that slipped past its own check must not
// make a boost endless).
CarPhysics PhysicsFromStats(float topSpeed, float acceleration, float nitro, float nitroBaseValue,
                            float accelBaseValue, float defaultSpeedRatio = 0.4f);

// The rival's speed factor: clamp((base + winstreakAdd x winStreak) / 100, min, max),
// then the random percentage on top.
float RivalSpeedFactor(float base, float winstreakAdd, int winStreak, float min, float max, float randomPercent);

// The free revives left after a crash was revived: one fewer, but an empty count
// refills to the per-race default.
int FreeReviveCountStep(int count, int perRaceDefault);

// A near miss or a destroyed car as the current challenge type counts it.
struct ScoreHit {
    bool counted = false;
    int amount = 0;  // added to the challenge counter and shown by the combo
    int points = 0;  // added to the race score
};
// A near miss (worth `value`) counts in Points and NearMiss races.
ScoreHit NearMissScore(ChallangeType type, int value);
// A destroyed car (worth `value`) counts in Points and Destroy races.
ScoreHit DestroyScore(ChallangeType type, int value);

// The time left handed to the result flow at a completion: 1 when none is left.
float TimeRemainAtCompletion(float maxTime, float raceTime);

// The rival's time when the player won: the race clock plus its remaining road at its top
// speed (1 m when it is past the line). A rival that cannot move is given the clock.
float EstimatedRivalTime(float raceTime, float levelLength, float rivalZ, float rivalTopSpeed);

// The car lent for a trial: a random catalogue car that is neither owned nor rented and
// is faster than `current`, else the last car of the catalogue, else `current`.
CarModel* ChooseLentCar(std::vector<CarModel>& cars, CarModel* current, GameConfig& config, engine::Random& random);

// The car of an event race without a chosen one: a random car unlocked by events, else
// the last car of the catalogue (null for an empty catalogue).
CarModel* ChooseEventFallbackCar(std::vector<CarModel>& cars, engine::Random& random);

} // namespace RaceRules
