/*
 * Makes shared surface materials and reduces two surfaces' values to the single number a contact
 * needs.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

std::shared_ptr<PhysicMaterial> PhysicMaterial::Create(std::string name, float dynamicFriction, float staticFriction,
                                                       float bounciness) {
    auto m = std::make_shared<PhysicMaterial>(std::move(name));
    m->dynamicFriction = dynamicFriction;
    m->staticFriction = staticFriction;
    m->bounciness = bounciness;
    return m;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Taking the larger mode relies on the order of the enumeration, so reordering it changes the
    // results. Values 0.5 and 0.4 with Minimum and Multiply use Multiply and give 0.2.
    switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average:
    default: return (a + b) * 0.5f;
    }
}

} // namespace engine
