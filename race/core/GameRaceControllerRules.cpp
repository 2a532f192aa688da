// The running race: clock, distance and bend, speed display, nitro, pickups, scoring,
// crashes, revives, time-outs, pause, completion and the hand-offs to the result flow.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Device.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIToast.h"
#include "race/camera/CameraController.h"
#include "race/core/GameRaceController.h"
#include "race/core/RaceRules.h"
#include "race/core/UICombo.h"
#include "race/core/UIIngameController.h"
#include "race/world/AIGameLevel.h"
#include "race/world/AISpawn.h"
#include "race/world/RoadSpawn.h"
#include "screens/PlayerHelper.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/car/VehicleCustomEffect.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/InputManager.h"
#include "vehicle/physics/RigidbodyPause.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

using engine::Log;
using engine::Sequence;
using engine::Vector3;

namespace {

constexpr const char* kTag = "[GameRaceController] ";
// The bend test in SetDistance divides the distance by this, so the steps are 400 m, 800 m, 1200 m
// and so on.
constexpr float kBendStep = 400.0f;      // m between two re-bends of the road
constexpr float kFlameOffBefore = 0.6f;  // s before a boost's end the flame goes out
constexpr float kFinishEffectAhead = 8.8f;  // m

SoundFX* Fx() { return SoundFX::Instance(); }
const Vector3 kNoPos(0.0f);

} // namespace

// ---- per step and per frame ------------------------------------------------------------------

void GameRaceController::FixedUpdate() {
    // The bots are stepped even when the race is stopped; they get the flag and can act on it, so
    // this call must stay above the early return.
    if (AISpawn* spawn = aISpawn.get()) spawn->BotUpdate(_isRacing, true);
    if (!_isRacing) return;
    if (RoadSpawn* road = roadSpawn.get()) road->MapManager(PlayerZ());
    // The boost is stepped only in a live race, so a pause or a crash freezes its clock and it
    // goes on from the same point afterwards.
    BoostFunction();
}

void GameRaceController::LateUpdate() {
    UIIngameController* hud = uiIngameController.get();
    // Clock, distance and displays move on together here, and only while the race is live and a
    // HUD exists.
    if (!_isRacing || !hud) return;
    // The clock goes first and may end the race through OnOverTime. A time-out result therefore
    // carries the distance stored in the frame before.
    SetRaceTime(_timer + engine::Time::deltaTime());
    SetDistance(PlayerZ());
    UpdateAiProgress();
    UpdateRpmUI();
    if (UICombo* combo = hud->uiCombo.get()) combo->OnUpdateUI();
    // Tested again because SetRaceTime above may have stopped the race within this same frame.
    if (_isRacing)
        if (AISpawn* spawn = aISpawn.get()) spawn->BotManager();
}

// ---- properties with rules -----------------------------------------------------------------

void GameRaceController::SetRaceTime(float value) {
    _timer = value;
    UIIngameController* hud = uiIngameController.get();
    if (IsTimedMode()) {
        // The clock counts up towards maxTime while the HUD shows what is left: with maxTime 60
        // and a clock of 45.5 it shows 14.5. At the limit the method returns before the text is
        // written, so no negative time appears.
        if (_timer >= maxTime) {
            _isRacing = false;
            OnOverTime();
            return;
        }
        if (hud) hud->SetTimerText(maxTime - _timer);
    } else if (hud) {
        hud->SetTimerText(_timer);
    }
}

void GameRaceController::SetDistance(float value) {
    _distance = value;
    // With pathCurvedCount at 2 the next bend comes just past 800 m, since exactly 2.0 is not
    // above 2. The count moves by one per call, so a jump across several steps is caught up over
    // the following calls.
    if (_randomCurvedValue && value / kBendStep > static_cast<float>(pathCurvedCount)) {
        ++pathCurvedCount;
        if (GameManager* gm = gameManager.get()) gm->SetRandomCurvedValue(true, 0);
    }
    // The place along the level as a fraction; it feeds both the progress bar and the rival's
    // speed below.
    _proccessLevel = RaceRules::SafeRatio(value, levelLength());
    UIIngameController* hud = uiIngameController.get();
    if (!hud) return;
    // Distances are kept in metres and shown in kilometres, so 1500 is passed on as 1.5.
    hud->SetDistanceText(Helpers::FormatDistance(value / 1000.0f));
    bool withRival = currentMode == ModeOption::Event || currentMode == ModeOption::Dual;
    if (currentMode == ModeOption::Mission || withRival) hud->SetProgressBar(_proccessLevel);
    // The rival's speed follows the player's progress, not its own, together with curvedIndex. A
    // change to _proccessLevel therefore alters how the rival drives as well as the bar.
    if (withRival)
        if (VehiclePropManager* rival = aiPlayer.get())
            if (KRT::VehicleStandardInput* driver = rival->vehicleStandardInput.get())
                driver->FakeSpeed(AIGameLevel::GetScaleValueRealTime(_proccessLevel, static_cast<float>(curvedIndex)));
}

