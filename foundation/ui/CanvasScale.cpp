/*
 * Sets the canvas scaler's match value from the screen's shape: Awake saves the scene's value
 * before Apply first overwrites it, and LateUpdate applies the rule again when the screen size has
 * changed.
 */
#include "foundation/ui/CanvasScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

float CanvasScale::MatchFor(float width, float height, float sceneMatch) {
    // Also catches a NaN height and avoids dividing by zero. A 1024 by 768 screen gives 1.33 and
    // so matches width (0).
    if (!(height > 0)) return sceneMatch;
    return width / height < kWideAspect ? 0.0f : sceneMatch;
}

void CanvasScale::Awake() {
    if (engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>()) sceneMatch_ = scaler->matchWidthOrHeight;
    Apply();
}

void CanvasScale::LateUpdate() {
    if (engine::Canvas::ScreenSize() != appliedFor_) Apply();
}

void CanvasScale::Apply() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    appliedFor_ = engine::Canvas::ScreenSize();
    scaler->matchWidthOrHeight = MatchFor(appliedFor_.x, appliedFor_.y, sceneMatch_);
}
