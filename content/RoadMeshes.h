#pragma once
// The road and what lines it, built along +z from z = 0. Lane i is centred at
// x = -i * laneWidth (the race's lane rule), so lane 0 is the rightmost.
#include "engine/render/Mesh.h"

namespace content {

struct RoadSettings {
    int laneCount = 4;
    float laneWidth = 3.5f;      // m
    float length = 50.0f;        // m along +z
    float shoulderWidth = 2.0f;  // m on each side
    float markWidth = 0.15f;     // m
    float dashLength = 3.0f;     // m
    float gapLength = 6.0f;      // m
    int solidDivider = -1;       // divider after this lane is solid (two-way roads); -1 none
    float step = 5.0f;           // m between cross-sections, so the curved-world bend stays smooth
};

class RoadMeshes {
public:
    // Slots: "asphalt", "marks", "shoulder".
    static engine::MeshPtr RoadSegment(const RoadSettings& s = {});
    // A guard rail along +z with a post every 4 m: slots "post", "rail".
    static engine::MeshPtr Barrier(float length = 50.0f, float height = 0.9f);
    // An arched tunnel along +z, open at both ends, in 5 m sections: slots "wall", "lamp".
    static engine::MeshPtr Tunnel(float innerWidth = 16.0f, float height = 7.0f, float length = 50.0f);
};

} // namespace content
