/*
 * Chooses whether a canvas scales by height or by width, on waking and again in each LateUpdate,
 * so a resized window is followed.
 */
#include "sdk/ads/OverlayFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sdk::ads {

void OverlayFit::Apply() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    engine::Vector2 screen = engine::Canvas::ScreenSize();
    engine::Vector2 reference = scaler->referenceResolution;
    if (!(screen.y > 0) || !(reference.y > 0)) return;
    // For a 1920x1080 reference (1.78), a 2560x1080 window (2.37) matches height and a 1024x768
    // one (1.33) matches width.
    scaler->matchWidthOrHeight = screen.x / screen.y >= reference.x / reference.y ? 1.0f : 0.0f;
}

} // namespace sdk::ads
