#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Spins its object about the vertical at 100 degrees per second of game time, from the
// angles it has when it starts.
class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100;

    engine::Vector3 angle{0.0f};  // Euler angles, degrees

    void Start() override;
    void Update() override;
};
