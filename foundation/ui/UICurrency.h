#pragma once
// The gold and diamond counters of a screen. For now a stand-in that writes the values at
// once; the shared-widgets issue adds the count-ups.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class UICurrency : public engine::Component {
public:
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> diamondText;
    int currentGold = 0;
    int currentDiamond = 0;

    void UpdateGoldValue(int value);
    void UpdateDiamondValue(int value);
    void ResetValue();
};