void GameRaceController::SetPoints(int value) {
    _points = value;
    // challangeTarget is the running count and challengePointTarget the goal. The scoring methods
    // raise the count before they call this setter, so a count of 9 with a hit of 1 and a goal of
    // 10 completes at once. Complete then clears _isRacing, which stops later points from
    // completing the challenge again.
    if (_isRacing && currentMode == ModeOption::Challenge && challangeTarget >= challengePointTarget)
        OnComplete_Challenge();
}

void GameRaceController::SetGoldCollected(int value) {
    _goldCollected = value;
    UIIngameController* hud = uiIngameController.get();
    // In Mission and Challenge the gold is still counted and still goes into the result; only the
    // HUD update is left out. Diamonds follow the same rule.
    if (hud && currentMode != ModeOption::Mission && currentMode != ModeOption::Challenge) hud->UpdateGoldValue(value);
}

void GameRaceController::SetDiamondCollected(int value) {
    _diamondCollected = value;
    UIIngameController* hud = uiIngameController.get();
    if (hud && currentMode != ModeOption::Mission && currentMode != ModeOption::Challenge)
        hud->UpdateDiamondValue(value);
}

// ---- displays -----------------------------------------------------------------------------------

void GameRaceController::UpdateRpmUI() {
    UIIngameController* hud = uiIngameController.get();
    KRT::VehicleController* vc = PlayerVehicle();
    if (!hud || !vc) return;
    hud->SetSpeedText(std::to_string(engine::Mathf::RoundToInt(vc->speed() * speedDataScale)));
    // The gauge is a rev counter: the engine's place within its gear.
    if (VehiclePropManager* car = player.get())
        if (KRT::VehicleAudio* audio = car->vehicleAudio.get()) hud->SetSpeedBar(audio->simulatedGearRatio());
}

void GameRaceController::UpdateAiProgress() {
    if (currentMode != ModeOption::Event && currentMode != ModeOption::Dual) return;
    UIIngameController* hud = uiIngameController.get();
    VehiclePropManager* rival = aiPlayer.get();
    // The rival is measured against the same levelLength as the player, so both markers share one
    // scale.
    if (hud && rival) hud->UpdateAiProgress(RaceRules::SafeRatio(rival->transform()->position().z, levelLength()));
}

// ---- nitro ----------------------------------------------------------------------------------------

void GameRaceController::BoostFunction() {
    // A small state machine run once per physics step. While idle it looks for a reason to start;
    // once started it falls through to the running part in the same step, so the first step
    // already counts towards the boost.
    VehiclePropManager* car = player.get();
    VehicleNitro* nitro = car ? car->vehicleNitro.get() : nullptr;
    CameraController* cam = cameraController.get();
    if (!isBoosting) {
        const DataManager* dm = _dataManager.get();
        int charges = dm ? dm->_gameData.nitroCollected : 0;
        bool asked = KRT::InputManager::MobileInput.boostButton || autoNitro;
        // Special mode needs neither a charge nor a request, so a new boost starts on the step
        // after the last one ended. The other modes need both: holding the button with no charges
        // does nothing, and a charge waits until the button or autoNitro asks for it.
        if (!(currentMode == ModeOption::Special || (charges >= 1 && asked))) return;
        isBoosting = true;
        if (nitro) {
            nitro->SetBoostSuccess(true);
            nitro->useEffect = true;
        }
        // Each boost starts from zero, since the counter still holds the full length of the one
        // before.
        timeBoostCount = 0;
        if (cam) {
            cam->isUseNitroEffect = true;
            cam->StartNitroEffect();
        }
    }
    // The boost counts physics-step time, so it lasts the same whatever the frame rate.
    timeBoostCount += engine::Time::deltaTime();
    // The bar shows what is left as a share of the whole: 1.2 s into a 3 s boost gives 1.8 / 3, or
    // 0.6.
    if (UIIngameController* hud = uiIngameController.get())
        hud->UpdateNitroProcess(RaceRules::SafeRatio(nitroLoopTime - timeBoostCount, nitroLoopTime));
    // With a 3 s boost the flame goes out after 2.4 s, while the boost itself runs on to 3 s. A
    // boost of 0.6 s or less would lose its flame on the first step.
    if (timeBoostCount > nitroLoopTime - kFlameOffBefore && nitro) nitro->useEffect = false;
    if (timeBoostCount >= nitroLoopTime) EndBoost();
}

