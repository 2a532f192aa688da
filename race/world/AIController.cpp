/*
 * Drives one traffic car through a reusable life: reset, asleep, awake, then removed or knocked
 * away. StartGame must come first, since it supplies the manager and player and re-arms the flags.
 * FixedUpdate then feeds Step, which wakes the car when the player is near, sets its speed, brakes
 * for nextBot, starts a lane change and moves it along z. A contact in OnTriggerEnter ends the
 * drive: the hit is deadly, or physics takes the car over and a delayed RecycleNow returns it to
 * the manager. isActive, aiTrigger and isDeceleration are the shared flags that decide whether
 * Step may still move the car.
 */
#include "race/world/AIController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "race/core/GameController.h"
#include "race/world/AIManager.h"
#include "race/world/FinishTrigger.h"
#include "race/world/HitCheckForBot.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/car/VehicleCustomEffect.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleController.h"

using engine::Vector3;

namespace {

// The engine's normalized: a vector of length 1e-5 or less has no direction.
Vector3 Unit(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}

const Vector3 kUp(0.0f, 1.0f, 0.0f);
const Vector3 kForward(0.0f, 0.0f, 1.0f);

} // namespace

void AIController::Awake() {
    if (!m_collider) m_collider = GetComponent<engine::BoxCollider>();
    aiTrigger = false;
    // Distance behind the centre from which a contact counts as a rear hit. For a box 4 long it is
    // 1.6, so on a centred box only the last tenth of the length is deadly.
    if (engine::BoxCollider* box = m_collider.get()) botLengthDeadCheck = 0.4f * box->size().z;
    hitCheck_ = GetComponentInChildren<HitCheckForBot>(true);
}

void AIController::Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// laneIndex and isReverse must be set before this call, because the blinking lamp is picked from
// them here and is not picked again.
void AIController::SetBotType(BotType value) {
    _botType = value;
    if (value != BotType::Turn) return;
    tempTime = 0;
    turnLightIsOn = false;
    endTurnAnim = false;
    temLight = BlinksLeft(laneIndex, isReverse) ? lightTurnLeft : lightTurnRight;
}

// Lanes 2 and 3 swap lamps when the car is reversed, while lanes 0 and 1 ignore the direction.
// Lane 2 blinks left going forward and right in reverse.
bool AIController::BlinksLeft(int lane, bool reverse) {
    switch (lane) {
    case 0: return true;
    case 1: return false;
    case 2: return !reverse;
    case 3: return reverse;
    default: return lane % 2 == 0;
    }
}

// The value holds only until the next active Step, which recomputes speed from the manager's
// aiSpeedDynamic. Resetting the factor and its timer delays the next random draw by a full loop.
void AIController::SetSpeed(float value) {
    speed = value;
    speedtargetMul = 1;
    fakeSpeedTimeCount = 0;
}

void AIController::UseFakeLight(bool isUse) { Show(fakeLight.get(), isUse); }

void AIController::UseFakeShadow(bool isLong) {
    Show(fakeShadowLong.get(), isLong);
    Show(fakeShadowShort.get(), !isLong);
}

void AIController::StartGame(AIManager* _aiManager, KRT::VehicleController* _player) {
    nextBot = nullptr;
    // The first manager and player given are kept for later lives; a different one passed on reuse
    // is ignored while the old one still exists.
    if (!aiManager) aiManager = _aiManager;
    if (!player) player = _player;
    aiTrigger = false;
    isActive = false;
    canActive = true;
    // A knocked car carries a rigid body and a solid box. Both are undone here, so the new life is
    // moved by Step and its contacts arrive as triggers.
    if (engine::Rigidbody* body = gameObjectsRigidBody.get()) engine::DestroyImmediate(body);
    gameObjectsRigidBody = nullptr;
    if (engine::BoxCollider* box = m_collider.get()) box->SetTrigger(true);
    Show(fakeLight.get(), false);
    Show(lightTurnLeft.get(), false);
    Show(lightTurnRight.get(), false);
    Show(fakeShadow.get(), true);
    if (turnTween.valid()) turnTween.Kill();
    turnTween = engine::Tween();
    canTurn = true;
    // A new life: a car removed in the middle of a stop, a lane change or a factor draw
    // must not carry that state into its next life.
    isDeceleration = false;
    isTurning = false;
    endTurnAnim = false;
    turnTime_ = 0;
    fakeSpeedTimeCount = 0;
    speedtargetMul = 1;
    tempTime = 0;
    turnLightIsOn = false;
    if (!hitCheck_) hitCheck_ = GetComponentInChildren<HitCheckForBot>(true);
    if (HitCheckForBot* sensor = hitCheck_.get()) sensor->isTrgger = false;
}

