#pragma once
// The race of one race scene: its state, clock, score and pickups, the start sequence
// that brings the cars to the line, and the per-mode rules that end in one hand-off to
// GameManager's result handlers.
//
// Who calls it: GameController (the scene's facade) starts StartGame once the scene has
// loaded and forwards the contacts, rewards and lose-screen answers to it; the HUD, the
// pickups and the car drivers hold a direct reference. Every physics step it moves the
// traffic speed, the road treadmill and the nitro; after every frame the clock, the
// distance, the bend and the displays. It owns the cars it spawns (its children) and
// lives as long as its scene. Main thread only.
//
// States: Starting (the start sequence; cars kinematic on their roll-in) -> Live
// (`_isRacing`) -> Crashed / Timed out / Paused -> Live again, or Completed. Only a
// live race runs its clock, kills on contact and counts pickups.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"
#include "foundation/data/TutorialID.h"
#include "race/core/LoseType.h"
#include "race/core/RaceOutcome.h"
#include "vehicle/car/ItemType.h"
#include "screens/PlayerResultStats.h"
#include "vehicle/car/VehiclePropManager.h"

class AISpawn;
class CameraController;
class CameraRenderManager;
class CarModel;
class DataManager;
class GameManager;
class RoadSpawn;
class UIIngameController;
namespace KRT {
class GroundMaterialManager;
}

class GameRaceController : public engine::Component {
public:
    // ---- data model (declaration order of the race's record) ------------------------------
    float aispeedMinDual = 0.5f;  // rival speed factor before its random part, lower bound
    float aiSpeedMaxDual = 1.2f;  // upper bound
    int curvedIndex = 0;          // the rival's speed curve, drawn 0..2 at its spawn
    bool _canWin = true;          // false once the rival crossed the line first
    PlayerResultStats _playerResult{0, "Player1", 0, nullptr};
    PlayerResultStats _aiResult{0, "Player2", 0, nullptr};
    int challengePointTarget = 100;
    int challangeTarget = 0;  // the challenge counter
    ChallangeType challangeType = ChallangeType::Points;
    float speedDataScale = 5;  // catalogue speed units per m/s
    engine::Ref<CameraRenderManager> cameraRenderManager;
    engine::Ref<engine::GameObject> linePrediction;  // the predicted-path line; hidden at start
    engine::Ref<KRT::GroundMaterialManager> groundMaterialManager;
    engine::Ref<RoadSpawn> roadSpawn;
    engine::Ref<AISpawn> aISpawn;
    engine::Ref<CameraController> cameraController;
    engine::Ref<engine::Transform> raceCamTransform;  // what the audio listener follows
    float defaultSpeedRatio = 0.4f;                   // idle speed / top speed
    float nitroScaleSpeed = 1.2f;
    float nitroScaleSpeedDual = 1.3f;
    float nitroLoopTime = 3;  // s of one boost; replaced at set-up
    engine::Ref<VehiclePropManager> player;
    engine::Ref<VehiclePropManager> aiPlayer;
    bool _isRacing = false;
    float _timer = 0;  // s of scaled time
    float maxTime = 0;  // s; timed modes only
    bool isPause = false;
    int _points = 0;
    CarModel* currentCarModel = nullptr;  // an entry of the data hub's catalogue
    float _distance = 0;  // m, the player car's z
    int pathCurvedCount = 1;
    float _proccessLevel = 0;
    bool _randomCurvedValue = false;
    bool isUseSupperCar = false;
    bool isBoosting = false;
    float timeBoostCount = 0;  // s into the running boost
    int currentBotCrashIndex = 0;
    engine::Ref<UIIngameController> uiIngameController;
    engine::Ref<DataManager> _dataManager;
    engine::Ref<GameManager> gameManager;
    ModeOption currentMode = ModeOption::Mission;
    float timeExtraPredict = 6;  // s of slack in the too-hard estimate
    bool isDestroyAnim = false;
    engine::Ref<engine::Transform> tutorialTarget;
    bool isTutorialTrigger = false;
    bool isUseTutorial = false;
    int _goldCollected = 0;
    int _diamondCollected = 0;
    bool autoNitro = false;
    int reviveFreeCount = 2;
    int reviveFreeDefault = 2;  // scene data
    bool isOneway = false;
    float distanceFromStartPoint = 50;  // m behind the line the cars start
    std::string finishEffectPrefab;     // template spawned ahead of the car at a completion

    // Where the cars stop their roll-in and how long it takes.
    static constexpr float kRollInEndZ = -0.7f;  // m
    static constexpr float kRollInTime = 4.0f;   // s