void GameRaceController::EndBoost() {
    // This also drops a request raised by a pickup during the boost, so the next one waits for the
    // button or for a new pickup.
    autoNitro = false;
    isBoosting = false;
    VehiclePropManager* car = player.get();
    if (VehicleNitro* nitro = car ? car->vehicleNitro.get() : nullptr) {
        nitro->SetBoostSuccess(false);
        nitro->useEffect = false;
    }
    if (CameraController* cam = cameraController.get()) {
        cam->isUseNitroEffect = false;
        cam->StopNitroEffect();
    }
    // The charge is used up at the end of the boost.
    if (UIIngameController* hud = uiIngameController.get()) hud->UpdateNitro(-1);
}

// ---- pickups and scoring -------------------------------------------------------------------------

void GameRaceController::OnTriggerItem(ItemType itemType, Vector3 _pos) {
    // Items touched after a crash, a finish or during a pause give nothing, so the counts in a
    // result cannot grow once it is handed off.
    if (!_isRacing) return;
    VehiclePropManager* car = player.get();
    if (VehicleCustomEffect* fx = car ? car->vehicleCustomEffect.get() : nullptr) fx->OnTriggerItem(itemType, _pos);
    switch (itemType) {
    case ItemType::GOLD:
        if (SoundFX* s = Fx()) s->collectGoldSnd(kNoPos, 20);
        // Goes through the setter rather than the field so that the HUD follows the count.
        SetGoldCollected(_goldCollected + 1);
        break;
    case ItemType::DIAMOND:
        if (SoundFX* s = Fx()) s->collectDiamondSnd(kNoPos, 20);
        SetDiamondCollected(_diamondCollected + 1);
        break;
    case ItemType::NITRO:
        if (SoundFX* s = Fx()) s->collectNitroSnd(kNoPos, 20);
        if (UIIngameController* hud = uiIngameController.get()) hud->UpdateNitro(1);
        // A pickup asks for the boost by itself: the next physics step starts it without the
        // button, provided a charge is there and none is running.
        autoNitro = true;
        break;
    }
}

void GameRaceController::NearMissTrigger(int _value, bool isleft) {
    // RaceRules decides from the challenge type whether the event scores. An uncounted near miss
    // leaves combo, count and points untouched.
    RaceRules::ScoreHit hit = RaceRules::NearMissScore(challangeType, _value);
    if (!hit.counted) return;
    UIIngameController* hud = uiIngameController.get();
    if (UICombo* combo = hud ? hud->uiCombo.get() : nullptr) combo->HitCombo(true, hit.amount, isleft);
    // The count must rise before SetPoints, which compares it with the goal; the other way round
    // the challenge would finish one hit late.
    challangeTarget += hit.amount;
    SetPoints(_points + hit.points);
}

void GameRaceController::DestroyTrigger(Vector3 _pos, int _value, bool isleft) {
    RaceRules::ScoreHit hit = RaceRules::DestroyScore(challangeType, _value);
    if (hit.counted) {
        UIIngameController* hud = uiIngameController.get();
        if (UICombo* combo = hud ? hud->uiCombo.get() : nullptr) combo->HitCombo(false, hit.amount, isleft);
        challangeTarget += hit.amount;
        SetPoints(_points + hit.points);
    }
    // The debris is shown for each destroyed car, whether or not it scored.
    VehiclePropManager* car = player.get();
    if (VehicleCustomEffect* fx = car ? car->vehicleCustomEffect.get() : nullptr) fx->PlayBrokenParticles(_pos);
}

void GameRaceController::CamDestroyAnim(Vector3 _bot) {
    CameraController* cam = cameraController.get();
    // One destroy shot at a time: hits that come while the camera is busy are dropped, not queued.
    if (!_isRacing || isDestroyAnim || !cam) return;
    isDestroyAnim = true;
    // The camera may call back after this object is gone, so the callback holds a Ref and checks
    // it instead of capturing the raw pointer.
    engine::Ref<GameRaceController> self(this);
    cam->OnDestroyBot(_bot, [self] {
        if (GameRaceController* race = self.get()) race->isDestroyAnim = false;
    });
}