void AIController::FixedUpdate() {
    AIManager* manager = aiManager.get();
    if (!manager || !manager->isRace) return;
    Step(engine::Time::deltaTime());
}

void AIController::Step(float dt) {
    AIManager* manager = aiManager.get();
    KRT::VehicleController* p = player.get();
    if (!manager || !p) return;
    engine::Transform* t = transform();
    float carZ = t->position().z;
    float playerZ = p->transform()->position().z;
    if (isActive) {
        // Positive once the player has passed the car. Step returns right after Remove, because
        // the car is then hidden and handed back to the manager.
        temDistance = playerZ - carZ;
        if (temDistance > kRemoveBehind) {
            Remove();
            return;
        }
        // canTurn allows one lane change per life. turnTriggerDistance is set on waking, in the
        // other branch, so the earliest turn comes one step after that.
        if (_botType == BotType::Turn && canTurn && carZ - playerZ < turnTriggerDistance) {
            canTurn = false;
            // Left adds one to the lane index and right subtracts one, so lanes 0 and 1 exchange
            // cars, as do lanes 2 and 3.
            if (laneIndex == 0 || laneIndex == 2) TurnLeft();
            else TurnRight();
        }
    } else if (canActive) {
        float wake = isReverse ? manager->distaceTriggerReverse : manager->distanceTrigger;
        if (carZ - playerZ < wake) {
            isActive = true;
            canActive = false;
            // With a zBotSize of 5, a forward car turns within 30 of the player. A reversed one
            // with a deltaActive of 4 turns within (4 + 6) * 5 = 50.
            if (_botType == BotType::Turn)
                turnTriggerDistance = isReverse ? (manager->deltaActive() + 6) * manager->zBotSize() : 6 * manager->zBotSize();
        }
    }
    if (!isActive) return;

    if (_botType == BotType::Turn && !endTurnAnim) {
        tempTime += dt;
        if (tempTime >= turnLightLoopTime) {
            tempTime = 0;
            turnLightIsOn = !turnLightIsOn;
            Show(temLight.get(), turnLightIsOn);
        }
    }
    fakeSpeedTimeCount += dt;
    if (fakeSpeedTimeCount >= fakeSpeedTimeLoop) {
        fakeSpeedTimeCount = 0;
        // The draw is in tenths: a 9 gives 0.9, so an aiSpeedDynamic of 20 becomes a speed of 18
        // until the next draw.
        speedtargetMul = static_cast<float>(engine::Random::Global().Range(7, 14)) / 10.0f;
    }
    speed = manager->aiSpeedDynamic * speedtargetMul;

    if (AIController* ahead = nextBot.get(); ahead && !isDeceleration) {
        float aheadZ = ahead->transform()->position().z;
        // Measured along the car's own driving direction: a reversed car at z 100 with the next
        // one at 92 has a gap of 8. The isDeceleration test keeps a second stop from starting
        // during the first; afterwards the gap is tested again, so a car still too close stops
        // once more.
        float gap = isReverse ? carZ - aheadZ : aheadZ - carZ;
        if (gap <= manager->distanceToTurn) StartSequence(Decelerate());
    }
    if (isDeceleration || aiTrigger) return;
    float spin = speed * 100.0f * dt;
    for (auto& wheel : wheelTramsform)
        if (engine::Transform* w = wheel.get()) w->Rotate(Vector3(1.0f, 0.0f, 0.0f), spin, engine::Transform::Space::Self);
    // Only z is changed, on a freshly read position, so the lane-change tween can move x at the
    // same time.
    Vector3 pos = t->position();
    pos.z += isReverse ? -speed * dt : speed * dt;
    t->SetPosition(pos);
}

