#pragma once
// The in-race lesson's trigger, hung on one traffic car by the road placement. The
// player's first entry outside a running lesson consumes it and, when the pass fits the
// lesson (for DestroyBot: 2 m < side gap < 5.5 m at more than 15 m/s), asks the race to
// open it; from then on every physics step after the player has passed the car tells
// the race the lesson is over. Main thread (trigger callbacks and physics steps).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/data/TutorialID.h"

class GameController;
namespace engine {
class Collider;
class Transform;
}

class TutorialTrigger : public engine::Component {
public:
    engine::Ref<engine::Transform> targetBot;
    bool isTrigger = false;  // the player has entered once
    engine::Ref<GameController> gameController;
    TutorialID tutorialID = TutorialID::None;

    void SetTarget(engine::Transform* target, TutorialID value);
    void ResetID(TutorialID newID) { tutorialID = newID; }
    // True when the target car drives toward the player.
    bool GetBotReverse() const;

    void OnTriggerEnter(engine::Collider* other) override;
    void FixedUpdate() override;

    // Whether an entry at side gap `d` (m), player speed (m/s) and boost asks for the lesson.
    static bool WantsLesson(TutorialID id, float d, float playerSpeed, bool boosting);
};