void GameRaceController::CameraSwitcher() {
    CameraController* cam = cameraController.get();
    if (!cam) return;
    // Steps through camera states 0 to 3 and wraps, so state 3 is followed by 0. The 4 must match
    // the number of states in the cycle.
    cam->SetCameraState(static_cast<CameraState>((static_cast<int>(cam->_currentState) + 1) % 4), true);
}

// ---- crash and revive ------------------------------------------------------------------------------

void GameRaceController::OnDead(int _botIndex) {
    // Kept for later, because the outcome is reported from OnCrash, some time after the contact
    // itself.
    currentBotCrashIndex = _botIndex;
    UIIngameController* hud = uiIngameController.get();
    if (hud) {
        // The displays are zeroed by hand since LateUpdate stops writing them once _isRacing is
        // false.
        hud->SetSpeedText("0");
        hud->SetSpeedBar(0);
        hud->OnDead();
        hud->ClearCached();
    }
    if (SoundFX* s = Fx()) s->crashSnd(kNoPos, 20);
    _isRacing = false;
    // Marks one crash as waiting for its outcome. OnCrash takes the mark away, so each crash is
    // settled once at most.
    crashPending_ = true;
    if (VehiclePropManager* car = player.get()) car->OnDead();
    PauseRigidbody(true, true);
    if (CameraController* cam = cameraController.get()) cam->OnDead();
    // The HUD's death effect settles the crash when it has faded in; without a HUD the
    // race settles it itself, so a crash never leaves the race frozen.
    if (!hud)
        StartSequence(engine::Seq([this]() -> Sequence {
            // If something else settles the crash during this wait, the call below finds no mark
            // and is ignored.
            co_await engine::Wait(2.0f);
            OnCrash();
        }));
}

void GameRaceController::OnCrash() {
    if (!crashPending_) {
        Log::Warning(std::string(kTag) + "crash outcome asked for with no crash waiting; ignored");
        return;
    }
    // Cleared before the handler runs, so a call back into OnCrash from the result flow cannot
    // report the same crash twice.
    crashPending_ = false;
    switch (currentMode) {
    case ModeOption::Mission: OnCrash_Mission(); break;
    case ModeOption::Challenge: OnCrash_Challenge(); break;
    case ModeOption::Endless: OnCrash_Endless(); break;
    case ModeOption::Special: OnCrash_Special(); break;
    case ModeOption::Event: OnCrash_Event(); break;
    case ModeOption::Dual: OnCrash_Dual(); break;
    default: break;
    }
}

void GameRaceController::FreeReviveCountStep() {
    reviveFreeCount = RaceRules::FreeReviveCountStep(reviveFreeCount, reviveFreeDefault);
}

namespace {
// Fills only the fields that belong to a loss; HandOff adds mode, distance, time, points and
// pickups. botIndex carries whichever number the mode reports, which is the whole seconds in
// Endless.
RaceOutcome Loss(const char* handler, LoseType type, int botIndex, bool free) {
    RaceOutcome o;
    o.kind = RaceOutcome::Kind::Lost;
    o.handler = handler;
    o.loseType = type;
    o.botIndex = botIndex;
    o.reviveFree = free;
    return o;
}
} // namespace

void GameRaceController::OnCrash_Mission() {
    // Read before FreeReviveCountStep changes the count, so the report, the outcome and the revive
    // below all agree on whether this crash was free.
    bool free = reviveFreeCount > 0;
    if (GameManager* gm = gameManager.get()) gm->OnLoseMision(LoseType::Crash, currentCarModel, currentBotCrashIndex, free);
    HandOff(Loss("OnLoseMision", LoseType::Crash, currentBotCrashIndex, free));
    FreeReviveCountStep();
    KRT::VehicleController* vc = PlayerVehicle();
    // The race revives the car by itself only if the crash was free, the race is still stopped and
    // the car is immortal. The second test matters because the calls above may already have set
    // the race going again. No time is added.
    if (free && !_isRacing && vc && vc->isImmortal) OnRive(false, true);
}

void GameRaceController::OnCrash_Challenge() {
    // Same order as in Mission: take the free flag first, report, step the count, then perhaps
    // revive.
    bool free = reviveFreeCount > 0;
    if (GameManager* gm = gameManager.get())
        gm->OnLoseChallenge(LoseType::Crash, currentCarModel, currentBotCrashIndex, free);
    HandOff(Loss("OnLoseChallenge", LoseType::Crash, currentBotCrashIndex, free));
    FreeReviveCountStep();
    KRT::VehicleController* vc = PlayerVehicle();
    if (free && !_isRacing && vc && vc->isImmortal) OnRive(false, true);
}

