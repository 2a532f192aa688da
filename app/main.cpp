// turbolane: boots the engine into scene 0 of the build list (or a named scene) and
// runs until the window closes, a signal arrives, or the given frames/seconds pass.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "scenes/CommandLineRace.h"
#include "scenes/RaceSceneLauncher.h"
#include "scenes/SceneRegistry.h"
#include "sdk/ServicesSettings.h"
#include "drivers/AutopilotRace.h"
#include "drivers/Demos.h"
#include "drivers/RaceLoopAutopilot.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Turns the command line into one run of the engine and an exit code. Options are parsed and
// cross-checked before the engine exists, so a bad flag or log level ends with 2 before anything
// is set up. The platform then goes up, scenes and demos are registered, and one start is picked:
// a race under the test driver, a race without it, a loop of races, or a plain scene. After the
// run, a requested screenshot is written before the platform shuts down.
std::vector<std::filesystem::path> DefaultResourceRoots() {
    std::vector<std::filesystem::path> roots;
    // The environment's folder goes ahead of the two built-in ones; when the variable is unset,
    // the list starts with TURBOLANE_RESOURCE_DIR.
    if (const char* env = std::getenv("TURBOLANE_RESOURCES")) roots.emplace_back(env);
    roots.emplace_back(TURBOLANE_RESOURCE_DIR);
    roots.emplace_back(TURBOLANE_GENERATED_RESOURCE_DIR);
    return roots;
}

// Times and rates that a run can end by: NaN and infinity pass a range check's
// comparisons, and a run on them would never end.
const CLI::Validator kFinitePositive(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use: "10s" leaves end on the s and is
        // refused, and text with no number leaves end at the start. 1e999 overflows to infinity
        // and fails isfinite.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0)
            return "must be a finite number above 0, not '" + text + "'";
        return {};
    },
    "FINITE > 0");

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Turbolane: arcade traffic racing"};
    bool headless = false;
    // Negative stands for "not given": the checks on --frames and --seconds refuse negative input,
    // so -1 reaches Run only when the option is absent.
    int frames = -1;
    float seconds = -1;
    float fps = 60;
    std::string dataDir, resources, scene, logLevel = "info", screenshot;
    cli.add_flag("--headless", headless, "Run without a window or sound card");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after T seconds")->check(kFinitePositive)->excludes(framesOpt);
    cli.add_option("--fps", fps, "Target frame rate")->check(kFinitePositive & CLI::Range(1.0f, 1000.0f));
    cli.add_option("--data-dir", dataDir, "Folder for saves and settings (default: XDG data home)")
        ->check(CLI::Validator(
            [](std::string& text) { return text.empty() ? std::string("must name a folder") : std::string(); },
            "DIR"));
    cli.add_option("--resources", resources, "Extra resource folder searched first");
    cli.add_option("--scene", scene, "Open this scene instead of the first one");
    cli.add_option("--log-level", logLevel, "debug, info, warning, error or off");
    cli.add_option("--screenshot", screenshot, "Write the last frame drawn to this PNG file");
    std::string services;
    cli.add_option("--services", services, "Stand-in services settings (JSON) instead of the shipped ones")
        ->check(CLI::ExistingFile);
    std::string race;
    bool autopilot = false;
    // excludes looks --scene up by name as it is called, so that option has to be added earlier or
    // CLI11 throws.
    auto* raceOpt =
        cli.add_option("--race", race, "Play one race: MODE:LEVEL, MODE mission, endless, special, challenge, event or dual")
            ->excludes("--scene");
    cli.add_flag("--autopilot", autopilot, "With --race: the test driver plays it, prints the outcome and quits");
    int races = 0;
    cli.add_option("--races", races, "With --autopilot: play N Mission races from the garage, then home, and quit")
        ->check(CLI::PositiveNumber)
        ->excludes(raceOpt)
        ->excludes("--scene");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Usage errors all exit 2, as the README says; --help still exits 0.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // CLI11 has already refused --race together with --races. Here "--races 3" alone fails the
    // first half, "--autopilot" alone fails the second, and the two together pass.
    if ((races > 0 && !autopilot) || (autopilot && race.empty() && races == 0)) {
        engine::Log::Error("--autopilot goes with --race or --races, and --races with --autopilot");
        return 2;
    }

    engine::LogLevel level;
    if (!engine::Log::ParseLevel(logLevel, level)) {
        engine::Log::Error("unknown --log-level '" + logLevel + "'");
        return 2;
    }
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        engine::Log::Warning("[turbolane] no display found; running headless");
        headless = true;
    }

    engine::PlatformOptions options;
    options.headless = headless;
    options.fps = fps;
    options.logLevel = level;
    options.dataDir = dataDir;
    options.rememberWindow = true;
    options.resourceRoots = DefaultResourceRoots();
    // Inserted at the front to keep the help text's promise that this folder is searched before
    // the others, the environment's included.
    if (!resources.empty()) options.resourceRoots.insert(options.resourceRoots.begin(), resources);

    sdk::ServicesSettings::SetPath(services);

    engine::Engine engine;
    // Declared after the engine, so on every return it is destroyed first, while the engine it was
    // given still exists.
    engine::Platform platform(engine, options);
    SceneRegistry::RegisterBuildList();
    Demos::Register();
    RaceSceneLauncher::RaceRequest raceRequest;
    std::string raceError;
    if (!race.empty() && !RaceSceneLauncher::ParseRace(race, raceRequest, raceError)) {
        engine::Log::Error("--race: " + raceError);
        return 2;
    }
    if (!race.empty() && autopilot) {
        AutopilotRace::Launch(raceRequest);
    } else if (!race.empty()) {
        // Played as the game plays it: boot, garage, then straight into the race.
        CommandLineRace::Launch(raceRequest);
        if (!engine::SceneManager::LoadSceneAsync(0)) return 2;
    } else if (races > 0) {
        // The check after parsing guarantees that --autopilot is set whenever races is above 0.
        RaceLoopAutopilot::Launch(races);
        if (!engine::SceneManager::LoadSceneAsync(0)) return 2;
    } else {
        auto op = scene.empty() ? engine::SceneManager::LoadSceneAsync(0) : SceneRegistry::LoadByName(scene);
        if (!op) return 2;
    }

    if (!screenshot.empty() && platform.headless())
        engine::Log::Warning("[turbolane] --screenshot needs a window; ignored");
    // Nothing reads frames back but the screenshot: each is composed straight in the window.
    if (screenshot.empty()) engine::Screenshot::SetFramesKept(false);
    int ran = platform.Run(frames, seconds);
    int rc = 0;
    // A failed write gives exit code 1. In headless mode no write is tried and rc stays 0.
    if (!screenshot.empty() && !platform.headless() && !engine::Screenshot::WriteLastFrame(screenshot)) rc = 1;
    platform.Shutdown();
    engine::Log::Info("[turbolane] ran " + std::to_string(ran) + " frames");
    if (races > 0) return rc ? rc : RaceLoopAutopilot::ExitCode();
    // Runs without a test driver end here too. A failed screenshot's 1 takes precedence over the
    // driver's own code.
    return rc ? rc : AutopilotRace::ExitCode();
}
