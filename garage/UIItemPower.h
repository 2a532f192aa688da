#pragma once
// The garage's item power line: the stat an item raises and by how much, as
// "TYPE +n%" with the number in green, and the stat's icon. Shown in the wheel, rim
// and body-kit shops. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

struct ItemDataBase;

class UIItemPower : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> valueText;  // rich text
    engine::Ref<engine::GameObject> infor;  // the panel
    std::vector<engine::SpritePtr> powerIconList;  // entry k: power type k + 1

    // Nothing for a null item or without the icon or the text.
    void SetStats(const ItemDataBase* item);
    void ShowLastInfor(bool show);
    void OnDisable() override;
};
