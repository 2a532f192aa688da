// The race's start: state reset and look-ups, the car choice, the player's car and its
// physics, the road and traffic, the curvature, the camera, each mode's own set-up, the
// rival, and the roll-in with the countdown that makes the race live.
#include "race/core/GameRaceController.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "garage/CarGaraManager.h"
#include "race/camera/CameraController.h"
#include "race/camera/CameraRenderManager.h"
#include "race/core/RaceRules.h"
#include "race/core/UICombo.h"
#include "race/core/UIIngameController.h"
#include "race/world/AIGameLevel.h"
#include "race/world/AISpawn.h"
#include "race/world/RoadSpawn.h"
#include "race/world/RoadStats.h"
#include "vehicle/audio/AudioListenerTarget.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/GroundMaterialManager.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

using engine::Log;
using engine::Sequence;
using engine::Vector3;

namespace {
// Each use wraps this in std::string first, because C++ cannot join two plain C strings with +.
constexpr const char* kTag = "[GameRaceController] ";
constexpr float kDropHeight = 20.0f;  // m an SS-class car falls in from
constexpr float kDropTime = 2.0f;     // s
} // namespace

// ---- small reads --------------------------------------------------------------------------

int GameRaceController::timeReviveAdd() const {
    const DataManager* dm = _dataManager.get();
    float add = dm ? dm->_gameConfig.timeReviveAdd : 10.0f;
    // The cast drops the fraction, so 7.9 becomes 7. NaN and infinity are filtered out first
    // because converting them to int is undefined; they give 10, the same as when there is no data
    // hub.
    return std::isfinite(add) ? static_cast<int>(add) : 10;
}

float GameRaceController::levelLength() const {
    const RoadSpawn* road = roadSpawn.get();
    return road ? road->levelLength : 0.0f;
}

// These are the modes whose set-up assigns maxTime. In the others maxTime means nothing, so the
// HUD clock starts from 0 there.
bool GameRaceController::IsTimedMode() const {
    return currentMode == ModeOption::Mission || currentMode == ModeOption::Special ||
           currentMode == ModeOption::Challenge;
}

// Null has two causes: no player car, or a car whose hub has no vehicle controller. Callers have
// to test the result.
KRT::VehicleController* GameRaceController::PlayerVehicle() const {
    VehiclePropManager* car = player.get();
    return car ? car->vehicleController.get() : nullptr;
}

float GameRaceController::PlayerZ() const {
    VehiclePropManager* car = player.get();
    return car ? car->transform()->position().z : 0.0f;
}

// Lane width times lane count: four lanes of 3.5 make 14. It gives 0 without a road, so the road
// has to be in place before a driver is started with it.
float GameRaceController::RoadWidth() const {
    const RoadSpawn* road = roadSpawn.get();
    return road ? road->xLaneSize * static_cast<float>(road->roadLane) : 0.0f;
}

// ---- start sequence -----------------------------------------------------------------------

bool GameRaceController::FindCollaborators() {
    // References already set are kept, and the scene is searched only for the empty ones. The HUD,
    // data hub and game manager below are instead read again from their singletons, with a search
    // as the fallback. Only the data hub decides the result, since the start sequence tests the
    // other references before using them.
    if (!cameraRenderManager) cameraRenderManager = engine::FindObjectOfType<CameraRenderManager>();
    if (!roadSpawn) roadSpawn = engine::FindObjectOfType<RoadSpawn>();
    if (!aISpawn) aISpawn = engine::FindObjectOfType<AISpawn>();
    if (!cameraController) cameraController = engine::FindObjectOfType<CameraController>();
    uiIngameController = UIIngameController::Instance();
    if (!uiIngameController) uiIngameController = engine::FindObjectOfType<UIIngameController>(true);
    _dataManager = DataManager::Instance();
    if (!_dataManager) _dataManager = engine::FindObjectOfType<DataManager>(true);
    gameManager = GameManager::Instance();
    if (!gameManager) gameManager = engine::FindObjectOfType<GameManager>(true);
    return _dataManager != nullptr;
}

