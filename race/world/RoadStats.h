#pragma once
// The settings of one authored road segment: its collider (whose size gives the segment's
// length and, divided by the lanes, the lane width), the lane count, the night and
// shadow looks, and the curved-world bend the race applies.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class RoadStats : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> roadCollider;
    int roadLane = 4;
    bool lightOn = false;     // night road: cars switch their lights on
    bool shadowLong = false;  // traffic uses long shadows
    bool isUseCurved = true;
    bool randomCurvedValue = true;  // a random bend rather than curverConfig
    engine::Vector2 curverConfig{0.0f, 0.0f};
    float distanceCurvedConfig = 40.0f;
};
