#pragma once
// One sample of a recorded car: when it was taken and where the car stood. Written to
// and read from the recording file by field name, in this order. Plain data; any thread.
#include "engine/core/Math.h"
#include "engine/io/JsonMap.h"

struct GhostShot {
    float timeMark = 0.0f;                              // ms on the recorder's clock
    engine::Vector3 posMark{0.0f};                      // world position
    engine::Quaternion rotMark = engine::Quat::Identity();  // world rotation

    static void Fields(engine::JsonFields<GhostShot>& f) {
        f("timeMark", &GhostShot::timeMark)("posMark", &GhostShot::posMark)("rotMark", &GhostShot::rotMark);
    }
};
