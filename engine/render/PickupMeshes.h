#pragma once
// The pickups on the road, centred on the origin, about a metre across.
#include "engine/render/Mesh.h"

namespace engine {

class PickupMeshes {
public:
    static MeshPtr Coin();     // a disc standing up, facing -z: slots "gold", "edge"
    static MeshPtr Diamond();  // a cut gem, point down: slot "gem"
    static MeshPtr NitroCan(); // a bottle standing up: slots "body", "cap"
};

} // namespace engine