void GameRaceController::OnCrash_Endless() {
    // The crash report of an Endless race carries the clock's whole seconds.
    int seconds = static_cast<int>(_timer);
    // A clock of 43.9 is reported as 43. Endless offers no free revive, so the revive count is
    // neither read nor stepped.
    if (GameManager* gm = gameManager.get()) gm->OnLoseEndless(LoseType::Crash, currentCarModel, seconds, false);
    HandOff(Loss("OnLoseEndless", LoseType::Crash, seconds, false));
}

void GameRaceController::OnCrash_Special() {
    // A crash is the normal end of a Special run, so it is reported as a completion with all that
    // was collected, and the outcome is not marked as lost.
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteSpecialLevel(_distance / 1000.0f, static_cast<float>(_points), _goldCollected, _diamondCollected,
                                   currentCarModel);
    RaceOutcome o;
    o.handler = "OnCompleteSpecialLevel";
    HandOff(o);
}

void GameRaceController::OnCrash_Event() {
    // Against a rival the revive is reported as free whatever the count says. The count is still
    // stepped, but it does not decide the revive below, which also passes false for the force.
    if (GameManager* gm = gameManager.get()) gm->OnLoseEvent(LoseType::Crash, currentCarModel, currentBotCrashIndex, true);
    HandOff(Loss("OnLoseEvent", LoseType::Crash, currentBotCrashIndex, true));
    FreeReviveCountStep();
    KRT::VehicleController* vc = PlayerVehicle();
    if (!_isRacing && vc && vc->isImmortal) OnRive(false, false);
}

void GameRaceController::OnCrash_Dual() {
    if (GameManager* gm = gameManager.get()) gm->OnLoseDual(LoseType::Crash, currentCarModel, currentBotCrashIndex, true);
    HandOff(Loss("OnLoseDual", LoseType::Crash, currentBotCrashIndex, true));
    FreeReviveCountStep();
    KRT::VehicleController* vc = PlayerVehicle();
    if (!_isRacing && vc && vc->isImmortal) OnRive(false, false);
}

void GameRaceController::OnRive(bool _addTime, bool addforce) {
    // The flag is shared with OnAddTime, so the two ways back into the race cannot overlap. The
    // test comes before maxTime is raised, so a refused call adds no time.
    if (reviving_) {
        Log::Warning(std::string(kTag) + "revive asked for while one runs; ignored");
        return;
    }
    if (_addTime) maxTime += static_cast<float>(timeReviveAdd());
    if (UIIngameController* hud = uiIngameController.get()) {
        hud->SetTimeChecker(true);
        hud->ClearCached();
    }
    // Set before the sequence starts, because the sequence clears it as its last step.
    reviving_ = true;
    StartSequence(ReviveSequence(addforce));
}

Sequence GameRaceController::ReviveSequence(bool addforce) {
    co_await engine::Wait(0.2f);
    // Clock, boost and scoring come alive here, before the flicker, so the flicker time counts as
    // race time.
    _isRacing = true;
    PauseRigidbody(false, addforce);
    // Still immortal while the car flickers: contacts in between do not count.
    VehiclePropManager* car = player.get();
    if (VehicleVisualStats* visual = car ? car->vehicleVisualStats.get() : nullptr) co_await visual->FlickerEffect(true);
    // The player is looked up again because the car may have gone while the sequence was waiting.
    if (VehiclePropManager* c = player.get()) c->OnRevive();
    reviving_ = false;
}

void GameRaceController::OnAddTime(float _addValue) {
    if (reviving_) {
        Log::Warning(std::string(kTag) + "more time asked for while a revive runs; ignored");
        return;
    }
    // The clock is not reset; only the limit moves. After a time-out at 60.02, adding 15 to a
    // limit of 60 leaves 14.98 s. The new limit must lie above the clock, or the next LateUpdate
    // ends the race again.
    maxTime += _addValue;
    if (UIIngameController* hud = uiIngameController.get()) hud->SetTimeChecker(true);
    // Must come before the start: without a visual part the sequence has nothing to wait for and
    // may clear the flag at once.
    reviving_ = true;
    StartSequence(MoreTimeSequence());
}

Sequence GameRaceController::MoreTimeSequence() {
    _isRacing = true;
    PauseRigidbody(false, true);
    // No crash came before this, so the protection is switched on here and taken off after the
    // flicker, where ReviveSequence leaves that to OnRevive.
    if (KRT::VehicleController* vc = PlayerVehicle()) vc->isImmortal = true;
    VehiclePropManager* car = player.get();
    if (VehicleVisualStats* visual = car ? car->vehicleVisualStats.get() : nullptr) co_await visual->FlickerEffect(true);
    if (KRT::VehicleController* vc = PlayerVehicle()) vc->isImmortal = false;
    reviving_ = false;
}

