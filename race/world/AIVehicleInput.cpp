/*
 * Drives a rival car along the +z road axis: each physics step it turns sphere casts into a side
 * to pass, turns heading and signed speed into pedals, and hands the result to the base driver.
 * Sense and the probe functions work through two shared fields, avoidMutiplier for the side and
 * avoiding for whether a side was settled, and the outcome becomes steerInput. The traffic car
 * last identified is kept across steps. The rubber band computed in a step reaches the vehicle's
 * top speed through FakeSpeed. A wreck sets isDead, which stops the stepping until the Respawn
 * sequence clears it.
 */
#include "race/world/AIVehicleInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "foundation/app/GameManager.h"
#include "race/core/GameRaceController.h"
#include "race/world/AIController.h"
#include "screens/UIFakePlayer.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/DriverInputModel.h"
#include "vehicle/physics/RigidbodyPause.h"
#include "vehicle/physics/VehicleController.h"

using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Quat = engine::Quat;
namespace Vec = engine::Vec;

namespace {
constexpr float kFarBehind = 10.0f;       // m behind the player where the band pulls twice as hard
constexpr float kBandPerMetre = 0.0012f;
constexpr float kNearAhead = 6.0f;        // m past the obstacle the near probes aim
constexpr float kFarAhead = 10.0f;        // m past it the far probes aim
constexpr float kStuckSpeed = 10.0f;      // m/s: slower, with the gas on, counts as stuck
constexpr float kFreezeTime = 1.0f;       // s a wrecked rival stands
} // namespace

// ---- arithmetic -----------------------------------------------------------------------------

float AIVehicleInput::RubberBand(float rivalZ, float playerZ) {
    // Negative means the rival trails. At 20 m behind, dz doubles to -40 and the factor is 1.048;
    // at 100 m ahead it is 0.88. The doubling starts as a step, from 1.012 at exactly 10 m behind
    // to about 1.024 just beyond.
    float dz = rivalZ - playerZ;
    if (dz < -kFarBehind) dz *= 2.0f;
    return Mathf::Clamp(1.0f - kBandPerMetre * dz, 0.4f, 2.0f);
}

