#pragma once
// The lesson overlays, standing in for editor-made scene data: the in-race overlay on the
// HUD (dimmer, pointing hand with its "point", "tiltLeft" and "tiltRight" states, marker,
// text, tilt icon) and the garage walkthrough overlay (dimmer, copies, press button).
namespace engine {
class Transform;
}
class TutorialIngameManager;
class TutorialManager;
class UIIngameController;

namespace TutorialOverlayBuilder {

// Over everything else on `screen` (the in-race screen); built inactive, set on the HUD.
TutorialIngameManager* BuildIngame(UIIngameController* hud, engine::Transform* screen);
// A full-screen overlay under `canvas`, built inactive; the walkthrough finds the garage
// parts when it starts.
TutorialManager* BuildGarage(engine::Transform* canvas);

} // namespace TutorialOverlayBuilder
