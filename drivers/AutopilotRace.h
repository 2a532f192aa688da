#pragma once
// `turbolane --race MODE:LEVEL --autopilot`: one race on a fixed seed, set up as the
// race launcher sets it up and driven by the RaceAutopilot, which prints the outcome and
// quits the app. Main thread only.
#include "scenes/RaceSceneLauncher.h"

namespace AutopilotRace {

void Launch(const RaceSceneLauncher::RaceRequest& request);
// 0 once the race reached its outcome, else 1.
int ExitCode();

} // namespace AutopilotRace
