#pragma once
// A decorative spinner: turns its object about one of its own axes at `speed` degrees
// per second of game time. The axis is taken from rotateType when the object is created.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BasicRotate : public engine::Component {
public:
    enum class RotateType { X = 0, Y = 1, Z = 2 };

    RotateType rotateType = RotateType::Y;
    engine::Vector3 rotation{0.0f, 1.0f, 0.0f};  // the axis
    float speed = 10;  // degrees per second

    void Awake() override;
    void Update() override;
};
