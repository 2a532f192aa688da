/*
 * Hands four scene builders to the scene registry under fixed names. The builders are passed as
 * functions, so registering them builds no scene.
 */
#include "drivers/Demos.h"

#include "drivers/PhysicsDemoScene.h"
#include "drivers/RenderDemoScene.h"
#include "drivers/UiDemoScene.h"
#include "drivers/WidgetsDemoScene.h"
#include "scenes/SceneRegistry.h"

namespace Demos {

void Register() {
    SceneRegistry::AddNamedScene("render_demo", BuildRenderDemoScene);
    SceneRegistry::AddNamedScene("physics_demo", BuildPhysicsDemoScene);
    SceneRegistry::AddNamedScene("ui_demo", BuildUiDemoScene);
    SceneRegistry::AddNamedScene("widgets_demo", BuildWidgetsDemoScene);
}

} // namespace Demos
