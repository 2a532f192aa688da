#pragma once
// Clips everything below it to its rect (axis-aligned on screen: a rotated mask clips
// to the box around it), for drawing and for pointer hits alike. A graphic on the mask's
// own object draws only when showMaskGraphic is set. Scroll views put one on their
// viewport. Main thread only.
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    using KindOwner = Mask;
    static constexpr uint32_t kOwnKind = ComponentKind::Mask;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    bool showMaskGraphic = true;
};

} // namespace engine