// Runs the whole start in order, each co_await finishing one step before the next begins. The
// order carries dependencies: the mode decides the car, the road supplies lane size and level
// length to the car's physics, and the mode's set-up fixes the time limit before the countdown
// shows it. A failure in the early steps goes through AbandonStart.
Sequence GameRaceController::StartGame() {
    if (startGameBegun_) {
        Log::Warning(std::string(kTag) + "start sequence asked for again; ignored");
        co_return;
    }
    // Set before the first wait, so a second request that arrives while this one is suspended is
    // turned away. Nothing in the sequence clears it again.
    startGameBegun_ = true;

    // 1. Fresh race state and the collaborators.
    autoNitro = false;
    SetGoldCollected(0);
    SetDiamondCollected(0);
    isUseTutorial = false;
    _randomCurvedValue = false;
    // Has to come before the mode's set-up, because StartForMissionMode may add one more free
    // revive to this count.
    reviveFreeCount = reviveFreeDefault;
    _points = 0;
    challangeTarget = 0;
    challangeType = ChallangeType::Points;
    bool haveData = FindCollaborators();
    // Without a game manager, currentMode and isOneway keep the values they already had.
    if (GameManager* gm = gameManager.get()) {
        currentMode = gm->currentMode;
        isOneway = gm->isOneWay;
    }
    if (engine::GameObject* line = linePrediction.get()) line->SetActive(false);
    if (!raceCamTransform)
        if (engine::Camera* cam = engine::Camera::main()) raceCamTransform = cam->transform();
    // GetCarModel uses the data hub without testing it, so the sequence must not go past this
    // point without one.
    if (!haveData) {
        co_await AbandonStart("no data hub");
        co_return;
    }
    switch (currentMode) {
    case ModeOption::Mission:
    case ModeOption::Endless:
    case ModeOption::Special:
    case ModeOption::Challenge:
    case ModeOption::Event:
    case ModeOption::Dual: break;
    default:
        // A race that can never go live would leave the player with no way out.
        co_await AbandonStart(std::string("mode ") + ToString(currentMode) + " has no race");
        co_return;
    }
    if (UIIngameController* hud = uiIngameController.get()) co_await hud->OnResetStatus(this, currentMode);

    // 2, 3. The car.
    co_await GetCarModel();
    // Null here means that the choice gave no car and the catalogue was also empty, since
    // GetCarModel otherwise falls back to the first entry.
    if (!currentCarModel) {
        co_await AbandonStart("the catalogue has no car");
        co_return;
    }
    co_await SpawnCarPlayer();
    // SpawnCarPlayer reports failure only by leaving this reference empty, so it is tested once
    // that sequence has finished.
    if (!player) {
        co_await AbandonStart("car '" + currentCarModel->name + "' could not be built from '" +
                              currentCarModel->carRace + "'");
        co_return;
    }

    // 4, 5. Road, traffic and pickups.
    if (RoadSpawn* road = roadSpawn.get()) co_await road->StartGame(this, currentMode, isOneway);
    if (AISpawn* spawn = aISpawn.get()) co_await spawn->StartGame(this, _dataManager.get(), currentMode);

    // 6. Curvature, the car's physics and the camera.
    RoadSpawn* road = roadSpawn.get();
    // Without a road or its stats, the curvature settings stay as they were. The road is looked up
    // again after the waits above rather than kept in a pointer across them.
    if (RoadStats* stats = road ? road->roadStats.get() : nullptr) {
        // The random setting counts only when the road is curved at all. The game manager and the
        // camera renderer then get the same on/off value so that they agree.
        _randomCurvedValue = stats->isUseCurved && stats->randomCurvedValue;
        if (GameManager* gm = gameManager.get()) gm->SetUseCurved(stats->isUseCurved);
        if (CameraRenderManager* crm = cameraRenderManager.get()) crm->useCurved = stats->isUseCurved;
        if (GameManager* gm = gameManager.get(); gm && stats->isUseCurved) {
            if (stats->randomCurvedValue) gm->SetRandomCurvedValue(false, stats->distanceCurvedConfig);
            else gm->SetFixedCurvedValue(stats->curverConfig, stats->distanceCurvedConfig);
        }
    }
    if (UIIngameController* hud = uiIngameController.get()) hud->ClearCached();
    // Needs the started road for lane size and level length, and comes before the camera, which is
    // handed the finished vehicle.
    SetupPlayerStats();
    if (CameraController* cam = cameraController.get()) co_await cam->StartGame(PlayerVehicle(), this);

    // 7. The mode's own set-up.
    switch (currentMode) {
    // The set-ups must store their time limit before they reach GameStartConfig, which puts it on
    // the HUD. A mission may stop at a HUD offer first and leave the start to
    // RequestGameStartConfig.
    case ModeOption::Mission: co_await StartForMissionMode(); break;
    case ModeOption::Endless: co_await StartForEndLessMode(); break;
    case ModeOption::Special: co_await StartForSpecialMode(); break;
    case ModeOption::Challenge: co_await StartForChallengeMode(); break;
    case ModeOption::Event: co_await StartForEventMode(); break;
    case ModeOption::Dual: co_await StartForDualMode(); break;
    default: break;
    }
}

