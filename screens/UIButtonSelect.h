#pragma once
// A selectable tile of the race set-up screens: its button reports the tile through
// OnSelected, and its highlight shows the choice. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class UIButtonSelect : public engine::Component {
public:
    engine::Ref<engine::Button> button;         // the button on this object when unset
    engine::Ref<engine::GameObject> activeImg;  // the highlight
    engine::Event<UIButtonSelect*> OnSelected;

    void Start() override;
    void OnActive();
    void OnDeActive();
};
