#pragma once
// One mount point on a car template (body kit, rim, tyre, plate). The item shown is the
// mount's first child; a change replaces that child only, so other children a template
// hangs under the mount stay. Main thread only.
#include "engine/core/Component.h"

#include <string_view>

namespace engine {
class GameObject;
}

class CargarageItem : public engine::Component {
public:
    // Builds the item template under the mount, keeping the template's own local
    // placement, after removing the current first child at once (so the new item is the
    // first child straight away). An empty or unknown template changes nothing.
    // Returns the new item, or null.
    engine::GameObject* OnItemChanged(std::string_view itemTemplate);
};
