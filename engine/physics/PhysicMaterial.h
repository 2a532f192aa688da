#pragma once
// Surface of a collider: friction and bounce for the world's own contacts, and an
// identity that game code compares (ground-surface tables key on the material object).
// Materials are shared by pointer; a fresh material is distinct from none and from
// every other material even when its values are equal. Main thread only.
#include <memory>
#include <string>

namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial {
public:
    explicit PhysicMaterial(std::string materialName = "") : name(std::move(materialName)) {}

    static std::shared_ptr<PhysicMaterial> Create(std::string name, float dynamicFriction = 0.6f,
                                                  float staticFriction = 0.6f, float bounciness = 0.0f);

    // How two surfaces' values combine; where the two modes differ, the one later in
    // the enumeration wins (Maximum over Multiply over Minimum over Average).
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    std::string name;
    // The world's solver has one friction coefficient per contact: it uses dynamicFriction.
    // staticFriction is kept for the data that sets it.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  // 0 no bounce .. 1 fully elastic
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;

} // namespace engine
