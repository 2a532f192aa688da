#pragma once
// `turbolane --scene ui_demo`: every UI widget on one screen (images, sliced panels,
// fills, rich text, buttons, a hold button, toggles, a slider, an input field, a scroll
// list, a grid, an animator, a popup that slides in) working with mouse and keys.
// Space pauses the game clock (time scale 0) to show what keeps running unscaled;
// Left and Right move the slider; P opens or closes the popup.
#include "engine/core/SceneManager.h"

void BuildUiDemoScene(engine::Scene scene);
