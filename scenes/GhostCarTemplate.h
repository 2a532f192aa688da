#pragma once
// The race scenes' ghost: the template "GhostCar" (the race car's body, see-through,
// with no shadow, body or collider, so nothing can touch it) and the scene's
// GhostManager with its recorder and replay, `isPlay` off as the race scenes ship.
// Main thread only.
class GhostManager;

namespace GhostCarTemplate {

inline constexpr const char* kName = "GhostCar";
// Registers the template with the current engine (idempotent).
void Register();
// Adds the "GhostManager" object to the scene being built.
GhostManager* AddToScene();

} // namespace GhostCarTemplate
