#pragma once
// The engine modules' demo scenes (render_demo, physics_demo, ui_demo, widgets_demo),
// added to the named scenes that `turbolane --scene NAME` opens.
namespace Demos {

void Register();

} // namespace Demos