engine::Sequence AIController::Decelerate() {
    isDeceleration = true;
    co_await engine::Wait(kStopTime);
    isDeceleration = false;
}

// Stopping the sequences also cuts off a running Decelerate before it can clear its flag, so the
// flags are cleared by hand. Call this before StartRemoval, or the removal wait is stopped too.
void AIController::StopDriving() {
    if (turnTween.valid()) turnTween.Kill();
    turnTween = engine::Tween();
    engine::DOKill(transform());
    StopAllSequences();
    isTurning = false;
    isDeceleration = false;
}

void AIController::Remove() {
    isActive = false;
    StopDriving();
    nextBot = nullptr;
    AIManager* manager = aiManager.get();
    gameObject()->SetActive(false);
    if (manager) manager->RemoveMember(laneIndex, this);
}

// Above a speed of 20 the times shrink in proportion. At 40, f is 0.5, giving a 0.5 s delay and a
// 2.5 s move, or 1 s and 1 s with unlockEndless. At 20 or less the move takes 5 s or 2 s.
void AIController::TurnTiming(float playerSpeed, bool unlockEndless, float& delay, float& duration) {
    float f = playerSpeed > 20.0f ? 20.0f / playerSpeed : 1.0f;
    duration = f * (unlockEndless ? 2.0f : 5.0f);
    delay = unlockEndless ? 1.0f : f;
}

void AIController::TurnLeft() { Turn(true); }
void AIController::TurnRight() { Turn(false); }

void AIController::Turn(bool left) {
    AIManager* manager = aiManager.get();
    if (!manager) return;
    isTurning = true;
    isTurnLeft = left;
    int newLane = laneIndex + (left ? 1 : -1);
    // The manager gets the old and new lanes before laneIndex changes. The body arrives only after
    // the delay and the move, but a removal in between already uses the new lane.
    manager->UpdateList(laneIndex, newLane, this);
    laneIndex = newLane;

    engine::Transform* t = transform();
    turnYaw_ = t->eulerAngles().y;
    // A car facing 0 degrees and one facing 180 need opposite yaw signs to lean towards the same
    // side of the road.
    float k = turnYaw_ < 15.0f ? 1.0f : -1.0f;
    const KRT::VehicleController* p = player.get();
    float delay = 0, duration = 0;
    TurnTiming(p ? p->speed() : 0.0f, isUnlockEndless, delay, duration);
    turnTime_ = 0;
    float side = left ? -1.0f : 1.0f;
    float toX = t->position().x + side * manager->xLaneSize;
    turnTween = engine::DOMoveX(t, toX, duration)
                    .SetEase(engine::Ease::InOutSine)
                    .SetUpdate(engine::TweenUpdate::Fixed)
                    .SetDelay(delay)
                    .OnUpdate([this, duration, k, left] {
                        turnTime_ += engine::Time::deltaTime();
                        AIManager* m = aiManager.get();
                        // The argument reaches 1 halfway through the move and 2 at its end: 1.25 s
                        // into a 2.5 s move gives 1.
                        float r = m ? m->GetRotationValue(2.0f * turnTime_ / duration) : 0.0f;
                        float yaw = turnYaw_ + (left ? -1.0f : 1.0f) * r * kHalfRadianDeg * k;
                        transform()->SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
                    })
                    .OnComplete([this] {
                        isTurning = false;
                        endTurnAnim = true;
                        Show(temLight.get(), false);
                        transform()->SetEulerAngles(Vector3(0.0f, turnYaw_, 0.0f));
                    });
}

// ---- contacts ---------------------------------------------------------------------------------

void AIController::Knock(const Vector3& c, bool boosted) {
    if (SoundFX* fx = SoundFX::Instance()) fx->hitBotSnd(transform()->position(), 20);
    // Added inside the contact callback: the physics world takes the new body and the
    // solid box after the callback pass, with the push already queued.
    engine::Rigidbody* body = gameObjectsRigidBody.get();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    gameObjectsRigidBody = body;
    if (engine::BoxCollider* box = m_collider.get()) box->SetTrigger(false);
    isActive = false;
    body->SetMass(1.0f);
    body->SetInterpolation(engine::RigidbodyInterpolation::None);
    Show(fakeShadow.get(), false);
    Vector3 pos = transform()->position();
    // VelocityChange ignores mass, so the factors are speeds. Without boost, a contact straight
    // behind gives (0,0,1) - (0,0,1) + up, a launch of 12 straight up; one on the left side gives
    // (12, 12, -12).
    if (boosted) body->AddForce((Unit(c - pos) + kUp) * 10.0f, engine::ForceMode::VelocityChange);
    else body->AddForce((Unit(pos - c) - kForward + kUp) * 12.0f, engine::ForceMode::VelocityChange);
}

