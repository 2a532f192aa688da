/*
 * Looks up a ground surface by comparing physics material pointers in table order, skipping null
 * entries, and names surface types.
 */
#include "vehicle/physics/GroundMaterialManager.h"

namespace KRT {

GroundMaterialPtr GroundMaterialManager::GetGroundMaterial(const engine::PhysicMaterialPtr& physicMaterial) const {
    for (const auto& entry : groundMaterials)
        if (entry && entry->physicMaterial == physicMaterial) return entry;
    return nullptr;
}

const char* ToString(SurfaceType v) {
    switch (v) {
    case SurfaceType::Hard: return "Hard";
    case SurfaceType::Soft: return "Soft";
    }
    // Reached only by a value outside the enum.
    return "Unknown";
}

} // namespace KRT
