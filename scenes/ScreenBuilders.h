#pragma once
// Scene data of the main canvas's screens, built in code and laid out in the 1920x1080
// reference space: the full screens of the flow (race set-up, in-race, settings, result,
// lose, event and event result; the set-up, settings and lose screens come from their own
// builders), the popups shown over them (gift, rent; the rate popup is built by its own
// builder) and the in-race HUD with its race buttons. Screens whose own issue has not
// landed are titled panels with the buttons the race loop needs. Everything is built inactive
// except the HUD's own object; UIManager hides and shows the screens.
namespace engine {
class Transform;
}
class UIManager;
class UIIngameController;

namespace ScreenBuilders {

// The full screens and popups under `canvas`, assigned to `ui`'s fields.
void BuildScreens(UIManager* ui, engine::Transform* canvas);
// The in-race screen (pupIngame) with the HUD, its companions and the race buttons
// under `canvas`, assigned to `ui`'s fields.
UIIngameController* BuildIngame(UIManager* ui, engine::Transform* canvas);

} // namespace ScreenBuilders
