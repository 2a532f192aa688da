#pragma once
// The one path mark of a part-by-part race (Endless, Challenge, Event, Dual): a trigger
// across the road. The player crossing it while it is armed asks the spawner for the
// next road part; the spawner then moves it one part length further. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AISpawn;
namespace engine {
class Collider;
}

class EndPathTrigger : public engine::Component {
public:
    engine::Ref<AISpawn> spawner;
    bool isActive = true;

    // Sets the spawner and arms the mark.
    void SetAiSpawnManager(AISpawn* _spawner);
    void Active() { isActive = true; }
    void DeActive() { isActive = false; }

    void OnTriggerEnter(engine::Collider* other) override;
};
