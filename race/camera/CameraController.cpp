/*
 * Drives the race cameras by playing animator states and then reading which child camera of the
 * rig is live. StartGame binds the cameras to the player's car and must come first, since
 * SetCameraState does nothing without the animator. _currentState holds the chosen view, while the
 * death and bot-destruction shots are played without saving, so the chosen view can be restored
 * afterwards. Each switch ends in Settle, which refreshes currentCam and moves the nitro effect
 * along. The bot shot also slows game time, and killing its tween is what brings normal time back.
 */
#include "race/camera/CameraController.h"

#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "race/camera/CameraBlur.h"
#include "race/core/GameRaceController.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/VehicleController.h"

using engine::Vector3;

namespace {
engine::VirtualCamera* AsVirtualCamera(engine::VirtualCameraBase* c) { return dynamic_cast<engine::VirtualCamera*>(c); }

void Bind(engine::VirtualCamera* cam, engine::Transform* target) {
    if (!cam) return;
    cam->follow = target;
    cam->lookAt = target;
}

// Restores normal time; captures nothing of the rig, so it is safe after the rig died.
void RestoreTime(float step) {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(step > 0 ? step : 0.02f);
}
} // namespace

void CameraController::Awake() {
    if (engine::TrackedDolly* d = trackedDolly()) d->pathPosition = 0;
}

// The lookup is cached in a mutable way, so this const method may fill dollyCam_ and keeps trying
// until a camera is found.
engine::TrackedDolly* CameraController::trackedDolly() const {
    // Scene code may set introCam after the rig woke.
    if (!dollyCam_)
        if (engine::GameObject* intro = introCam.get()) dollyCam_ = intro->GetComponent<engine::VirtualCamera>();
    engine::VirtualCamera* cam = dollyCam_.get();
    return cam ? cam->trackedDolly() : nullptr;
}

engine::Sequence CameraController::StartGame(KRT::VehicleController* vehicleController, GameRaceController* _gameRaceController) {
    // Held as Refs across the step: a car or race gone meanwhile reads empty here.
    engine::Ref<KRT::VehicleController> vehicle(vehicleController);
    engine::Ref<GameRaceController> race(_gameRaceController);
    co_await engine::NextFixedStep();
    animator = GetComponent<engine::Animator>();
    gameRaceController = race;
    isUseNitroEffect = false;
    if (CameraBlur* blur = camBlurEffect.get()) blur->StartGame();
    if (!cameraBrain) cameraBrain = GetComponent<engine::StateDrivenCamera>();
    player = vehicle;
    KRT::VehicleController* car = vehicle.get();
    playerVisual = car ? car->GetComponent<VehicleVisualStats>() : nullptr;
    if (VehicleVisualStats* visual = playerVisual.get()) {
        Bind(inCarCam.get(), visual->inCarLookAtPoint.get());
        Bind(inCarCam2.get(), visual->outSideLookAtPoint.get());
        Bind(outSideCam.get(), visual->outSideLookAtPoint.get());
    }
    // Needs animator and playerVisual set above: without the first it returns early, without the
    // second the car is not told whether the camera is inside.
    SetCameraState(CameraState::Default, true);
    if (KRT::VehicleController* car = player.get()) {
        engine::StateDrivenCamera* rig = cameraBrain.get();
        // Settle refreshes this only after its wait, but the camera is needed now to be placed at
        // the car.
        currentCam = rig ? AsVirtualCamera(rig->LiveChild()) : nullptr;
        if (rig) {
            rig->follow = car->transform();
            rig->lookAt = car->transform();
        }
        if (engine::VirtualCamera* cam = currentCam.get())
            cam->ForceCameraPosition(car->transform()->position(), engine::Quat::Identity());
    }
    _fixedTimeCale = 0.02f;
    if (engine::Transform* fake = fakeBotAnim.get())
        if (KRT::VehicleController* car = player.get()) fake->SetParent(car->transform());
}

// Pass saveState as false for a passing shot, so that _currentState still names the view to return
// to. The two shot states leave the car's inside or outside setting untouched.
void CameraController::SetCameraState(CameraState _state, bool saveState) {
    engine::Animator* anim = animator.get();
    if (!anim) return;
    if (saveState) _currentState = _state;
    bool known = true;
    bool tell = false, inside = false;
    Vector3 speedLines(10, 180, 0);
    switch (_state) {
    case CameraState::Default: tell = true; inside = false; break;
    case CameraState::InCar: tell = true; inside = true; speedLines = Vector3(0, 180, 0); break;
    case CameraState::InCar2: tell = true; inside = true; break;
    case CameraState::OutSide: tell = true; inside = false; break;
    case CameraState::Dead:
    case CameraState::DestroyBot: break;
    default: known = false;
    }
    if (known) {
        anim->Play(ToString(_state));
        if (tell)
            if (VehicleVisualStats* visual = playerVisual.get()) visual->OnCameraInside(inside);
        if (engine::Transform* lines = speedParticle.get()) lines->SetLocalEulerAngles(speedLines);
    }
    StartSequence(Settle());
}

engine::Sequence CameraController::Settle() {
    // The animator state has only just been asked for, so the rig gets 0.2 s to make the new
    // camera live before it is read.
    co_await engine::Wait(0.2f);
    engine::StateDrivenCamera* rig = cameraBrain.get();
    currentCam = rig ? AsVirtualCamera(rig->LiveChild()) : nullptr;
    CameraBlur* blur = camBlurEffect.get();
    if (isUseNitroEffect && blur && currentCam) {
        // Stopping first gives the old camera its gains back and clears isUse, without which the
        // start below would return at once. Views other than Default stay without the effect.
        blur->StopNitroEffect();
        if (_currentState == CameraState::Default) blur->StartNitroEffect(currentCam.get());
    }
}

