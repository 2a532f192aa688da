#pragma once
// The game's scene list: the build list (index 0 boots first) and the named extra scenes
// (the drivable test car; the drivers library adds the demos of the engine modules) that
// `turbolane --scene NAME` can open directly.
#include "engine/core/SceneManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace SceneRegistry {

// Fills the engine's build list with the game's scenes, scene 0 first.
void RegisterBuildList();
// Adds (or replaces) a named scene outside the build list; `name` must outlive the
// program (a literal).
void AddNamedScene(const char* name, engine::SceneFactory factory);
// Named scenes outside the build list; false when the name is unknown.
bool HasNamedScene(std::string_view name);
std::vector<std::string> NamedScenes();
// Loads a scene by name: a build-list scene, else a named one (added to the build list
// first). Null when the name is unknown.
engine::AsyncOperationPtr LoadByName(std::string_view name);

} // namespace SceneRegistry
