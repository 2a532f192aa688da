#pragma once
// Visits the graphics of a canvas tree in draw order with the state the tree above
// them gives (group alpha, raycast blocking, mask clip). Shared by the batcher and the
// raycaster so what is drawn and what is hit always agree. Internal to engine/ui.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <functional>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

struct UiWalkState {
    float alpha = 1.0f;
    bool raycastBlocked = false;  // a canvas group above blocks raycasts
    bool clipped = false;
    Rect clip;            // canvas world space (screen pixels for overlay canvases)
    bool maskGraphicHidden = false;  // a mask's own graphic with showMaskGraphic off
};

// `fn` is called for every active, enabled graphic; canvases nested with
// overrideSorting are left to their own walk.
void WalkCanvas(Canvas* canvas, const std::function<void(Graphic&, const UiWalkState&)>& fn);

} // namespace engine
