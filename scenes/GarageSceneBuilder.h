#pragma once
// The garage content scene "gara": the showroom stage the garage screen sits over.
#include "engine/core/SceneManager.h"

void BuildGarageScene(engine::Scene scene);
