#pragma once
// One pickup on the road (gold, diamond or nitro, by `type`), pooled by the item
// manager. While armed: the player touching it collects it, the rival touching it takes
// it away without effect, and once it is more than 10 m behind the player in a live
// race it is recycled uncollected. Each way it disarms and hands itself back to the
// spawner. Main thread (physics steps and trigger callbacks).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/car/ItemType.h"

class AISpawn;
class GameRaceController;
namespace engine {
class Collider;
}

class ItemTrigger : public engine::Component {
public:
    static constexpr float kPassedBehind = 10.0f;  // m

    engine::Ref<AISpawn> spawner;
    ItemType type = ItemType::GOLD;  // template setting
    bool isActive = true;
    engine::Ref<GameRaceController> raceController;

    // Sets the spawner and race when unset, and arms the pickup.
    void SetStart(AISpawn* _spawner, GameRaceController* _raceController);
    void Active() { isActive = true; }
    void DeActive() { isActive = false; }

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void HandBack(bool collected);
};
