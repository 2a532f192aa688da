#pragma once
// Build index 0: the splash controller and its overlay, both kept for the whole run.
#include "engine/core/SceneManager.h"

void BuildSplashScene(engine::Scene scene);
