#pragma once
// The cars the showroom spawns: one template per catalogue car named "<car>_Garage"
// (TemplateNames), a procedural car on a dynamic body with its dressing wired, resting
// on y = 0 at its origin. Main thread only.
#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace GarageCarTemplates {

// Registers every garage car template and the item looks with the running engine;
// once per engine.
void Register();
engine::GameObject* BuildGarageCar(std::string_view templateName, engine::Transform* parent);

} // namespace GarageCarTemplates
