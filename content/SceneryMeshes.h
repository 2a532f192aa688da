#pragma once
// Roadside scenery, standing on y = 0 and centred on x = z = 0.
#include "engine/render/Mesh.h"

namespace content {

class SceneryMeshes {
public:
    // A block with rows of windows and a roof slab: slots "wall", "window", "roof".
    static engine::MeshPtr Building(float width = 12.0f, float depth = 12.0f, float height = 24.0f, float floorHeight = 3.0f);
    // A trunk with a crown (round or two cones): slots "trunk", "leaves".
    static engine::MeshPtr Tree(float height = 6.0f, bool round = false);
};

} // namespace content
