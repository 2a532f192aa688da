/*
 * Makes the canvas scaler match width on screens narrower than 16:9 and the scene's own value
 * otherwise, reapplied when the screen size changes.
 */
#include "engine/ui/CanvasScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScale::MatchFor(float width, float height, float sceneMatch) {
    if (!(height > 0)) return sceneMatch;
    // 1024x768 is about 1.33, giving 0; 2560x1080 is about 2.37, giving sceneMatch.
    return width / height < kWideAspect ? 0.0f : sceneMatch;
}

void CanvasScale::Awake() {
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>()) sceneMatch_ = scaler->matchWidthOrHeight;
    Apply();
}

void CanvasScale::LateUpdate() {
    if (Canvas::ScreenSize() != appliedFor_) Apply();
}

void CanvasScale::Apply() {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler) return;
    appliedFor_ = Canvas::ScreenSize();
    scaler->matchWidthOrHeight = MatchFor(appliedFor_.x, appliedFor_.y, sceneMatch_);
}

} // namespace engine