// Waits one frame, then loads the garage and reports the outcome. The report goes out even without
// a game manager, so listeners still learn that the race did not start.
Sequence GameRaceController::AbandonStart(std::string why) {
    Log::Error(std::string(kTag) + "race cannot start: " + why + "; back to the garage");
    co_await engine::NextFrame();
    if (GameManager* gm = gameManager.get()) gm->LoadCarGarage();
    RaceOutcome outcome;
    outcome.kind = RaceOutcome::Kind::BackToGarage;
    outcome.handler = "LoadCarGarage";
    HandOff(outcome);
}

// Picks a lent car, the event's car or the current car, in that order of precedence. The result
// points into the data hub's catalogue and is not a copy, so that vector must not grow or be
// reordered while a race uses it.
Sequence GameRaceController::GetCarModel() {
    DataManager* dm = _dataManager.get();
    GameManager* gm = gameManager.get();
    std::vector<CarModel>& cars = dm->carDatas.listCars;
    currentCarModel = nullptr;
    // The offer applies to missions only. Using it clears isTrySupperCar, so it lasts one race; in
    // another mode the flag stays set. isUseSupperCar remembers the choice for the later steps,
    // which adjust the top speed and skip the hard-level offer.
    if (gm && gm->isTrySupperCar && currentMode == ModeOption::Mission) {
        currentCarModel = RaceRules::ChooseLentCar(cars, dm->CurrentCar(), dm->_gameConfig, engine::Random::Global());
        gm->isTrySupperCar = false;
        isUseSupperCar = true;
    } else {
        isUseSupperCar = false;
        if (currentMode == ModeOption::Event) {
            currentCarModel = dm->currentCarEvent();
            if (!currentCarModel) currentCarModel = RaceRules::ChooseEventFallbackCar(cars, engine::Random::Global());
        } else {
            currentCarModel = dm->CurrentCar();
        }
    }
    // Last resort when the choice gave nothing: the first catalogue entry. It is also stored in
    // the data hub, so the hub and this race agree on the current car.
    if (!currentCarModel && !cars.empty()) {
        currentCarModel = &cars.front();
        dm->SetCurrentCar(currentCarModel);
        dm->SetCurrentCarIndex(currentCarModel->carId);
    }
    co_await engine::EndOfFrame();
}

// A spawned car's hub, made when the template lacks one, with its parts filled in.
static VehiclePropManager* HubOf(engine::GameObject* car) {
    VehiclePropManager* hub = car->GetComponent<VehiclePropManager>();
    if (!hub) {
        Log::Warning(std::string(kTag) + "car '" + car->name() + "' has no hub; one was added");
        hub = car->AddComponent<VehiclePropManager>();
    }
    hub->LoadPop();
    return hub;
}

