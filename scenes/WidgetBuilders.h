#pragma once
// Scene data of the shared widgets, built in code: the loading screen with its tips,
// backgrounds and versus layout, the toast with its colours and clips, and the debug and
// quality tools. The main and splash scene factories call these.
namespace engine {
class Transform;
}
class DebugManager;
class UILoading;
class UIManager;
class UIToast;

namespace WidgetBuilders {

// The loading screen under `canvas` (inactive until first shown).
UILoading* BuildLoadingScreen(engine::Transform* canvas);
// The toast under `canvas`, above the screens (inactive until first shown).
UIToast* BuildToast(engine::Transform* canvas);
// The developer and quality tools around the built screens of `ui`: the debug menu in the
// garage with the version label that opens it, the hide-UI key on the screens' canvas,
// the graphics row of the settings screen with its quality manager, canvas scaling for
// narrow screens and the wiggle of the race's rewarded-ad button.
void BuildTools(UIManager* ui, DebugManager* debug);
// Canvas scaling for narrow screens on a canvas built elsewhere (the splash overlay).
void AddCanvasScale(engine::Transform* canvas);

} // namespace WidgetBuilders
