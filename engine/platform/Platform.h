#pragma once
// Brings the engine's modules up around one Engine: paths, resources, preferences,
// input, and (when not headless) the window; tears them down at quit. The executable
// and whole-flow tests both start the game through here, so a headless test runs the
// same wiring as a player's session. Main thread only.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Window;

struct PlatformOptions {
    bool headless = true;
    std::filesystem::path dataDir;                     // empty: the default data folder
    std::vector<std::filesystem::path> resourceRoots;  // searched in order
    float fps = 60;                                    // target frame rate
    LogLevel logLevel = LogLevel::Info;
    int windowWidth = 1280, windowHeight = 720;
    std::string windowTitle = "Turbolane";
    // The window's size and place are kept in the preferences ("Window*" keys) and the
    // next run opens it there; the game sets it, tests leave it off for a fixed size.
    bool rememberWindow = false;
};

class Platform {
public:
    explicit Platform(Engine& engine, PlatformOptions options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const PlatformOptions& options() const { return options_; }
    // True when no window is open (asked for, or no display could be opened).
    bool headless() const { return options_.headless; }
    Window* window() const { return window_.get(); }

    // Runs frames until quit is requested (window closed, SIGINT/SIGTERM), or for the
    // given number of frames / seconds. Headless runs step a virtual clock at the target
    // frame rate; windowed runs measure real time and hold the target frame rate.
    // Returns the number of frames run.
    int Run(int maxFrames = -1, float maxSeconds = -1);
    // Quit once: OnApplicationQuit everywhere, preferences saved, services stopped.
    void Shutdown();

private:
    bool OpenWindow();

    Engine& engine_;
    PlatformOptions options_;
    std::unique_ptr<Window> window_;
    std::vector<HookHandle> hooks_;
    bool shutDown_ = false;
};

} // namespace engine