Sequence GameRaceController::SpawnCarPlayer() {
    engine::GameObject* car = engine::Instantiate(currentCarModel->carRace, transform());
    if (car) {
        car->transform()->SetPositionAndRotation(Vector3(0.0f), engine::Quat::Identity());
        if (auto* gara = car->GetComponent<CarGaraManager>()) gara->LoadCarDataItems(currentCarModel, true);
        VehiclePropManager* hub = HubOf(car);
        player = hub;
        if (KRT::VehicleController* vc = hub->vehicleController.get()) vc->isPlayer = true;
        // Kinematic from the start, so physics cannot move the car while the road and HUD are
        // prepared. RollIn releases it when its tween ends.
        if (engine::Rigidbody* body = hub->m_rigidbody.get()) body->SetKinematic(true);
    }
    co_await engine::EndOfFrame();
}

// Shared by the player's car and the rival. topSpeed must already be divided by the speed scale,
// while the nitro figure is read from the player's car model in both cases. Parts that the car
// lacks are skipped.
void GameRaceController::ApplyCarPhysics(VehiclePropManager* car, float topSpeed, float acceleration, bool fakeSteer) {
    DataManager* dm = _dataManager.get();
    RoadSpawn* road = roadSpawn.get();
    KRT::VehicleController* vc = car->vehicleController.get();
    if (vc && groundMaterialManager) vc->SetGroundMaterialManager(groundMaterialManager.get());
    if (KRT::VehicleStandardInput* driver = car->vehicleStandardInput.get())
        driver->StartGame(dm, RoadWidth(), this, fakeSteer);
    if (vc) vc->isImmortal = false;
    if (VehicleVisualStats* visual = car->vehicleVisualStats.get()) visual->onNightMap = road && road->lightOn;
    if (VehicleNitro* nitro = car->vehicleNitro.get()) {
        nitro->SetBoostSuccess(false);
        // A duel uses its own boost factor, 1.3 by default against 1.2 in the other modes.
        nitro->nitroScaleSpeed = currentMode == ModeOption::Dual ? nitroScaleSpeedDual : nitroScaleSpeed;
    }
    const GameConfig& cfg = dm->_gameConfig;
    RaceRules::CarPhysics p = RaceRules::PhysicsFromStats(topSpeed, acceleration, currentCarModel->nitro(dm->_gameConfig),
                                                          cfg.nitroBaseValue, cfg.accelBaseValue, defaultSpeedRatio);
    nitroLoopTime = p.nitroLoopTime;
    if (vc) {
        vc->maxSpeedForward = p.maxSpeedForward;
        vc->defaultSpeedIdle = p.defaultSpeedIdle;
        vc->maxDriveForce = p.maxDriveForce;
        vc->forceCurveShape = p.forceCurveShape;
    }
}

void GameRaceController::SetupPlayerStats() {
    VehiclePropManager* car = player.get();
    DataManager* dm = _dataManager.get();
    if (!car || !dm || !currentCarModel) return;
    GameConfig& cfg = dm->_gameConfig;
    // A scale of zero or less would break the division below, so the RaceRules constant replaces
    // it. With the default of 5, a catalogue speed of 250 becomes 50 m/s.
    float scale = speedDataScale > 0 ? speedDataScale : RaceRules::kSpeedDataScale;
    float top = currentCarModel->maxSpeed(cfg) / scale;
    // A lent car's speed also depends on the level's length, its time limit and the slack, so the
    // road must have started. The limit is the level's own, because maxTime gets its scaling for
    // earlier time-outs only later, in StartForMissionMode.
    if (currentMode == ModeOption::Mission && isUseSupperCar)
        top = RaceRules::LentCarTopSpeed(top, levelLength(), static_cast<float>(dm->currentLevel().maxTime),
                                         timeExtraPredict);
    ApplyCarPhysics(car, top, currentCarModel->acceleration(cfg), currentCarModel->carClass == CarClass::SS);
    if (KRT::VehicleAudio* audio = car->vehicleAudio.get()) audio->InitForEngine(1);
    const RoadSpawn* road = roadSpawn.get();
    float lane = road ? road->xLaneSize : 0.0f;
    // One lane to the negative x side and distanceFromStartPoint behind the line: with lanes of
    // 3.5 and the default distance, the car waits at x = -3.5, z = -50.
    car->transform()->SetPositionAndRotation(Vector3(-lane, 0.0f, -distanceFromStartPoint), engine::Quat::Identity());
}

