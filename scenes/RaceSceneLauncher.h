#pragma once
// One race straight from the command line (`turbolane --race MODE:LEVEL --autopilot`, with
// the driver from the drivers library)
// and the same set-up for the whole-race tests: the services a race reads from the main
// scene (data hub, app flow, HUD, rival tuning, sounds, listener, curved world) made as
// persistent objects, the data loaded, the mode and level set as the race flow sets them
// when it loads a race (a Mission race counts as started; every fifth Mission level is
// Special; Event and Dual pick the rival's car and the fake opponent), and the race
// scene loaded. The app flow is there for its fields and its
// result handlers only: its start-up does not run. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/data/ModeOption.h"

class DataManager;
class GameManager;
class UIIngameController;
namespace engine {
class GameObject;
}

namespace RaceSceneLauncher {

struct RaceRequest {
    ModeOption mode = ModeOption::Mission;
    int level = 1;  // Mission, Challenge, Event or Dual level; special:N is Mission level 5N
};

// "mission:3", "endless:1", "special:2", "challenge:4", "event:2", "dual:5"; false with
// the reason.
bool ParseRace(std::string_view text, RaceRequest& out, std::string& error);

struct Services {
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    UIIngameController* hud = nullptr;
};
// The persistent race services; `loadSounds` fills the effect clips from the resources.
Services BuildServices(bool loadSounds);
// After the data has loaded: the level and mode of `request` on the data hub and the
// app flow, then the name of the race scene to load.
std::string PrepareRace(const Services& services, const RaceRequest& request);

// Starts the whole thing: the services, the load, then `driver` (when given) on the
// launcher's persistent object, then the race scene.
void Launch(const RaceRequest& request, std::function<void(engine::GameObject*)> driver = {});

} // namespace RaceSceneLauncher
