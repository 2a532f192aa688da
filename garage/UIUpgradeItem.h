#pragma once
// One row of the upgrade view: the level bar, the value one level adds, the gold price
// (or "MAX" once the line is full, with the button off and no coin) and the row's icon,
// which the gift popup's offer shows. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
struct UpgradeItem;

class UIUpgradeItem : public engine::Component {
public:
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Image> process;  // filled: level / maxLevel
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> valueExtra;
    engine::Ref<engine::GameObject> goldIcon;
    engine::Ref<engine::Image> upgradeIcon;

    // The value text's step per level, as a fraction of the line's base value.
    static constexpr float kValueStep = 0.025f;

    void OnUIChange(const UpgradeItem* item, int price);
};