// ---- per-mode set-up ------------------------------------------------------------------------

Sequence GameRaceController::StartForMissionMode() {
    DataManager* dm = _dataManager.get();
    UIIngameController* hud = uiIngameController.get();
    GameData& data = dm->_gameData;
    if (hud) hud->SetLevelText("Mission " + std::to_string(data.currentLevel));
    // On mission 2, while this tutorial's status is false, the player gets one more free revive,
    // so the default of 2 becomes 3.
    if (!dm->GetTutorialStatus(TutorialID::DestroyBot) && data.currentLevel == 2) ++reviveFreeCount;

    LevelData level = dm->currentLevel();
    const LevelResultDatas& results = *dm->levelResultDatas;
    int timeOuts = results.missionResult ? results.missionResult->loseTimeout : 0;
    int tolerated = RaceRules::CustomConfigFor(dm->levelCustomConfigs, dm->levelCustomConfigDefault, data.currentLevel)
                        .timeOutCount;
    // The stored time-outs and the level's tolerated count set the factor, and a missing result
    // counts as no time-outs. A factor of 1.2 on a 60 s level would give 72 s.
    maxTime = RaceRules::MissionTimeScale(timeOuts, tolerated) * static_cast<float>(level.maxTime);

    KRT::VehicleController* vc = PlayerVehicle();
    float top = vc ? vc->maxSpeedForward : 0.0f;
    // The first match wins: the first mission play offers the control choice, a lent car starts at
    // once, and a level that looks hard shows its offer. Without a HUD nobody could answer an
    // offer, so those branches start the race directly.
    if (results.totalMissionPlay == 1) {
        if (hud) co_await hud->ShowSelectControlUI();
        else co_await GameStartConfig();
    } else if (isUseSupperCar) {
        co_await GameStartConfig();
    } else if (RaceRules::LevelLooksHard(levelLength(), top, timeExtraPredict, static_cast<float>(level.maxTime))) {
        if (hud) co_await hud->ShowLevelHard();
        else co_await GameStartConfig();
    } else {
        co_await GameStartConfig();
    }
}

Sequence GameRaceController::StartForEndLessMode() { co_await GameStartConfig(); }

Sequence GameRaceController::StartForSpecialMode() {
    // This mode takes its limit as it stands, without the time-out scaling that missions get.
    maxTime = static_cast<float>(_dataManager->currentLevelSpec().timePlay);
    co_await GameStartConfig();
}

Sequence GameRaceController::StartForChallengeMode() {
    DataManager* dm = _dataManager.get();
    UIIngameController* hud = uiIngameController.get();
    if (hud) hud->SetLevelText("Challenge " + std::to_string(dm->_gameData.currentLevelChallenge));
    ChallengeLevelData level = dm->currentChallengeLevel();
    challangeType = level.challangeType;
    challengePointTarget = level.point;
    maxTime = static_cast<float>(level.maxTime);
    // The target and limit are stored above before they are shown, so the info panel and the race
    // rules use the same numbers.
    if (hud) hud->ShowChallengeInfor(challangeType, static_cast<float>(challengePointTarget), maxTime);
    co_await GameStartConfig();
}