// ---- time-out and pause ----------------------------------------------------------------------------

void GameRaceController::OnOverTime() {
    if (UIIngameController* hud = uiIngameController.get()) hud->ClearCached();
    _isRacing = false;
    // Only these three modes have a time-out result; in the others the race is just stopped.
    switch (currentMode) {
    case ModeOption::Mission: OnOverTime_Mission(); break;
    case ModeOption::Special: OnOverTime_Special(); break;
    case ModeOption::Challenge: OnOverTime_Challenge(); break;
    default: break;
    }
}

void GameRaceController::OnOverTime_Mission() {
    PauseRigidbody(true, true);
    if (SoundFX* s = Fx()) s->Lose(kNoPos, 20);
    engine::Device::Vibrate(200);
    // No bot caused this loss and no free revive goes with it, hence the 0 and the false.
    if (GameManager* gm = gameManager.get()) gm->OnLoseMision(LoseType::Timeup, currentCarModel, 0, false);
    HandOff(Loss("OnLoseMision", LoseType::Timeup, 0, false));
}

void GameRaceController::OnOverTime_Special() {
    if (UIIngameController* hud = uiIngameController.get()) hud->ShowCompleteInfor(true);
    // Running out of time is a success in Special, so it takes the full finish with sound and
    // effect before the result is reported.
    Complete();
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteSpecialLevel(_distance / 1000.0f, static_cast<float>(_points), _goldCollected, _diamondCollected,
                                   currentCarModel);
    RaceOutcome o;
    o.handler = "OnCompleteSpecialLevel";
    HandOff(o);
}

void GameRaceController::OnOverTime_Challenge() {
    PauseRigidbody(true, true);
    if (SoundFX* s = Fx()) s->Lose(kNoPos, 20);
    engine::Device::Vibrate(200);
    if (GameManager* gm = gameManager.get()) gm->OnLoseChallenge(LoseType::Timeup, currentCarModel, 0, false);
    HandOff(Loss("OnLoseChallenge", LoseType::Timeup, 0, false));
}

void GameRaceController::PauseGame(bool _isPause) {
    if (_isPause)
        if (UIIngameController* hud = uiIngameController.get()) hud->ClearCached();
    // Stopping _isRacing is what halts the clock, the boost and the pickups; the calls below only
    // freeze the cars.
    _isRacing = !_isPause;
    isPause = _isPause;
    PauseRigidbody(_isPause, true);
    if (currentMode != ModeOption::Event && currentMode != ModeOption::Dual) return;
    VehiclePropManager* rival = aiPlayer.get();
    if (!rival) return;
    KRT::VehicleStandardInput* driver = rival->vehicleStandardInput.get();
    if (driver && driver->isDead) return;  // its crash respawn owns the car
    if (KRT::RigidbodyPause* pause = rival->rigidbodyPause.get()) pause->PauseAction(_isPause, true);
    if (KRT::VehicleController* vc = rival->vehicleController.get()) vc->SetPaused(_isPause);
}

void GameRaceController::PauseRigidbody(bool _isActive, bool _addForce) {
    VehiclePropManager* car = player.get();
    if (!car) return;
    // Body and controller are paused as a pair; changing one without the other would leave the car
    // half stopped.
    if (KRT::RigidbodyPause* pause = car->rigidbodyPause.get()) pause->PauseAction(_isActive, _addForce);
    if (KRT::VehicleController* vc = car->vehicleController.get()) vc->SetPaused(_isActive);
}

// ---- completion -------------------------------------------------------------------------------------

void GameRaceController::Complete() {
    // A running boost must be ended here, since BoostFunction no longer runs once _isRacing is
    // false and the camera effect would stay on.
    if (isBoosting) EndBoost();
    if (UIIngameController* hud = uiIngameController.get()) hud->ClearCached();
    if (SoundFX* s = Fx()) s->Win(kNoPos, 20);
    _isRacing = false;
    VehiclePropManager* car = player.get();
    if (KRT::VehicleStandardInput* driver = car ? car->vehicleStandardInput.get() : nullptr) driver->GameComplete();
    // Placed ahead of the car along the road: a finish at z 2000 puts the effect at 2008.8, in the
    // middle of the road at x 0.
    if (!finishEffectPrefab.empty())
        if (engine::GameObject* fx = engine::Instantiate(finishEffectPrefab, transform()))
            fx->transform()->SetPosition(Vector3(0.0f, 0.0f, PlayerZ() + kFinishEffectAhead));
}

