#pragma once
// The pickups on the road, centred on the origin, about a metre across.
#include "engine/render/Mesh.h"

namespace content {

class PickupMeshes {
public:
    static engine::MeshPtr Coin();     // a disc standing up, facing -z: slots "gold", "edge"
    static engine::MeshPtr Diamond();  // a cut gem, point down: slot "gem"
    static engine::MeshPtr NitroCan(); // a bottle standing up: slots "body", "cap"
};

} // namespace content
