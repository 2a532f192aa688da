#pragma once
// `turbolane --scene render_demo`: a lit, fogged, bending road with traffic and pickups,
// built from the engine's procedural meshes, to show the renderer at work.
#include "engine/core/SceneManager.h"

void BuildRenderDemoScene(engine::Scene scene);
