#pragma once
// Builds a drivable-looking car object tree from a CarMeshSet and a CarLook:
//   Car
//     Body (paint/trim/lights/taillights)   Cabin (paint/glass)
//     BodyKit (mount) -> Spoiler            Plate (mount) -> PlateMesh
//     Wheel_FL / FR / RL / RR, each with TyreMount -> Tyre and RimMount -> Rim
//     Shadow (a soft dark patch on the ground)
// Mounts hold their item as the first child, so a shop can swap it. Materials come
// from the look and are shared between cars so the renderer can batch them.
// Main thread only.
#include "content/CarMeshes.h"
#include "engine/render/Material.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

namespace content {

struct CarLook {
    engine::MaterialPtr paint, glass, trim, lights, tailLights, tyre, rim, plate, shadow;
    // Shared materials for every part but the paint, which is made from `paint`.
    static CarLook WithPaint(const engine::Color& paint);
    static CarLook WithPaint(engine::MaterialPtr paint);
};

struct CarParts {
    engine::GameObject* root = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* cabin = nullptr;
    engine::Transform* bodyKitMount = nullptr;
    engine::Transform* plateMount = nullptr;
    std::array<engine::Transform*, 4> wheels{};       // FL, FR, RL, RR (turn these to spin)
    std::array<engine::Transform*, 4> tyreMounts{};
    std::array<engine::Transform*, 4> rimMounts{};
    engine::Transform* shadow = nullptr;
};

class CarAssembly {
public:
    static CarParts Build(const CarShape& shape, const CarMeshSet& meshes, const CarLook& look,
                          std::string name = "Car", engine::Transform* parent = nullptr);
};

} // namespace content
