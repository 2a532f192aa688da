#include "drivers/AutopilotRace.h"

#include "drivers/RaceAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/io/Application.h"
#include "foundation/app/QualityManager.h"

#include <cstdio>

namespace AutopilotRace {
namespace {
bool g_launched = false;
bool g_outcome = false;
} // namespace

void Launch(const RaceSceneLauncher::RaceRequest& request) {
    // One race plays the same way every run.
    engine::Random::Global().SetSeed(1);
    g_launched = true;
    g_outcome = false;
    // Drawn at the quality the game would use here (the stored level, else the machine's).
    engine::GameObject* quality = engine::GameObject::Create("QualityManager");
    engine::DontDestroyOnLoad(quality);
    quality->AddComponent<QualityManager>();
    RaceSceneLauncher::Launch(request, [](engine::GameObject* launcher) {
        auto* pilot = launcher->AddComponent<RaceAutopilot>();
        pilot->onRaceOver.Add([](const RaceOutcome& o) {
            std::printf("outcome: %s\n", o.Describe().c_str());
            std::fflush(stdout);
            g_outcome = o.kind != RaceOutcome::Kind::BackToGarage;
            engine::Application::RequestQuit();
        });
    });
}

int ExitCode() { return g_launched && !g_outcome ? 1 : 0; }

} // namespace AutopilotRace
