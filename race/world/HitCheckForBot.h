#pragma once
// The near-miss sensor: a trigger volume on a child of each traffic car, about a lane
// wide on each side. The player entering it plays the pass sound; the player leaving it
// while the race is live scores one near miss, once per life of the car (the car's
// StartGame clears the counted mark). Nothing once the car has been hit. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AIController;
namespace engine {
class Collider;
}

class HitCheckForBot : public engine::Component {
public:
    int point = 1;          // not used
    bool isTrgger = false;  // already counted in this life of the car
    engine::Ref<AIController> controller;
    bool isLeft = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
