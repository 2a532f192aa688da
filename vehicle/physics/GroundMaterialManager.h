#pragma once
// The race's table of ground surfaces; the race hands it to the player's car and the
// rival. Main thread only.
#include "engine/core/Component.h"
#include "vehicle/physics/GroundMaterial.h"

#include <vector>

namespace KRT {

class GroundMaterialManager : public engine::Component {
public:
    std::vector<std::shared_ptr<GroundMaterial>> groundMaterials;

    // The first entry whose physicMaterial is `physicMaterial` (an entry without one
    // matches colliders without one), else null.
    GroundMaterialPtr GetGroundMaterial(const engine::PhysicMaterialPtr& physicMaterial) const;
};

} // namespace KRT
