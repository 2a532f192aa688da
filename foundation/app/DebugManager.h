#pragma once
// The developer menu: grants currency and unlocks every car. It is off in normal play
// (the start-up switches it off) and opens only when the tap counter, raised by taps on a
// version label, reaches exactly 10; an eleventh tap closes it and starts the count
// again. Every version label that becomes active resets the counter. Its state is not
// saved. Persistent; main thread only.
#include "foundation/app/StaticInstance.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine
class VersionInfo;

class DebugManager : public PersistentSingleton<DebugManager> {
public:
    static constexpr int kTapsToOpen = 10;
    static constexpr int kAddGold = 100000;
    static constexpr int kAddDiamond = 10000;

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::GameObject> ingameUI;  // the menu in a race
    engine::Ref<engine::GameObject> homeUI;    // the menu in the garage
    engine::Ref<engine::Button> unlockAll;
    engine::Ref<engine::Button> addGold;
    std::vector<engine::Ref<VersionInfo>> versions;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    // The tap counter of Instance(); 0 and no effect without a menu.
    static int Count();
    static void SetCount(int value);

    void Start() override;
    void UnlockAll();
    void OnAddGold();

private:
    bool isOn_ = true;
    int count_ = 0;
};
