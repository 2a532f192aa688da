#pragma once
// Shows a car's plate number only while the main camera is in front of the plate.
// World-space labels are drawn over the scene without a depth test, so a number
// seen from the front of the car would show through the body. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class PlateNumberFacing : public engine::Component {
public:
    engine::Ref<engine::Text> label;  // the number, a child of this object

    void LateUpdate() override;
};
