#pragma once
// `turbolane --race MODE:LEVEL` in a window: the game boots as always (splash, main scene,
// garage) and, once the garage is up, goes straight into the asked race through the
// race flow, with its HUD, its result or lose screen and the way back to the garage.
// The asked level is played as the mode's current level for that race only: back in the
// garage, each mode's progress is the further of what it was and what the race reached,
// so a look at an early level never costs a player their progress. Main thread only.
#include "engine/core/Component.h"
#include "scenes/RaceSceneLauncher.h"

class CommandLineRace : public engine::Component {
public:
    static CommandLineRace* Launch(const RaceSceneLauncher::RaceRequest& request);

    RaceSceneLauncher::RaceRequest request;
    void Update() override;

private:
    enum class Stage { WaitForGarage, Racing, Done };
    void Start_();
    void Restore();
    Stage stage_ = Stage::WaitForGarage;
    bool raceSeen_ = false;
    double quietSince_ = -1;  // s of real time since the garage was up with no popup
    int mission_ = 0, challenge_ = 0, event_ = 0, dual_ = 0;  // the progress before the race
};
