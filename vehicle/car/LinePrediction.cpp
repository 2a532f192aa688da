#include "vehicle/car/LinePrediction.h"

#include <vector>

#include "engine/render/LineRenderer.h"

void LinePrediction::DrawLine(engine::Vector3 /*start*/, engine::Vector3 /*end*/) {
    if (!lineRendererHit || !lineRendererDead) return;
    // The point lists are made and left empty: the line is never shown.
    std::vector<engine::Vector3> hitPoints;
    std::vector<engine::Vector3> deadPoints;
}
