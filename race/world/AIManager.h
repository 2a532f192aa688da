#pragma once
// The traffic of one race scene: the per-lane registry of traffic cars (each lane's list
// ordered by z, every car linked to the car ahead of it in its driving direction), the
// pool of removed cars, the shared traffic speed and the activation distances.
//
// Who calls it: the spawner places cars (AddMember, GetFrommPool) and runs StartGame;
// the race forwards BotUpdate every physics step; each AIController removes itself
// (RemoveMember) and moves between lanes (UpdateList). A scene singleton (the first
// wins). Main thread only.
#include <map>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/app/StaticInstance.h"
#include "foundation/data/BotType.h"

class AIController;
namespace KRT {
class VehicleController;
}

class AIManager : public Singleton<AIManager> {
public:
    using Lane = std::vector<engine::Ref<AIController>>;

    // Yaw profile of a lane change over 0..2 (scene data; flat until set).
    engine::AnimationCurve turnRotationCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    std::map<int, Lane> aiControllers;  // by lane, each ordered by z ascending
    int laneTotal = 4;
    float xLaneSize = 4;        // m
    float distanceToTurn = 5;   // m: a smaller gap to the car ahead stops a car for 2 s
    engine::Ref<KRT::VehicleController> player;
    float aiSpeed = 10;          // m/s, the base traffic speed
    float distanceToActiveBot = 0;   // rows; computed when the scene starts
    float distaceTriggerReverse = 0;  // m ahead of the player an oncoming car wakes
    float distanceTrigger = 0;        // m ahead of the player a same-direction car wakes
    std::vector<engine::Ref<AIController>> aiPooling;
    int maxPoolCount = 50;
    float aiSpeedDynamic = 0;  // m/s, this step's shared traffic speed
    bool isRace = false;

    // Tunables from the data hub's configuration, each checked: a value remote
    // configuration made nonsense of falls back to its default (logged once).
    static constexpr float kDefaultZBotSize = 10;      // m per table row
    static constexpr float kDefaultDeltaActive = 12;   // rows
    static constexpr float kDefaultDeltaSpeed = 0.4f;  // traffic speed / player speed
    float zBotSize() const;
    float deltaActive() const;
    float deltaSpeed() const;
    bool useScaleAiSpeed() const;

    const std::map<int, Lane>& listAI() const { return aiControllers; }

    void Awake() override;
    // The activation distances from the tunables (done when the scene starts).
    void ComputeActivationDistances();

    engine::Sequence StartGame(KRT::VehicleController* _player);
    // Inserts `mem` into its lane by z (equal z after the ones already there) and relinks.
    void AddMember(int lane, AIController* mem);
    // Takes `mem` out of `lane` into the pool (or destroys it when the pool is full).
    void RemoveMember(int lane, AIController* mem);
    void UpdateList(int oldlane, int newlane, AIController* currentAI);
    static void UpdateLaneTarget(Lane& listAI, bool isReverse);
    AIController* GetFrommPool(BotType botType);
    void BotUpdate(bool iRace, bool canScaleSpeed);
    float GetRotationValue(float time) const { return turnRotationCurve.Evaluate(time); }
    void ClearCached();
    void BotManager() {}

private:
    static void SortByZ(Lane& lane);
    static bool Holds(const Lane& lane, const AIController* mem);
};
