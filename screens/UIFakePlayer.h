#pragma once
// The name tag over the Event and Dual rival: a world-space canvas with the fake
// opponent's name (upper case) and flag. Hidden until the race fills it. The tag turns
// each frame to face the main camera, which is what a rotation constraint with the
// camera as its source would do. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/app/GameManager.h"

namespace engine {
class Canvas;
class Image;
class Text;
} // namespace engine

class UIFakePlayer : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Text> displayName;
    engine::Ref<engine::Image> avatar;  // the flag

    void Awake() override;
    void FillData(const FakeInfor& data);
    void LateUpdate() override;
};