    // Every hand-off to the result flow (and a start abandoned back to the garage), after
    // the handler has been called. The test driver and the tests read outcomes here.
    engine::Event<const RaceOutcome&> onResultHandedOff;

    // ---- properties ----------------------------------------------------------------------------
    bool isRace() const { return _isRacing; }
    float raceTime() const { return _timer; }
    void SetRaceTime(float value);
    float distance() const { return _distance; }
    void SetDistance(float value);
    int points() const { return _points; }
    void SetPoints(int value);
    int goldCollected() const { return _goldCollected; }
    void SetGoldCollected(int value);
    int diamondCollected() const { return _diamondCollected; }
    void SetDiamondCollected(int value);
    float timeRemain() const { return maxTime - _timer; }
    int timeReviveAdd() const;
    float levelLength() const;
    bool IsTimedMode() const;
    // The player car's simulation (null before the spawn).
    KRT::VehicleController* PlayerVehicle() const;

    // ---- start (timed sequences; the caller waits for them) -------------------------------------
    engine::Sequence StartGame();
    engine::Sequence GetCarModel();
    engine::Sequence SpawnCarPlayer();
    void SetupPlayerStats();
    engine::Sequence SpawnAIPlayer(CarModel* _carModel);
    engine::Sequence StartForMissionMode();
    engine::Sequence StartForEndLessMode();
    engine::Sequence StartForSpecialMode();
    engine::Sequence StartForChallengeMode();
    engine::Sequence StartForEventMode();
    engine::Sequence StartForDualMode();
    // Roll-in, countdown and release. Runs at most once per race: a second request (a
    // late reward after the offer was answered, a double tap) is logged and ignored.
    engine::Sequence GameStartConfig();
    void ShowStartValues();
    // Starts GameStartConfig on this controller (for the HUD's answers to its offers).
    void RequestGameStartConfig();
    bool startConfigBegun() const { return startConfigBegun_; }

    // ---- running rules ---------------------------------------------------------------------------
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

    void UpdateRpmUI();
    void UpdateAiProgress();
    void BoostFunction();
    void OnDead(int _botIndex);
    void OnCrash();
    void OnRive(bool _addTime, bool addforce);
    void OnAddTime(float _addValue);
    void OnOverTime();
    void OnTriggerItem(ItemType itemType, engine::Vector3 _pos);
    void NearMissTrigger(int _value, bool isleft);
    void DestroyTrigger(engine::Vector3 _pos, int _value, bool isleft);
    void CamDestroyAnim(engine::Vector3 _bot);
    void CameraSwitcher();
    void PauseGame(bool _isPause);
    void PauseRigidbody(bool _isActive, bool _addForce);
    void OnCompleteTrigger();
    void SetAIResult();
    void Complete();
    void OnComplete_Mission();
    void OnComplete_Challenge();
    void OnComplete_Event(bool _isLose);
    void OnComplete_Dual(bool _isCrash);
    void CompleteEndless();
    void OnCrash_Mission();
    void OnCrash_Challenge();
    void OnCrash_Endless();
    void OnCrash_Special();
    void OnCrash_Event();
    void OnCrash_Dual();
    void OnOverTime_Mission();
    void OnOverTime_Special();
    void OnOverTime_Challenge();
    void OnExtraNitro();
    void OnExtraTime();
    void OnContinueGame();
    void EndlessNextPath(int _diff);
    void CheckShowTutorial(engine::Transform* target, TutorialID _tutID);
    void AutoDestroyCar();
    void OnFinishTutorial();
    void TutorialUseNitro();
    void ResetTutorial(TutorialID _newID);

private:
    // Start helpers.
    bool FindCollaborators();
    engine::Sequence AbandonStart(std::string why);
    // Physics-step tweens: the car reaches kRollInEndZ after kRollInTime and is released
    // at a quarter of its start distance per second; an SS car also falls in from above.
    void RollIn(VehiclePropManager* car, bool withDrop, bool flySound);
    void DropFromSky(VehiclePropManager* car, bool flySound);
    void ApplyCarPhysics(VehiclePropManager* car, float topSpeed, float acceleration, bool fakeSteer);
    float RoadWidth() const;
    CarModel* FallbackRivalCar(CarModel* wanted);
    // Rules helpers.
    void EndBoost();
    void FreeReviveCountStep();
    engine::Sequence ReviveSequence(bool addforce);
    engine::Sequence MoreTimeSequence();
    void FillEventResults(bool asLoss);
    void HandOff(RaceOutcome outcome);
    float PlayerZ() const;

    bool startConfigBegun_ = false;
    bool startGameBegun_ = false;
    bool crashPending_ = false;  // a crash waits for its outcome (OnCrash runs once per crash)
    bool reviving_ = false;      // a revive or more-time sequence runs
};