void GameRaceController::OnCompleteTrigger() {
    // Only a live race finishes, so a second crossing cannot hand the result in twice.
    if (!_isRacing) return;
    Complete();
    // Complete has already run for each of these, so the handlers only work out and report the
    // result.
    switch (currentMode) {
    case ModeOption::Mission: OnComplete_Mission(); break;
    case ModeOption::Event: OnComplete_Event(false); break;
    case ModeOption::Dual: OnComplete_Dual(false); break;
    default: break;
    }
}

void GameRaceController::OnComplete_Mission() {
    if (UIIngameController* hud = uiIngameController.get()) hud->ShowCompleteInfor(true);
    float left = RaceRules::TimeRemainAtCompletion(maxTime, _timer);
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteMission(_distance / 1000.0f, left, _timer, static_cast<float>(_points), currentCarModel);
    RaceOutcome o;
    o.handler = "OnCompleteMission";
    o.timeRemain = left;
    HandOff(o);
}

void GameRaceController::OnComplete_Challenge() {
    if (UIIngameController* hud = uiIngameController.get()) hud->ShowCompleteInfor(true);
    // This handler is reached from SetPoints, not from the finish line, so it has to call Complete
    // itself.
    Complete();
    float left = RaceRules::TimeRemainAtCompletion(maxTime, _timer);
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteChallenge(_distance / 1000.0f, left, _timer, static_cast<float>(_points), currentCarModel,
                                challangeType, challangeTarget);
    RaceOutcome o;
    o.handler = "OnCompleteChallenge";
    o.timeRemain = left;
    HandOff(o);
}

void GameRaceController::SetAIResult() {
    // Takes the win from the player and stamps the present clock as the rival's time.
    // FillEventResults reads both when the player finishes, so this must come before that.
    _canWin = false;
    _aiResult._timeRace = _timer;
}

void GameRaceController::FillEventResults(bool asLoss) {
    VehiclePropManager* rival = aiPlayer.get();
    float rivalZ = rival ? rival->transform()->position().z : 0.0f;
    if (!asLoss) {
        if (UIIngameController* hud = uiIngameController.get()) hud->ShowCompleteInfor(_canWin);
        _playerResult._index = _canWin ? 1 : 2;
        _aiResult._index = _canWin ? 2 : 1;
        // A winning player means the rival has no time of its own yet, so one is estimated from
        // its position and top speed. If the player came second, the time stamped by SetAIResult
        // is kept.
        if (_canWin) {
            KRT::VehicleStandardInput* driver = rival ? rival->vehicleStandardInput.get() : nullptr;
            float rivalTop = driver ? driver->maxSpeedBase : 0.0f;
            _aiResult._timeRace = RaceRules::EstimatedRivalTime(_timer, levelLength(), rivalZ, rivalTop);
        }
    } else {
        _canWin = false;
        // A loss ranks the two by position, with a tie going to the player. At 1200 m against 1100
        // m the player is listed first, yet _canWin stays false; both get the same time.
        _playerResult._index = PlayerZ() >= rivalZ ? 1 : 2;
        _aiResult._index = _playerResult._index == 1 ? 2 : 1;
        _aiResult._timeRace = _timer;
    }
    _playerResult._timeRace = _timer;
    if (const DataManager* dm = _dataManager.get()) _playerResult._name = dm->_gameData.eventPlayerName;
    _playerResult._flag = PlayerHelper::playerFlag;
    if (const GameManager* gm = gameManager.get()) {
        _aiResult._name = gm->aiFakeInfor.aiPlayerName;
        _aiResult._flag = gm->aiFakeInfor.aiPlayerFlag;
    }
}

void GameRaceController::OnComplete_Event(bool _isLose) {
    // Must run first: it settles _canWin and both result records, which are then passed on.
    FillEventResults(_isLose);
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteEvent(_canWin, _playerResult, _aiResult, currentCarModel, !_isLose);
    RaceOutcome o;
    o.handler = "OnCompleteEvent";
    o.canWin = _canWin;
    HandOff(o);
}

void GameRaceController::OnComplete_Dual(bool _isCrash) {
    FillEventResults(_isCrash);
    // Dual passes the crash flag as it is, where Event passes its loss flag inverted.
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteDual(_canWin, currentCarModel, _isCrash, _distance / 1000.0f, static_cast<float>(_points), _timer);
    RaceOutcome o;
    o.handler = "OnCompleteDual";
    o.canWin = _canWin;
    o.isCrash = _isCrash;
    HandOff(o);
}

