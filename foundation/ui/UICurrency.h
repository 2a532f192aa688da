#pragma once
// The gold and diamond counters of a screen. Setting a value counts its label from the
// value shown to the new one in a quarter second of game time and stores it; a value
// equal to the stored one starts no count. Missing labels are skipped. Main thread only.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class UICurrency : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.25f;

    engine::Ref<engine::Text> goldValueText;
    engine::Ref<engine::Text> diaMondVaueText;

    int currentGold() const { return _currentGold; }
    void SetCurrentGold(int value);
    int currentDiamond() const { return _currentDiamond; }
    void SetCurrentDiamond(int value);

    void UpdateGoldValue(int value);
    void UpdateDiamondValue(int value);
    // Counts both labels down to 0 and stores 0.
    void ResetValue();

private:
    int _currentGold = 0;
    int _currentDiamond = 0;
};