void CameraController::CameraSwitcher() {
    // Cycles through the values 0 to 3, so 3 gives (3 + 1) % 4 = 0 and the shot states are not
    // reached if they lie above that.
    SetCameraState(static_cast<CameraState>((static_cast<int>(_currentState) + 1) % 4), true);
}

void CameraController::StartNitroEffect() {
    CameraBlur* blur = camBlurEffect.get();
    if (!blur || !cameraBrain || _currentState != CameraState::Default) return;
    blur->StartNitroEffect(currentCam.get());
}

void CameraController::StopNitroEffect() {
    if (CameraBlur* blur = camBlurEffect.get()) blur->StopNitroEffect();
}

// Places the track at the car and the look point 50 units further along world z, both at height
// 1.5. A car at (10, 3, 20) gives (10, 1.5, 20) and (10, 1.5, 70). The dolly then runs its length
// in 2 s before the saved view returns.
void CameraController::OnDead() {
    KRT::VehicleController* car = player.get();
    Vector3 at = car ? car->transform()->position() : Vector3(0.0f);
    if (engine::Transform* track = deadTrack.get()) track->SetPosition(Vector3(at.x, 1.5f, at.z));
    if (engine::Transform* look = deadPointLookAt.get()) look->SetPosition(Vector3(at.x, 1.5f, at.z + 50.0f));
    const float end = GetDolyLength();
    SetCameraState(CameraState::Dead, false);
    engine::Ref<CameraController> self(this);
    engine::Tween::Value(0.0f, end, 2.0f, [self](float v) {
        if (self) self->SetDolyPos(v);
    })
        .SetTarget(this)
        .OnComplete([self] {
            if (self) self->SetCameraState(self->_currentState, false);
        });
}

void CameraController::SetDolyPos(float _value) {
    // Without a dolly on the intro camera, the live camera is adopted if it has one, and later
    // calls keep using it.
    if (!trackedDolly())
        if (engine::StateDrivenCamera* rig = cameraBrain.get())
            if (engine::VirtualCamera* live = AsVirtualCamera(rig->LiveChild()); live && live->trackedDolly()) dollyCam_ = live;
    if (engine::TrackedDolly* d = trackedDolly()) d->pathPosition = _value;
}

float CameraController::GetDolyLength() const {
    engine::TrackedDolly* d = trackedDolly();
    return d ? d->PathLength() : 0.0f;
}

// Scales the physics step with time, so the number of steps per real second stays the same: at x
// 0.1 a step of 0.02 becomes 0.002.
void CameraController::SetDestroyAnim(float x) {
    engine::Time::SetTimeScale(x);
    engine::Time::SetFixedDeltaTime(_fixedTimeCale * x);
}

void CameraController::OnDestroyBot(Vector3 _botPos, std::function<void()> onComplete) {
    if (engine::Transform* fake = fakeBotAnim.get()) fake->SetPosition(_botPos + Vector3(0, 1, 0));
    SetCameraState(CameraState::DestroyBot, false);
    // An earlier shot is killed before the new slowdown is set, because its OnKill puts time back
    // to normal and would undo it.
    slowMotion_.Kill();
    engine::Ref<CameraController> self(this);
    const float step = _fixedTimeCale;
    // Slowed from this step on: left to the tween's first update, the shot's first step would
    // still be a full-length one and cut a fifth off the slow motion.
    SetDestroyAnim(0.02f);
    slowMotion_ = engine::Tween::Value(0.02f, 0.1f, 0.1f, [self](float v) {
                      if (self) self->SetDestroyAnim(v);
                  })
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(engine::TweenUpdate::Fixed)
                      .SetTarget(this)
                      .OnComplete([self, done = std::move(onComplete)] {
                          // The callback runs before the race is checked, so if it ends the race
                          // the view is not switched back.
                          if (done) done();
                          if (CameraController* c = self.get()) {
                              GameRaceController* race = c->gameRaceController.get();
                              if (race && race->_isRacing) c->SetCameraState(c->_currentState, false);
                          }
                      })
                      // Also when killed or dropped with the rig: a scene swap mid-shot
                      // must not leave the game slowed for good.
                      .OnKill([step] { RestoreTime(step); });
}

// Killing the tween fires its OnKill, which restores time. OnDisable and OnDestroy both come here,
// and the second call finds nothing active.
void CameraController::EndSlowMotion() {
    if (slowMotion_.IsActive()) slowMotion_.Kill();
}

void CameraController::OnDisable() { EndSlowMotion(); }

void CameraController::OnDestroy() { EndSlowMotion(); }

// Only the rig is redirected; player is unchanged, which is how ResetCameProp can later return to
// the car.
void CameraController::SetNewTarget(engine::Transform* _mesh) {
    if (!_mesh) return;
    if (engine::StateDrivenCamera* rig = cameraBrain.get()) {
        rig->follow = _mesh;
        rig->lookAt = _mesh;
    }
}

void CameraController::ResetCameProp() {
    if (engine::StateDrivenCamera* rig = cameraBrain.get())
        if (KRT::VehicleController* car = player.get()) {
            rig->follow = car->transform();
            rig->lookAt = car->transform();
        }
    if (engine::VirtualCamera* cam = currentCam.get())
        if (engine::CameraComposer* composer = cam->composer()) {
            composer->softZoneWidth = softZoneWidth;
            composer->deadZoneWidth = softZoneWidth;
        }
}

void CameraController::OnRive() { SetCameraState(_currentState, false); }
