/*
 * Feeds a VehicleController from the player's axes, or drives it without them. StartGame must run
 * before the physics step does anything; each step then takes one of three ways: coasting after
 * the finish, following targetBot, or normal driving. In normal driving DriverInputModel decides
 * the inputs, the heading assist may turn the car, and SetTargeInput hands the result to the
 * controller. Separately, the frame update watches for a car that has turned too far from the
 * world's forward direction.
 */
#include "vehicle/physics/VehicleStandardInput.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameRaceController.h"

namespace KRT {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Vec = engine::Vec;
namespace Quat = engine::Quat;

namespace {
constexpr float kTutorialSpeed = 31.0f;  // m/s the auto-pilot starts its run with
}

void VehicleStandardInput::Start() {
    // Equals the sine of maxAngleSteering, so 30 degrees gives 0.5, the value HeadingAssist passes
    // on with the heading error.
    cosValue = Mathf::Abs(std::cos((90.0f - maxAngleSteering) * Mathf::Deg2Rad));
    isEnd = false;
    isUseTutorial = false;
    // A race that started this driver before its first frame keeps it started.
    if (!startGameCalled_) isStart = false;
    autoThrottleTimeEndgameCount = 0.0f;
    vehicleNitro = GetComponent<VehicleNitro>();
}

// Fills only empty references, so a target or body assigned beforehand is kept.
void VehicleStandardInput::OnEnable() {
    if (!target) target = GetComponent<VehicleController>();
    if (!m_Rigidbody) m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void VehicleStandardInput::OnDisable() {
    // Ends tweens on the mesh so that none keeps moving it while this driver is off.
    if (engine::Transform* mesh = meshTranform.get()) engine::DOKill(mesh);
}

// May run before Start: startGameCalled_ then stops Start from clearing isStart. Without a hub
// argument the scene is searched for one.
void VehicleStandardInput::StartGame(DataManager* _dataManager, float _xSize, GameRaceController* _gameController,
                                     bool _useFakeSteer) {
    fakeSteerZ = _useFakeSteer;
    xSize = _xSize;
    dataManager = _dataManager ? _dataManager : engine::FindObjectOfType<DataManager>(true);
    gameRaceController = _gameController;
    VehiclePropManager* playerCar = _gameController ? _gameController->player.get() : nullptr;
    player = playerCar ? playerCar->transform() : nullptr;
    isStart = true;
    isDead = false;
    startGameCalled_ = true;
}

void VehicleStandardInput::FakeSpeed(float scaleValue) {
    // Scales from maxSpeedBase and not the current value, so calling it twice with 1.2 still gives
    // 1.2 times the base.
    if (VehicleController* vc = target.get()) vc->maxSpeedForward = maxSpeedBase * scaleValue;
}

void VehicleStandardInput::OnDead() { isDead = true; }

// Switches to the auto-pilot and changes only the length of the velocity, not its direction.
void VehicleStandardInput::SetTarget(engine::Transform* _target) {
    targetBot = _target;
    isUseTutorial = true;
    if (engine::Rigidbody* body = m_Rigidbody.get()) body->SetVelocity(Vec::Normalized(body->velocity()) * kTutorialSpeed);
}

void VehicleStandardInput::OnFinishTutorial() {
    targetBot = nullptr;
    isUseTutorial = false;
}

void VehicleStandardInput::GameComplete() {
    isEnd = true;
    if (VehicleController* vc = target.get()) vc->SetEnabled(false);
    // The squared speed over 100 serves as the braking rate in FinishCoast: 30 m/s gives 9 m/s per
    // second. On that rate alone, the stopping distance is 50 m whatever the speed.
    if (engine::Rigidbody* body = m_Rigidbody.get()) endSpeed = Vec::SqrMagnitude(body->velocity()) / 100.0f;
}

// ---- physics step ------------------------------------------------------------------------------

void VehicleStandardInput::FixedUpdate() {
    // Finishing is tested first, so a completed race ends the auto-pilot as well.
    if (!target || !isStart) return;
    const float dt = engine::Time::deltaTime();
    if (isEnd)
        FinishCoast(dt);
    else if (isUseTutorial)
        AutoPilot(dt);
    else
        FixedUpdateDefault();
}

void VehicleStandardInput::FixedUpdateDefault() {
    GameRaceController* race = gameRaceController.get();
    VehicleController* vc = target.get();
    // Without a running race nothing is written, so the controller keeps the inputs it last
    // received.
    if (!race || !race->_isRacing || !vc) return;
    const float dt = engine::Time::deltaTime();

    PlayerControls controls;
    controls.steerAxis = engine::Input::GetAxis(steerAxis);
    controls.throttleAndBrakeAxis = engine::Input::GetAxis(throttleAndBrakeAxis);
    controls.handbrakeAxis = engine::Input::GetAxis(handbrakeAxis);
    controls.mobile = InputManager::MobileInput;
    controls.tiltSideways = engine::Input::acceleration().x;
    controls.control = ControlChoice();
    controls.useGasButton = UseGasButton();
    controls.nitroBoosting = vehicleNitro && vehicleNitro->boostSuccess();

    PlayerDecision d = DriverInputModel::DecidePlayerInput(controls, vc->speed());
    steerInput = d.steerInput;
    handbrakeInput = d.handbrakeInput;
    throttleInput = d.throttleInput;
    brakeInput = d.brakeInput;
    // The temp values are what the controller gets for throttle and steering; the plain fields
    // keep the decision as it was made.
    tempthrottleInput = d.tempthrottleInput;
    tempSteerInput = d.tempSteerInput;

    HeadingAssist(dt);
    // Clamped after the assist, so the controller gets steering within -1 to 1 whatever the steps
    // before it produced.
    tempSteerInput = Mathf::Clamp(tempSteerInput, -1.0f, 1.0f);
    SetTargeInput();
}

void VehicleStandardInput::HeadingAssist(float dt) {
    float heading = DriverInputModel::HeadingError(transform()->rotation());
    if (DriverInputModel::AssistSteer(heading, cosValue, tempSteerInput, dt)) CorrectHeading(heading, dt);
}

// The turn grows with both heading error and speed: an error of 0.5 at 30 m/s over 0.02 s turns
// the body 0.6 degrees and the transform 0.3.
void VehicleStandardInput::CorrectHeading(float d, float dt) {
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    float v = target->speed();
    // The body's next-step rotation wins over the transform turn issued after it, so the
    // body turns by the first angle; the transform turn shows until that step.
    body->MoveRotation(body->rotation() * Quat::AngleAxis(d * dt * v * 2.0f, Vec::up));
    // Pulls the motion towards the world's forward axis, not the car's own, by 4 percent in a 0.02
    // s step.
    body->SetVelocity(Vec::Lerp(body->velocity(), Vec::forward * v, Mathf::Clamp01(2.0f * dt)));
    transform()->Rotate(Vec::up, d * dt * v, engine::Transform::Space::World);
}

// Runs in two stages: full throttle until the timer reaches autoThrottleTimeEndgameMax, then full
// brake while the body's velocity is also drawn down to zero.
void VehicleStandardInput::FinishCoast(float dt) {
    VehicleController* vc = target.get();
    vc->handbrakeInput = 0.0f;
    vc->steerInput = 0.0f;
    if (autoThrottleTimeEndgameCount < autoThrottleTimeEndgameMax) {
        vc->throttleInput = 1.0f;
        vc->brakeInput = 0.0f;
        autoThrottleTimeEndgameCount += dt;
        return;
    }
    vc->throttleInput = 0.0f;
    vc->brakeInput = 1.0f;
    if (engine::Rigidbody* body = m_Rigidbody.get())
        body->SetVelocity(Vec::MoveTowards(body->velocity(), Vector3(0.0f), endSpeed * dt));
}

void VehicleStandardInput::AutoPilot(float dt) {
    engine::Transform* bot = targetBot.get();
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!bot || !body) return;
    engine::Transform* t = transform();
    // Aims 2 m ahead of the target along the world's forward axis, so the car still has a
    // direction when it draws level.
    Vector3 dir = Vec::Normalized(bot->position() + Vec::forward * 2.0f - t->position());
    // Positive when the aim point lies to the right. On flat ground 0.5 means 30 degrees off,
    // which turns the body by 0.6 degrees in a 0.02 s step.
    _airightDot = glm::dot(dir, t->right());
    body->MoveRotation(body->rotation() * Quat::AngleAxis(_airightDot * dt * 60.0f, Vec::up));
    // Bends the velocity towards the aim point by 12 percent in a 0.02 s step, aiming at the
    // current speed so that it steers rather than accelerates.
    body->SetVelocity(Vec::Lerp(body->velocity(), dir * Vec::Magnitude(body->velocity()), Mathf::Clamp01(6.0f * dt)));
    t->Rotate(Vec::up, dt * _airightDot * 30.0f, engine::Transform::Space::World);
    target->throttleInput = 1.0f;
    target->steerInput = _airightDot * steerAmount;
}

// The hand-over to the controller comes before the lean, so a car without a mesh or with
// fakeSteerZ off still gets its inputs.
void VehicleStandardInput::SetTargeInput() {
    VehicleController* vc = target.get();
    if (!vc) return;
    vc->brakeInput = brakeInput;
    vc->handbrakeInput = handbrakeInput;
    vc->steerInput = tempSteerInput;
    vc->throttleInput = tempthrottleInput;

    engine::Transform* mesh = meshTranform.get();
    if (!fakeSteerZ || !mesh) return;
    const float dt = engine::Time::deltaTime();
    if (canRoteZ) DriverInputModel::Lean(_eulerAnglesZ, leanValueScale, tempSteerInput, leanValue, dt);
    // Only the mesh leans, easing towards the angle; the physics body is not tilted. With canRoteZ
    // off it eases towards the last angle.
    mesh->SetLocalRotation(Quat::Slerp(mesh->localRotation(), Quat::Euler(0.0f, 0.0f, _eulerAnglesZ), dt * leanSpeed));
}

// ---- every frame -------------------------------------------------------------------------------

void VehicleStandardInput::Update() {
    if (target && !isEnd) CheckStuck();
}

void VehicleStandardInput::CheckStuck() {
    // Counts as stuck when the car points more than 75 degrees to either side, whatever its speed.
    CountStuck([this] { return Mathf::Abs(DriverInputModel::SignedYaw(transform()->rotation())) > 75.0f; });
}

// Adds the frame's time and, once past timeStuckMax, turns the car upright to face the world's
// forward axis. Position and velocity stay as they are, and the timer is not cleared here; the
// caller learns of the turn from the return value.
bool VehicleStandardInput::AdvanceStuckTimer() {
    timeCountRevert += engine::Time::deltaTime();
    if (timeCountRevert <= timeStuckMax) return false;
    transform()->SetRotation(Quat::Identity());
    return true;
}

// Without a data hub the car drives as a first run would: steering buttons, gas button on.
ControlVihecle VehicleStandardInput::ControlChoice() const {
    const DataManager* hub = dataManager.get();
    return hub ? hub->_gameData.controlVihecle : ControlVihecle::Right;
}

bool VehicleStandardInput::UseGasButton() const {
    // Asks the shared instance and not the dataManager set in StartGame, so it also answers before
    // a race has started.
    const DataManager* hub = DataManager::Instance();
    return hub ? hub->useGasButton : true;
}

} // namespace KRT
