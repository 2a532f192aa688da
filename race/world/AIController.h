#pragma once
// One traffic car. For now a stand-in: the car stands still in its lane (it is not
// moved, woken or pooled) and only decides its contact with the player: hitting its
// rear kills the player, a side touch or any touch while boosting knocks it off the
// road (scored as destroyed). The traffic-cars issue builds the driving car, its lane
// changes, gaps, pool and the rival's contacts. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/data/BotType.h"

namespace engine {
class BoxCollider;
class Collider;
}

class AIController : public engine::Component {
public:
    int laneIndex = 0;
    bool isReverse = false;  // oncoming
    int laneCount = 4;
    int botIndex = 0;        // the row it was placed at
    BotType botType = BotType::Random;
    bool aiTrigger = false;  // a contact has been handled
    float botLengthDeadCheck = 1.0f;  // m ahead of its rear end that still counts as a rear hit
    engine::Ref<engine::BoxCollider> box;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

// The near-miss sensor on a child of each traffic car: the player passing through it
// scores one near miss when it leaves, once per car.
class HitCheckForBot : public engine::Component {
public:
    int point = 1;  // not used
    bool isTrgger = false;  // already counted
    engine::Ref<AIController> controller;
    bool isLeft = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
