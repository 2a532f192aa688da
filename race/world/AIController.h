#pragma once
// One traffic car (tag "Bot"). It is not simulated: while the race is live it wakes when
// the player comes within its activation distance, drives along z by its transform at
// the shared traffic speed times a factor of its own (redrawn every 5 s), stops for 2 s
// when it gets within `distanceToTurn` of the car ahead, changes lane once with a
// blinking indicator when it is a Turn car, and goes back to the traffic pool once it is
// 20 m behind the player. Its trigger box decides contacts: a rear-end or head-on touch
// kills the player (unless boosting) or the rival; a side touch knocks it away with a
// rigid body and a push, and it is recycled 2 s later.
//
// Lives: StartGame begins one (placed or taken from the pool) and resets every run-time
// flag, so a reused car drives, turns and scores a near miss like a new one. Owned by
// the traffic manager's object; main thread only (physics steps, trigger callbacks,
// sequences and physics-step tweens).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "foundation/data/BotType.h"

class AIManager;
class HitCheckForBot;
namespace engine {
class BoxCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}
namespace KRT {
class VehicleController;
}

class AIController : public engine::Component {
public:
    static constexpr float kRemoveBehind = 20.0f;   // m behind the player a car leaves
    static constexpr float kStopTime = 2.0f;        // s standing behind the car ahead
    static constexpr float kRemoveAfterHit = 2.0f;  // s a knocked car stays
    static constexpr float kHalfRadianDeg = 28.6479f;

    bool isActive = false;
    bool canActive = true;
    int laneIndex = 0;
    bool isReverse = false;  // oncoming (drives toward -z)
    int laneCount = 4;       // not read
    bool isTurning = false;
    bool isDeceleration = false;
    float speed = 10;  // m/s
    engine::Ref<engine::GameObject> fakeShadow, fakeShadowShort, fakeShadowLong, fakeLight, lightTurnLeft, lightTurnRight;
    std::vector<engine::Ref<engine::Transform>> wheelTramsform;
    engine::Ref<engine::BoxCollider> m_collider;
    bool aiTrigger = false;           // a contact has been handled: no more contacts, no movement
    float botLengthDeadCheck = 5;     // m; 0.4 x the box length, set at creation
    engine::Ref<AIManager> aiManager;
    engine::Ref<KRT::VehicleController> player;
    int botIndex = 0;
    float turnTriggerDistance = 25;  // m
    bool canTurn = true;
    float turnLightLoopTime = 0.35f;  // s per indicator blink
    engine::Tween turnTween;
    float temDistance = 0;  // player z - car z
    float tempTime = 0;     // indicator timer
    engine::Ref<engine::GameObject> temLight;
    bool turnLightIsOn = false;
    bool endTurnAnim = false;
    engine::Ref<AIController> nextBot;
    float speedtargetMul = 1;  // 0.7 .. 1.3
    float fakeSpeedTimeCount = 0;
    float fakeSpeedTimeLoop = 5;  // s between factor draws
    bool isUnlockEndless = false;  // template setting: faster lane changes
    bool isTurnLeft = false;
    engine::Ref<engine::Rigidbody> gameObjectsRigidBody;  // added when knocked away
    bool isLeft = false;

    BotType botType() const { return _botType; }
    void SetBotType(BotType value);
    void SetBotIndex(int index) { botIndex = index; }
    void SetSpeed(float value);
    void SetNextBot(AIController* controller) { nextBot = controller; }
    void UseFakeLight(bool isUse);
    void UseFakeShadow(bool isLong);

    void StartGame(AIManager* _aiManager, KRT::VehicleController* _player);

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The lane change, started by the car itself once the player is near; public for tests.
    void TurnLeft();
    void TurnRight();
    // Lane-change timing at a player speed (m/s): the tween's delay and duration (s).
    static void TurnTiming(float playerSpeed, bool unlockEndless, float& delay, float& duration);
    // The indicator a Turn car blinks, by lane and direction (true: the left one).
    static bool BlinksLeft(int lane, bool reverse);

private:
    void Step(float dt);
    void Remove();
    void Turn(bool left);
    void KnockAwayByPlayer(engine::GameObject* playerObject, const engine::Vector3& c);
    // The rigid body and push of a knocked car; `boosted` is the player's boost push.
    void Knock(const engine::Vector3& c, bool boosted);
    void StopDriving();
    void StartRemoval();
    engine::Sequence Decelerate();
    engine::Sequence RemoveAfterHit();
    void RecycleNow();
    void Show(engine::GameObject* o, bool on);

    BotType _botType = BotType::Random;
    float turnTime_ = 0;  // s into the running lane change
    float turnYaw_ = 0;   // degrees at its start
    engine::Ref<HitCheckForBot> hitCheck_;
};
