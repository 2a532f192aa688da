#pragma once
// The finish line's trigger, on the finish template. The player crossing it while the
// race is live completes the race and shows `finishVFX`; the rival crossing it ends the
// rival's drive, records its result and makes it immune to crashes, live race or not.
// Tags are read from the collider's object or, for a car's child collider, its body's.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
}

class FinishTrigger : public engine::Component {
public:
    engine::Ref<engine::GameObject> finishVFX;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The tagged car object a collider belongs to: its own object when tagged, else its body's.
    static engine::GameObject* CarObject(engine::Collider* other, const char* tag);
};
