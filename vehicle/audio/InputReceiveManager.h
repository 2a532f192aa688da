#pragma once
// The UI click sound outside races: when the first touch begins over the UI, the click
// plays once, then nothing for the click clip's length (the debounce). It also records
// whether the last touch began over the UI, which the showroom reads to tell a drag of
// the car from a press on a button. One instance (the first wins). Main thread only.
#include "engine/core/Ref.h"
#include "foundation/app/StaticInstance.h"

class SoundFX;
class UIManager;

class InputReceiveManager : public Singleton<InputReceiveManager> {
public:
    static constexpr float kDefaultClickTime = 0.5f;  // s, when there is no click clip

    bool isOverUI = true;
    engine::Ref<UIManager> uiManager;
    engine::Ref<SoundFX> soundFX;
    float clickTime = 1;  // s, set at start from the click clip
    bool isClick = false;

    void Start() override;
    void Update() override;

private:
    void Click();
    engine::Sequence DoClickCooldown(float seconds);
};
