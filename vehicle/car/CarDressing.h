#pragma once
// The race car's lamps, camera points, particle effects and boost sound, as a car
// template would carry them: head lights (lamps and a spot light), brake lights,
// indicators, the in-car and outside camera points, nitro flames, exhaust, impact
// sparks, crash fire and the three pickup bursts, wired into the car's visual stats,
// effects and nitro. Needs nothing of a window.
namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {
struct CarShape;
} // namespace content

namespace CarDressing {

// `look` is the car's visual root, its local y = 0 on the ground.
void Dress(engine::GameObject* car, engine::Transform* look, const content::CarShape& shape);

} // namespace CarDressing
