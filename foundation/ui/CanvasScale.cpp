#include "foundation/ui/CanvasScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

float CanvasScale::MatchFor(float width, float height, float sceneMatch) {
    if (!(height > 0)) return sceneMatch;
    return width / height < kWideAspect ? 0.0f : sceneMatch;
}

void CanvasScale::Awake() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    engine::Vector2 screen = engine::Canvas::ScreenSize();
    scaler->matchWidthOrHeight = MatchFor(screen.x, screen.y, scaler->matchWidthOrHeight);
}