Sequence GameRaceController::StartForEventMode() {
    if (UIIngameController* hud = uiIngameController.get())
        hud->SetLevelText("Event " + std::to_string(_dataManager->_currentLevelEventIndex));
    co_await engine::Wait(2.5f);
    // Read after the wait, because the hub may have gone in the meantime; the start then ends
    // here.
    DataManager* dm = _dataManager.get();
    if (!dm) co_return;
    // The rival begins its own roll-in inside this call, and the player's begins in the next one,
    // so the two cars approach the line together. If no rival can be built, the race still starts.
    co_await SpawnAIPlayer(dm->currentAICarEvent);
    co_await GameStartConfig();
}

Sequence GameRaceController::StartForDualMode() {
    co_await engine::Wait(2.5f);
    DataManager* dm = _dataManager.get();
    if (!dm) co_return;
    co_await SpawnAIPlayer(dm->currentAiCar);
    co_await GameStartConfig();
}

// ---- the rival ------------------------------------------------------------------------------

CarModel* GameRaceController::FallbackRivalCar(CarModel* wanted) {
    // Keeps the wanted car if it has a rival template, otherwise draws at random from the cars
    // that have one. The list holds pointers into the catalogue, and null comes back only when no
    // car qualifies.
    if (wanted && !wanted->carAI.empty()) return wanted;
    std::vector<CarModel*> withRival;
    for (CarModel& car : _dataManager->carDatas.listCars)
        if (!car.carAI.empty()) withRival.push_back(&car);
    CarModel** pick = engine::Random::Global().PickRandom(withRival);
    Log::Warning(std::string(kTag) + (wanted ? "rival car '" + wanted->name + "' has no rival template" : "no rival car") +
                 (pick ? "; racing '" + (*pick)->name + "' instead" : "; the race runs without a rival"));
    return pick ? *pick : nullptr;
}

Sequence GameRaceController::SpawnAIPlayer(CarModel* _carModel) {
    _carModel = FallbackRivalCar(_carModel);
    if (!_carModel) co_return;
    curvedIndex = engine::Random::Global().Range(0, 3);
    engine::Ref<engine::GameObject> spawned(engine::Instantiate(_carModel->carAI, transform()));
    if (!spawned) {
        Log::Error(std::string(kTag) + "rival template '" + _carModel->carAI + "' missing; the race runs without a rival");
        co_return;
    }
    spawned->transform()->SetPositionAndRotation(Vector3(0.0f), engine::Quat::Identity());
    co_await engine::EndOfFrame();
    // The race (or just the rival) may have been torn down meanwhile: only the Refs can tell.
    engine::GameObject* car = spawned.get();
    DataManager* dm = _dataManager.get();
    if (!car || !player || !dm) co_return;

    if (auto* gara = car->GetComponent<CarGaraManager>()) gara->LoadCarDataItems(_carModel, true);
    VehiclePropManager* hub = HubOf(car);
    aiPlayer = hub;
    KRT::VehicleController* vc = hub->vehicleController.get();
    if (vc) vc->isPlayer = true;
    if (engine::Rigidbody* body = hub->m_rigidbody.get()) body->SetKinematic(true);

    const LevelResultDatas& results = *dm->levelResultDatas;
    const auto& streakOf = currentMode == ModeOption::Dual ? results.dualResult : results.eventResult;
    // With no stored result for this mode, the streak counts as 0 and adds nothing to the rival's
    // speed.
    int winStreak = streakOf ? streakOf->winStreak() : 0;
    float random = currentMode == ModeOption::Dual ? dm->GetAISpeedRandomValue() : dm->GetAISpeedEventRandomValue();
    float f = RaceRules::RivalSpeedFactor(AIGameLevel::GetDualAiSpeedBase(), AIGameLevel::GetDualAiWinstreakAdd(),
                                          winStreak, aispeedMinDual, aiSpeedMaxDual, random);

    // The rival's own car decides only its look, its SS drop and its lean; its pace
    // follows the player's car.
    GameConfig& cfg = dm->_gameConfig;
    float scale = speedDataScale > 0 ? speedDataScale : RaceRules::kSpeedDataScale;
    // With a factor of 0.9 and a player car of 250 at scale 5, the rival's top speed is 45 m/s
    // against the player's 50.
    float top = f * currentCarModel->maxSpeed(cfg) / scale;
    bool isSS = _carModel->carClass == CarClass::SS;
    ApplyCarPhysics(hub, top, f * currentCarModel->acceleration(cfg), isSS);
    // Written after ApplyCarPhysics, which starts the driver, so that the start cannot overwrite
    // this value.
    if (KRT::VehicleStandardInput* driver = hub->vehicleStandardInput.get()) driver->maxSpeedBase = top;
    // The rival's engine plays at 0.6 of the player's volume.
    if (KRT::VehicleAudio* audio = hub->vehicleAudio.get()) audio->InitForEngine(0.6f);

    // The upper bound is excluded, so k is 1, 2 or 3 and the offset 5k - 10 is -5, 0 or 5. With
    // the default distance the rival waits at z = -55, -50 or -45: just behind, level with or just
    // ahead of the player, and one lane further out.
    int k = engine::Random::Global().Range(1, 4);
    const RoadSpawn* road = roadSpawn.get();
    float lane = road ? road->xLaneSize : 0.0f;
    car->transform()->SetPositionAndRotation(
        Vector3(-2.0f * lane, 0.0f, 5.0f * static_cast<float>(k) - 10.0f - distanceFromStartPoint), engine::Quat::Identity());
    RollIn(hub, isSS, true);
}

