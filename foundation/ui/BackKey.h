#pragma once
// The desktop's Esc key, as a player expects it: it presses the back (or close) button of
// the popup on top, and in a live race, where the HUD is on top, pauses it. A popup takes
// part by naming its `backButtons`; one that names none ignores Esc (the result screens,
// say, whose way on is the player's choice). Lives beside the UI manager. Main thread.
#include "engine/core/Component.h"

class popupBase;

class BackKey : public engine::Component {
public:
    void Update() override;
    // What Esc does now; public for tests.
    void OnBack();

private:
    static popupBase* TopPopup();
};
