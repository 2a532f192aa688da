#pragma once
// Keeps a stand-in ad canvas's whole 1920x1080 reference inside the window: it matches
// the window's height when the window is wider than 16:9 and its width when narrower, so
// a card laid out on that reference is never cut at any window size. Main thread.
#include "engine/core/Component.h"

namespace sdk::ads {

class OverlayFit : public engine::Component {
public:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

} // namespace sdk::ads