// ---- roll-in and release --------------------------------------------------------------------

void GameRaceController::DropFromSky(VehiclePropManager* car, bool flySound) {
    // Only the mesh is lifted, not the car's own transform, so the body stays at road height and
    // the roll-in along z runs undisturbed. A car without a mesh reference simply gets no drop.
    KRT::VehicleStandardInput* driver = car->vehicleStandardInput.get();
    engine::Transform* mesh = driver ? driver->meshTranform.get() : nullptr;
    if (!mesh) return;
    if (flySound)
        if (SoundFX* fx = SoundFX::Instance()) fx->FlySnd(Vector3(0.0f), 20);
    Vector3 rest = mesh->localPosition();
    mesh->SetLocalPosition(rest + Vector3(0.0f, kDropHeight, 0.0f));
    engine::Ref<engine::Transform> meshRef(mesh);
    engine::DOLocalMoveY(mesh, rest.y, kDropTime)
        .SetEase(engine::Ease::InOutFlash)
        .SetUpdate(engine::TweenUpdate::Fixed)
        .OnComplete([meshRef, rest] {
            // Puts the mesh back exactly at its rest position when the tween ends. The mesh is
            // reached through a Ref because the car may be destroyed during the fall.
            if (engine::Transform* m = meshRef.get()) m->SetLocalPosition(rest);
        });
}

void GameRaceController::RollIn(VehiclePropManager* car, bool withDrop, bool flySound) {
    if (withDrop) DropFromSky(car, flySound);
    engine::Transform* t = car->transform();
    // Stops any tween still running on this car, so that two of them cannot pull its z in
    // different directions.
    engine::DOKill(t);
    engine::Ref<engine::Rigidbody> body(car->m_rigidbody.get());
    // Chosen to match the roll-in's pace: from 50 m back, the car covers 49.3 m in 4 s, about 12.3
    // m/s, and is released at 12.5 m/s. A change to kRollInTime needs this factor checked too, or
    // the speed will jump at the line.
    float releaseSpeed = distanceFromStartPoint * 0.25f;
    engine::DOMoveZ(t, kRollInEndZ, kRollInTime)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenUpdate::Fixed)
        .OnComplete([body, releaseSpeed] {
            engine::Rigidbody* b = body.get();
            if (!b) return;
            // Kinematic mode must end before the velocity is set, since a kinematic body is not
            // driven by its velocity.
            b->SetKinematic(false);
            b->SetVelocity(b->transform()->forward() * releaseSpeed);
        });
}

// Plain entry point for callers that cannot await. It tests the flag before launching anything,
// and GameStartConfig tests it again for callers that await it directly.
void GameRaceController::RequestGameStartConfig() {
    if (startConfigBegun_) {
        Log::Warning(std::string(kTag) + "race start already run; request ignored");
        return;
    }
    StartSequence(GameStartConfig());
}

