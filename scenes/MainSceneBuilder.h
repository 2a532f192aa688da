#pragma once
// The main scene: the managers and the one UI canvas with every screen and popup. It is
// loaded replacing the splash scene and never unloaded.
#include "engine/core/SceneManager.h"

void BuildMainScene(engine::Scene scene);
