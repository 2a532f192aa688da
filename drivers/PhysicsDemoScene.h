#pragma once
// `turbolane --scene physics_demo`: a box car dropped onto a road on four wheel
// colliders, driven with the arrow keys (or a pad) by forces at its wheel contacts,
// with crates, barrels and walls to run into. R sets the car upright again.
#include "engine/core/SceneManager.h"

void BuildPhysicsDemoScene(engine::Scene scene);
