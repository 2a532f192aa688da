#pragma once
// A tooltip: `toolTip` shows exactly while its condition holds, checked by ShowToolTip
// (the event screens call it on every timer tick) and, with checkWhenEnable, whenever the
// tooltip becomes active. With a pop-in on the same object it pops in on activation and
// again every 3 s of unscaled time until it becomes inactive; the repeat is a delayed
// call with the id "ToolTip_<id>", ids handed out from 1 at start. Main thread only.
#include "engine/core/Component.h"
#include "foundation/ui/ToolTipCondition.h"

#include <string>

namespace engine {
class GameObject;
}
class UIAnimBase;

class UIToolTip : public engine::Component {
public:
    static constexpr float kRepeatSeconds = 3;
    static inline int toolTipIndex = 0;  // the last id handed out

    bool checkWhenEnable = false;
    engine::Ref<engine::GameObject> toolTip;
    ToolTipCondition activeEvent;
    engine::Ref<UIAnimBase> anim;  // taken at start
    int toolTipId = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowToolTip();
    std::string RepeatId() const { return "ToolTip_" + std::to_string(toolTipId); }

private:
    void PopIn();
};