void AIController::KnockAwayByPlayer(engine::GameObject* playerObject, const Vector3& c) {
    GameController* game = GameController::Instance();
    isLeft = transform()->position().x < playerObject->transform()->position().x;
    if (game) game->DestroyTrigger(c, isLeft);
    bool boosting = game && game->isBoosting();
    if (!boosting && game) game->CamDestroyAnim(c);
    Knock(c, boosting);
}

void AIController::OnTriggerEnter(engine::Collider* other) {
    // One settled contact per life: aiTrigger stays set until StartGame clears it. The early
    // returns below that leave it unset let a later contact count.
    if (aiTrigger || !other) return;
    engine::BoxCollider* box = m_collider.get();
    Vector3 pos = transform()->position();
    Vector3 c = box ? box->ClosestPoint(other->transform()->position()) : pos;
    bool deadly = isReverse || c.z <= pos.z - botLengthDeadCheck;

    if (engine::GameObject* playerObject = FinishTrigger::CarObject(other, "Player")) {
        GameController* game = GameController::Instance();
        if (!game || !game->isRace()) return;
        bool tutorial = game->isUseTutorial();
        if (deadly && !tutorial && !game->isBoosting()) {
            // The sign tells the race which way the car was driving. The car is not knocked here:
            // it stays active but frozen by aiTrigger, and Step still removes it once the player
            // is far enough past.
            game->OnDead(isReverse ? -botIndex : botIndex);
            aiTrigger = true;
            return;
        }
        // Reached by a side hit, a boosting player or the tutorial, so in these last two even a
        // rear or head-on contact throws the car aside.
        KnockAwayByPlayer(playerObject, c);
        if (tutorial) game->OnFinishTutorial();
        // Also in the lesson: a lane-change tween would drag the flying body back.
        StopDriving();
        StartRemoval();
        aiTrigger = true;
        return;
    }

    if (engine::GameObject* rival = FinishTrigger::CarObject(other, "AIPlayer")) {
        VehiclePropManager* hub = other->GetComponentInParent<VehiclePropManager>();
        if (!hub) hub = rival->GetComponentInParent<VehiclePropManager>();
        if (!hub) return;
        const KRT::VehicleController* vc = hub->vehicleController.get();
        if (!vc) vc = rival->GetComponentInParent<KRT::VehicleController>();
        // An immortal rival passes through without using up this car's single contact.
        if (vc && vc->isImmortal) return;
        if (deadly) {
            if (VehicleCustomEffect* fx = hub->vehicleCustomEffect.get()) fx->PlayBrokenParticles(c);
            hub->OnDead();
            aiTrigger = true;
            return;
        }
        Knock(c, false);
        // The order matters: StopDriving stops this car's sequences, so the removal wait must
        // start after it.
        StopDriving();
        StartRemoval();
        aiTrigger = true;
    }
}

void AIController::StartRemoval() { StartSequence(RemoveAfterHit()); }

engine::Sequence AIController::RemoveAfterHit() {
    co_await engine::Wait(kRemoveAfterHit);
    RecycleNow();
}

void AIController::RecycleNow() {
    // Undoes what Knock added, so the car goes back to the manager without a body and with its box
    // a trigger again.
    if (engine::Rigidbody* body = gameObjectsRigidBody.get()) engine::DestroyImmediate(body);
    gameObjectsRigidBody = nullptr;
    if (engine::BoxCollider* box = m_collider.get()) box->SetTrigger(true);
    nextBot = nullptr;
    AIManager* manager = aiManager.get();
    if (manager) manager->RemoveMember(laneIndex, this);
    // Last: hiding stops this car's sequences, the one running this call among them.
    gameObject()->SetActive(false);
}
