#pragma once
// One finger (or the mouse standing in for one) as the game reads it each frame.
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::string_view ToString(TouchPhase phase);

struct Touch {
    int fingerId = -1;            // unique among the touches of a frame; reused after the lift
    Vector2 position{0.0f};     // screen pixels, origin bottom-left
    Vector2 deltaPosition{0.0f}; // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace engine