// The countdown shows this race's clock, distance, speed and points from its first frame,
// not what the last race left on the HUD (or zeros on a session's first race).
void GameRaceController::ShowStartValues() {
    UIIngameController* hud = uiIngameController.get();
    if (!hud) return;
    hud->SetTimerText(IsTimedMode() ? maxTime : 0.0f);
    hud->SetDistanceText(Helpers::FormatDistance(0.0f));
    hud->SetProgressBar(0.0f);
    hud->UpdateAiProgress(0.0f);
    UpdateRpmUI();
    if (UICombo* combo = hud->uiCombo.get())
        if (engine::Text* points = combo->pointText.get()) points->SetText("0");
}

Sequence GameRaceController::GameStartConfig() {
    if (startConfigBegun_ || _isRacing) {
        Log::Warning(std::string(kTag) + "race start already run; request ignored");
        co_return;
    }
    // Set before the first wait, so a second request during the car info or the countdown is
    // refused.
    startConfigBegun_ = true;
    UIIngameController* hud = uiIngameController.get();
    if (!player) co_return;

    if (currentMode == ModeOption::Mission && hud) co_await hud->ShowSupperCarInfor(isUseSupperCar, currentCarModel);
    // Read after the wait: the car may have gone (or been replaced) meanwhile, which a
    // pointer taken before it could not tell.
    VehiclePropManager* car = player.get();
    if (!car) co_return;
    bool isSS = currentCarModel && currentCarModel->carClass == CarClass::SS;
    // An SS car drops in by moving its mesh alone, so the camera has to follow the mesh to show
    // the fall. The target is changed before RollIn lifts it.
    if (isSS)
        if (KRT::VehicleStandardInput* driver = car->vehicleStandardInput.get())
            if (CameraController* cam = cameraController.get()) cam->SetNewTarget(driver->meshTranform.get());
    RollIn(car, isSS, false);
    AudioListenerTarget::LookTarget(raceCamTransform.get());

    hud = uiIngameController.get();
    ShowStartValues();
    // Without a HUD the wait equals the roll-in time, so the car still reaches the line before the
    // race goes live.
    if (hud) co_await hud->CountDownAnim();
    else co_await engine::Wait(kRollInTime);
    // The roll-in tween advances on physics steps, so one more step is awaited before the race
    // state is set.
    co_await engine::NextFixedStep();

    if (CameraController* cam = cameraController.get()) cam->ResetCameProp();
    DataManager* dm = _dataManager.get();
    hud = uiIngameController.get();
    if (hud && currentMode == ModeOption::Mission && dm && dm->_gameData.currentLevel == 3 &&
        dm->_gameData.nitroCollected >= 1)
        hud->ForcusNitroBtn();
    UpdateRpmUI();
    // Clock and distance are zeroed only after the countdown, so the time spent on the roll-in
    // does not count.
    SetRaceTime(0);
    SetDistance(0);
    if (hud) {
        if (currentMode == ModeOption::Challenge && dm) {
            // Only a challenge has a target and a type to show; the other modes pass 0 and Points.
            ChallengeLevelData level = dm->currentChallengeLevel();
            hud->OnStartRace(level.point, level.challangeType);
        } else {
            hud->OnStartRace(0, ChallangeType::Points);
        }
    }
    // Comes last on purpose: a live race runs its clock and kills on contact, so everything above
    // must be in place first.
    _isRacing = true;
    isPause = false;
    Log::Info(std::string(kTag) + "race live: " + ToString(currentMode));
}

void GameRaceController::OnDisable() {
    // Ends the roll-ins with the controller, so that no tween keeps moving a car after the race is
    // disabled.
    if (VehiclePropManager* car = player.get()) engine::DOKill(car->transform());
    if (VehiclePropManager* car = aiPlayer.get()) engine::DOKill(car->transform());
}