float AIVehicleInput::ProbeAngle(float along, float length) {
    // Written as a negated comparison so that a NaN length also takes this exit.
    if (!(length >= 1e-3f) || !std::isfinite(along)) return 0.0f;
    // The clamp keeps acos in its domain, so a ratio above 1 gives 0 degrees. The angle has no
    // sign; callers negate it for the left side.
    return std::acos(Mathf::Clamp(along / length, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

AIVehicleInput::Pedals AIVehicleInput::ThrottleAndBrake(float h, float s, float minAccel, float maxBrake) {
    // The heading is the throttle, but never below minAccel: with the default 0.5, a car turned
    // more than 60 degrees off the road still gets half gas.
    const float g = Mathf::Clamp(h, minAccel, 1.0f);
    // Negative when speed and heading have the same sign; otherwise its size becomes the brake
    // strength.
    float a = -s * h;
    // Rolling slowly: brake a backward roll, else drive on.
    auto lowSpeed = [&]() -> Pedals {
        if (g > 0.1f && s < -0.1f) return {0.0f, g};
        if (g > 0.1f) return {g, 0.0f};
        return {};
    };
    if (a < 0.0f) {  // moving the way it faces
        if (s > 0.1f) return {g, 0.0f};
        return lowSpeed();
    }
    a = std::min(a, maxBrake);
    // Still rolling forward while facing back down the road: with h = -0.5, s = 10 and the default
    // limits, a is 5, cut to 0.2, giving throttle 0.5 with brake 0.2.
    if (s > 0.1f) return {g, a};
    if (a > 0.1f) return {-a, 0.0f};
    return lowSpeed();
}

// ---- the driver's operations ---------------------------------------------------------------------

void AIVehicleInput::StartGame(DataManager* _dataManager, float _xSize, GameRaceController* _gameController,
                               bool _useFakeSteer) {
    // The base goes first because the offsets below read the member xSize, not the argument. A 12
    // m road gives tempX1 = 3 and temX3 = 5.
    VehicleStandardInput::StartGame(_dataManager, _xSize, _gameController, _useFakeSteer);
    tempX1 = xSize * 0.25f;
    temX3 = xSize * 0.5f - 1.0f;
    if (UIFakePlayer* tag = fakePlayer.get()) {
        const GameManager* gm = GameManager::Instance();
        tag->FillData(gm ? gm->aiFakeInfor : FakeInfor{});
    }
}

void AIVehicleInput::FakeSpeed(float scaleValue) {
    // Scales from maxSpeedBase rather than the current maxSpeedForward, so repeated calls do not
    // compound.
    if (KRT::VehicleController* vc = target.get()) vc->maxSpeedForward = scaleSpeed * maxSpeedBase * scaleValue;
}

void AIVehicleInput::CheckStuck() {
    CountStuck([this] {
        // A car turned more than 75 degrees counts as stuck at any speed, and this test ignores
        // isDead. The slow-car test below excludes a wreck, which would otherwise count while it
        // stands frozen.
        if (Mathf::Abs(KRT::DriverInputModel::SignedYaw(transform()->rotation())) > 75.0f) return true;
        const KRT::VehicleController* vc = target.get();
        return !isDead && vc && vc->throttleInput > 0.0f && vc->speed() < kStuckSpeed;
    });
}

void AIVehicleInput::FixedUpdateDefault() {
    GameRaceController* race = gameRaceController.get();
    KRT::VehicleController* vc = target.get();
    if (!race || !race->_isRacing || !vc || isDead) return;
    const float dt = engine::Time::deltaTime();

    engine::Transform* t = transform();
    // Without a player the last factor stays in force.
    if (const engine::Transform* p = player.get()) scaleSpeed = RubberBand(t->position().z, p->position().z);
    Sense();

    Pedals pedals = ThrottleAndBrake(glm::dot(Vec::forward, t->forward()), vc->speed(), minAccel, maxBrake);
    throttleInput = pedals.throttle;
    brakeInput = pedals.brake;
    handbrakeInput = 0.0f;

    // The temp pair starts from this step's raw values. The nitro override follows the heading
    // assist so that a boost gets full gas whatever the assist left, and the steering is clamped
    // last, before it is handed on.
    tempSteerInput = steerInput;
    tempthrottleInput = throttleInput;
    HeadingAssist(dt);
    if (vehicleNitro && vehicleNitro->boostSuccess()) tempthrottleInput = 1.0f;
    tempSteerInput = Mathf::Clamp(tempSteerInput, -1.0f, 1.0f);
    SetTargeInput();
}

// ---- sensing --------------------------------------------------------------------------------------

void AIVehicleInput::Sense() {
    const Vector3 p = transform()->position();
    const GameRaceController* race = gameRaceController.get();
    const bool twoWay = !(race && race->isOneway);
    const KRT::VehicleController* vc = target.get();
    const float speed = vc ? vc->speed() : 0.0f;

    // Oncoming traffic closes faster: look further on its side of a two-way road.
    sensorLengthRuntime = sensorLength;
    if (p.x <= -temX3 && twoWay) sensorLengthRuntime *= 1.5f;
    // 40 m/s is neutral: at 20 m/s the ratio 0.5 is raised to 0.6, and from 60 m/s it stays at
    // 1.5. With the default 5 m sensor the reach runs from 3 m to 11.25 m on the far side of a
    // two-way road.
    mulTemp = Mathf::Clamp(speed / 40.0f, 0.6f, 1.5f);
    sensorLengthRuntime *= mulTemp;
    avoidMutiplier = 0.0f;
    avoiding = false;

    bool sensed = false;
    // The first sensor to hit ends the search and proposes the opposite side. The proposal is set
    // before Identify, because Identify may overrule it for traffic in an edge lane.
    if (SensorHit h = CastFrom(rightSensor.get(), Vec::forward, sensorLengthRuntime); h.hit) {
        sensed = avoiding = true;
        avoidMutiplier = -1.0f;
        Identify(h, p);
    } else if (h = CastFrom(leftSensor.get(), Vec::forward, sensorLengthRuntime); h.hit) {
        sensed = avoiding = true;
        avoidMutiplier = 1.0f;
        Identify(h, p);
    } else if (h = CastFrom(midSensor.get(), Vec::forward, sensorLengthRuntime); h.hit) {
        sensed = avoiding = true;
        // The obstacle's offset along the car's own right axis picks the side; one dead centre is
        // passed on the right.
        avoidMutiplier = glm::dot(h.objectPosition - p, transform()->right()) > 0.0f ? -1.0f : 1.0f;
        Identify(h, p);
    }

    bool decided = false;
    if (avoiding) {
        // The flag is reused: cleared here, it comes back true only if a probe function calls
        // Decide, which tells a found gap from a blocked road.
        avoiding = false;
        if (avoidMutiplier > 0.0f) RightFirst();
        else if (avoidMutiplier < 0.0f) LeftFirst();
        decided = avoiding;
        // Never pass on the side the car ahead is moving to.
        if (const SensorHit* car = decided ? Remembered() : nullptr) {
            if (car->laneChange < 0 && avoidMutiplier < 0.0f) avoidMutiplier = 1.0f;
            else if (car->laneChange > 0 && avoidMutiplier > 0.0f) avoidMutiplier = -1.0f;
        }
    }
    if (sensed && !decided) {
        // Boxed in: move back toward the middle of the road, or hold the line.
        if (p.x > 1.0f) avoidMutiplier = -1.0f;
        else if (p.x < -(xSize - 3.0f)) avoidMutiplier = 1.0f;
        else avoidMutiplier = 0.0f;
    }
    // The side is exactly -1, 0 or 1 by now, so the raw steering is full lock or straight.
    steerInput = Mathf::Clamp(avoidMutiplier, -1.0f, 1.0f);
}

void AIVehicleInput::Identify(const SensorHit& h, const Vector3& p) {
    currentLength = Vec::Distance(p, h.objectPosition);
    // Other obstacles leave the probe geometry and the remembered car as the last traffic hit set
    // them.
    if (!h.isBot) return;
    ProbeGeometry(h.objectPosition, p);
    remembered_ = h;
    hasRemembered_ = true;
    tempAiController = h.controller;
    // Records whether there was a car to lose: an empty reference later means a destroyed car only
    // if this is true. A hit that came without a controller stays usable from its stored values.
    rememberedLive_ = static_cast<bool>(h.controller);
    if (!h.hasTraffic) return;
    if (h.laneIndex == kLeftmostLane) avoidMutiplier = 1.0f;
    else if (h.laneIndex == kRightmostLane) avoidMutiplier = -1.0f;
}

// The targets lie beside and beyond the obstacle. On a 12 m road with a car 10 m dead ahead, the
// near target is 3 m aside and 16 m on (16.3 m, 10.6 degrees), the far one 6 m aside and 20 m on
// (20.9 m, 16.7 degrees).
void AIVehicleInput::ProbeGeometry(const Vector3& b, const Vector3& p) {
    const float c = currentLength;
    sensorXLengthRight = Vec::Distance(Vector3(b.x + tempX1, b.y, b.z + kNearAhead), p);
    sensorXLengthLeft = Vec::Distance(Vector3(b.x - tempX1, b.y, b.z + kNearAhead), p);
    sensorAngleRight = ProbeAngle(c + kNearAhead, sensorXLengthRight);
    sensorAngleLeft = ProbeAngle(c + kNearAhead, sensorXLengthLeft);
    sensorX2LengthRight = Vec::Distance(Vector3(b.x + 2.0f * tempX1, b.y, b.z + kFarAhead), p);
    sensorX2LengthLeft = Vec::Distance(Vector3(b.x - 2.0f * tempX1, b.y, b.z + kFarAhead), p);
    sensorAngle2Right = ProbeAngle(c + kFarAhead, sensorX2LengthRight);
    sensorAngle2Left = ProbeAngle(c + kFarAhead, sensorX2LengthLeft);
}

const AIVehicleInput::SensorHit* AIVehicleInput::Remembered() {
    if (!hasRemembered_) return nullptr;
    // A car the pool has destroyed since is forgotten: its lane and lane change would be
    // guesses about a car that no longer exists.
    if (rememberedLive_ && !tempAiController) {
        hasRemembered_ = rememberedLive_ = false;
        remembered_ = {};
        return nullptr;
    }
    // Lane and turn are read afresh, since the car may have begun or ended a lane change after the
    // hit.
    if (const AIController* car = tempAiController.get()) {
        remembered_.hasTraffic = true;
        remembered_.laneIndex = car->laneIndex;
        remembered_.laneChange = car->isTurning ? (car->isTurnLeft ? -1 : 1) : 0;
    }
    return &remembered_;
}

bool AIVehicleInput::ProbeBlocked(const engine::Transform* sensor, float angle, float length) {
    // Turns the world's road direction, not the car's nose, so the probes keep their fan along the
    // road while the car is yawed.
    Vector3 direction = Quat::AngleAxis(angle, transform()->up()) * Vec::forward;
    SensorHit h = CastFrom(sensor, direction, length);
    return h.hit && h.isBot;
}

void AIVehicleInput::Decide(float side) {
    avoidMutiplier = side;
    avoiding = true;
}

// Tries near right, near left, far right, far left. Returning without Decide leaves avoiding
// false, which Sense reads as boxed in.
void AIVehicleInput::RightFirst() {
    if (!ProbeBlocked(rightSensor.get(), sensorAngleRight, sensorXLengthRight)) return Decide(1.0f);
    const SensorHit* car = Remembered();
    if (!car) return;
    // Traffic in the leftmost lane leaves no room on its left, so the right is kept even though
    // its near probe was blocked.
    if (car->hasTraffic && car->laneIndex == kLeftmostLane) return Decide(1.0f);
    if (!ProbeBlocked(leftSensor.get(), -sensorAngleLeft, sensorXLengthLeft)) return Decide(-1.0f);
    if (!ProbeBlocked(rightSensor.get(), sensorAngle2Right, sensorX2LengthRight)) return Decide(1.0f);
    if (!ProbeBlocked(leftSensor.get(), -sensorAngle2Left, sensorX2LengthLeft)) return Decide(-1.0f);
}

// The mirror of RightFirst, with the rightmost lane as the one that forces a side.
void AIVehicleInput::LeftFirst() {
    if (!ProbeBlocked(leftSensor.get(), -sensorAngleLeft, sensorXLengthLeft)) return Decide(-1.0f);
    const SensorHit* car = Remembered();
    if (!car) return;
    if (car->hasTraffic && car->laneIndex == kRightmostLane) return Decide(-1.0f);
    if (!ProbeBlocked(rightSensor.get(), sensorAngleRight, sensorXLengthRight)) return Decide(1.0f);
    if (!ProbeBlocked(leftSensor.get(), -sensorAngle2Left, sensorX2LengthLeft)) return Decide(-1.0f);
    if (!ProbeBlocked(rightSensor.get(), sensorAngle2Right, sensorX2LengthRight)) return Decide(1.0f);
}

AIVehicleInput::SensorHit AIVehicleInput::CastFrom(const engine::Transform* sensor, const Vector3& direction,
                                                   float length) {
    const Vector3 origin = sensor ? sensor->position() : transform()->position();
    // Probes overwrite this field too, so after Sense it need not hold the straight hit that
    // started the avoidance.
    hit = sensorCast ? sensorCast(origin, direction, length) : PhysicsCast(origin, direction, length);
    return hit;
}

AIVehicleInput::SensorHit AIVehicleInput::PhysicsCast(const Vector3& origin, const Vector3& direction,
                                                      float length) const {
    SensorHit out;
    const engine::Transform* self = transform();
    for (const engine::RaycastHit& h : engine::Physics::SphereCastAll(origin, sensorRadius, direction, length, layerMask,
                                                                     engine::QueryTriggerInteraction::Collide)) {
        engine::Collider* collider = h.collider.get();
        if (!collider || collider->transform()->IsChildOf(self)) continue;
        engine::GameObject* object = collider->gameObject();
        // Looks at the collider's own object only: an untagged trigger on a tagged car is still
        // skipped below, while an untagged solid collider counts as traffic through its parent
        // car.
        const bool taggedBot = object->CompareTag("Bot");
        // Sensing volumes of other things are not obstacles.
        if (collider->isTrigger() && !taggedBot) continue;
        AIController* car = collider->GetComponentInParent<AIController>();
        out.hit = true;
        // The object's position, not the contact point, so distances run to the obstacle's origin.
        out.objectPosition = collider->transform()->position();
        out.isBot = taggedBot || (car && car->CompareTag("Bot"));
        // A tagged object without an AIController still blocks probes, but gives no lane to apply
        // the edge rules to.
        if (out.isBot && car) {
            out.hasTraffic = true;
            out.laneIndex = car->laneIndex;
            out.laneChange = car->isTurning ? (car->isTurnLeft ? -1 : 1) : 0;
            out.controller = car;
        }
        break;
    }
    return out;
}

// ---- crash and respawn ---------------------------------------------------------------------------

void AIVehicleInput::Freeze(bool frozen) {
    VehiclePropManager* hub = vehiclePropManager.get();
    KRT::RigidbodyPause* pause = hub ? hub->rigidbodyPause.get() : GetComponent<KRT::RigidbodyPause>();
    if (pause) pause->PauseAction(frozen, false);
    if (KRT::VehicleController* vc = target.get()) vc->SetPaused(frozen);
}

void AIVehicleInput::OnDead() {
    engine::Log::Debug("[AIVehicleInput] wrecked at z " + std::to_string(transform()->position().z));
    isDead = true;
    // Looked up before Freeze, which takes the body pause from the hub when there is one.
    if (!vehiclePropManager) vehiclePropManager = GetComponent<VehiclePropManager>();
    if (SoundFX* fx = SoundFX::Instance()) fx->crashSnd(transform()->position(), 20.0f);
    Freeze(true);
    StopSequence(respawn_);  // a second wreck starts the freeze again
    respawn_ = StartSequence(Respawn());
}

engine::Sequence AIVehicleInput::Respawn() {
    co_await engine::Wait(kFreezeTime);
    // A paused race keeps the car frozen; its resume releases it.
    const GameRaceController* race = gameRaceController.get();
    if (!(race && race->isPause)) Freeze(false);
    // Cleared before the flicker, so the rival can drive again while it still blinks; OnRevive
    // waits until the flicker ends.
    isDead = false;
    VehiclePropManager* hub = vehiclePropManager.get();
    if (VehicleVisualStats* visual = hub ? hub->vehicleVisualStats.get() : nullptr) co_await visual->FlickerEffect(false);
    // The hub is fetched again because it may have been destroyed while the sequence was
    // suspended.
    if (VehiclePropManager* h = vehiclePropManager.get()) h->OnRevive();
}
