#pragma once
// The race scenes: one factory per scene base (city, desert, coast, event) and theme
// (day, sunset, night, fog), named "<base>_<theme>" in lower case, as the race flow
// names the scene it loads ("city_day", "desert_day", "event_day", ...). Each builds the
// race controller with its facade and race buttons, the road with its spawners, the
// traffic manager, the race camera, the sun, sky and fog of its theme; the cars come
// from the catalogue's templates when the race starts. Main thread only.
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "foundation/data/ThemeOption.h"

namespace RaceScene {

struct Entry {
    std::string name, base;
    ThemeOption theme;
};
// Every race scene, in build-list order.
std::vector<Entry> Entries();
std::vector<std::string> SceneNames();
// Builds the race scene of `base` in `theme` into the scene being loaded.
void Build(const std::string& base, ThemeOption theme);

} // namespace RaceScene

// Adds every race scene to the engine's build list (names already there are kept).
void RegisterRaceScenes();
