#pragma once
// What the rival car template adds to a race car: the sensor origins of its driver at the
// front bumper and the name tag over the roof. Called by the template factory for every
// rival car; `front` is the local z of the body's front face (m).
namespace engine {
class GameObject;
}
class AIVehicleInput;

namespace RivalParts {

void Fit(engine::GameObject* car, AIVehicleInput* driver, float front);

} // namespace RivalParts
