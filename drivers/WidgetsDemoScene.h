#pragma once
// "widgets_demo": the shared widgets on their own, for looking at them: an ordinary
// loading with tips, a toast of each kind, the currency counters counting, then the
// versus layout of a duel with the opponent search and its reveal. One pass of about
// 19 s; screenshots at chosen --seconds show each stage.
#include "engine/core/SceneManager.h"

void BuildWidgetsDemoScene(engine::Scene scene);