void GameRaceController::CompleteEndless() {
    // Unlike Complete, this leaves _isRacing, a running boost and the car as they are.
    if (UIIngameController* hud = uiIngameController.get()) hud->ClearCached();
    if (SoundFX* s = Fx()) s->Win(kNoPos, 20);
    if (GameManager* gm = gameManager.get())
        gm->OnCompleteEndless(_distance / 1000.0f, static_cast<float>(_points), _goldCollected, _diamondCollected,
                              currentCarModel, _timer);
    RaceOutcome o;
    o.handler = "OnCompleteEndless";
    HandOff(o);
}

void GameRaceController::HandOff(RaceOutcome outcome) {
    // The outcome comes in by value with its special fields set; the common ones are stamped here
    // so that all results are built alike.
    outcome.mode = currentMode;
    outcome.distanceKm = _distance / 1000.0f;
    outcome.timePlay = _timer;
    outcome.points = static_cast<float>(_points);
    outcome.gold = _goldCollected;
    outcome.diamonds = _diamondCollected;
    outcome.challangeType = challangeType;
    outcome.challengeTarget = challangeTarget;
    // A missing manager only brings a warning: the listeners below still receive the outcome.
    if (!gameManager && outcome.kind != RaceOutcome::Kind::BackToGarage)
        Log::Warning(std::string(kTag) + "no GameManager to hand the result to");
    Log::Info(std::string(kTag) + outcome.Describe());
    onResultHandedOff.Invoke(outcome);
}

// ---- offers before the start -----------------------------------------------------------------------

void GameRaceController::OnExtraNitro() {
    if (UIIngameController* hud = uiIngameController.get()) hud->UpdateNitro(2);
    RequestGameStartConfig();
}

void GameRaceController::OnExtraTime() {
    // The limit is raised before the start is requested, so the race begins with the longer time.
    maxTime += 30;
    RequestGameStartConfig();
}

void GameRaceController::OnContinueGame() { RequestGameStartConfig(); }

void GameRaceController::EndlessNextPath(int _diff) {
    // The text names the kilometre before the given one: a value of 3 shows "2 KM!".
    std::string text = std::to_string(_diff - 1) + " KM!";
    if (UIToast* toast = UIToast::Instance()) toast->Toast(text, true, ToastType::Notice);
    else Log::Info(std::string(kTag) + text);
}

// ---- tutorial hooks ----------------------------------------------------------------------------------

void GameRaceController::CheckShowTutorial(engine::Transform* target, TutorialID _tutID) {
    const DataManager* dm = _dataManager.get();
    // A tutorial already done, or one still open, is not shown again. Without a data manager it
    // counts as not done.
    if ((dm && dm->GetTutorialStatus(_tutID)) || isTutorialTrigger) return;
    tutorialTarget = target;
    // For any other tutorial only the target is stored, and nothing is shown here.
    if (_tutID != TutorialID::DestroyBot) return;
    // Makes the next crash free in Mission and Challenge, whose handlers read this count.
    reviveFreeCount = 1;
    isTutorialTrigger = true;
    if (UIIngameController* hud = uiIngameController.get()) {
        float playerX = player ? player->transform()->position().x : 0.0f;
        bool isLeft = target && target->position().x < playerX;
        hud->ShowTutorialDestroyBot(isLeft, target);
    }
}

void GameRaceController::AutoDestroyCar() {
    isUseTutorial = true;
    VehiclePropManager* car = player.get();
    // The target is the one stored by CheckShowTutorial, so that call has to come first.
    if (KRT::VehicleStandardInput* driver = car ? car->vehicleStandardInput.get() : nullptr)
        driver->SetTarget(tutorialTarget.get());
}

void GameRaceController::OnFinishTutorial() {
    isUseTutorial = false;
    VehiclePropManager* car = player.get();
    if (KRT::VehicleStandardInput* driver = car ? car->vehicleStandardInput.get() : nullptr) driver->OnFinishTutorial();
    if (UIIngameController* hud = uiIngameController.get()) hud->OnFinishTutorial();
}

// Only raises the request; the next physics step starts the boost if a charge is there.
void GameRaceController::TutorialUseNitro() { autoNitro = true; }

void GameRaceController::ResetTutorial(TutorialID _newID) {
    // Lets CheckShowTutorial open a tutorial again.
    isTutorialTrigger = false;
    if (AISpawn* spawn = aISpawn.get()) spawn->ResetTutorial(_newID);
}
