#pragma once
// The name tag over the Event and Dual rival: a world-space canvas with the fake
// opponent's name and flag. For now a stand-in: FillData shows the name (the flag image
// stays hidden until the flags issue brings flag pictures), and the tag turns each frame
// to face the main camera in place of a rotation constraint. Main thread only.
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

    void FillData(const FakeInfor& data);
    void LateUpdate() override;
};
