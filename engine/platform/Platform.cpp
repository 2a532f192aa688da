/*
 * Construction runs in dependency order: paths, preferences, input hooks, window, then the
 * subsystems. The window reads its remembered size and place from the loaded preferences, and its
 * event listener writes them back as the user moves or resizes it. Run then drives the engine
 * frame by frame, on a fixed step when headless and on measured time otherwise. Shutdown, also
 * reached from the destructor, quits the engine first and then stops the services and the window.
 */
#include "engine/platform/Platform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Http.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

Platform::Platform(Engine& engine, PlatformOptions options) : engine_(engine), options_(std::move(options)) {
    Log::SetLevel(options_.logLevel);
    if (!options_.dataDir.empty()) Application::SetPersistentDataPath(options_.dataDir);
    if (!options_.resourceRoots.empty()) Resources::SetRoots(options_.resourceRoots);
    // A request left from an earlier session in the same process would make Run return after zero
    // frames.
    Application::ClearQuitRequest();
    Application::InstallQuitSignalHandlers();
    // Needs the data path set above, and must come before OpenWindow, which looks up the window
    // keys.
    PlayerPrefs::Load(Application::persistentDataPath());
    // Rounded to a whole rate: 59.94 gives 60. Zero or less leaves the engine's own setting alone.
    if (options_.fps > 0) engine_.targetFrameRate = static_cast<int>(std::lround(options_.fps));

    // Input state turns over before the window polls this frame's events and settles
    // after them, so these two hooks wrap the window's own Input-phase poll.
    hooks_.push_back(engine_.AddHook(Phase::Input, [] { Input::BeginFrame(); }));
    if (!options_.headless && !OpenWindow()) {
        Log::Warning("[Platform] no window could be opened; running headless");
        // Written back into the options so that the audio choice below, headless() and Run all
        // follow the fallback.
        options_.headless = true;
    }
    hooks_.push_back(engine_.AddHook(Phase::Input, [] { Input::EndEventProcessing(Time::unscaledDeltaTime()); }));
    // The engine's subsystems, in this order (it tears them down in the reverse one),
    // after input so their Input-phase hooks see this frame's events.
    RenderSystem::Get();
    TweenManager::EnsureInstalled();
    UiSystem::EnsureInstalled();
    if (!options_.headless) {
        AudioSettings audio;
        audio.output = AudioOutput::Device;
        AudioSystem::Start(audio);  // falls back to silent playback without a sound card
    } else {
        AudioSystem::Get();
    }
    PhysicsWorld::Current();
    Device::SetVibrateHook([](int ms) { return Input::Rumble(ms); });
    engine_.AddQuitHook([] { PlayerPrefs::Save(); });
    Log::Info(std::string("[Platform] started ") + (options_.headless ? "headless" : "windowed") +
              ", data in " + Application::persistentDataPath().string());
}

Platform::~Platform() { Shutdown(); }

namespace {
// Preference keys of the remembered window.
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";

void RememberWindow(SDL_Window* w) {
    // A fullscreen or minimised window's size is not the one to come back to.
    if (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    PlayerPrefs::SetInt(kWindowWidth, width);
    PlayerPrefs::SetInt(kWindowHeight, height);
    PlayerPrefs::SetInt(kWindowX, x);
    PlayerPrefs::SetInt(kWindowY, y);
}

// The kept place, when it still lies on a display: a monitor unplugged since must not
// leave the window where no one can see it.
void RestorePlace(SDL_Window* w) {
    // Without both coordinates the window stays where Open put it.
    if (!PlayerPrefs::HasKey(kWindowX) || !PlayerPrefs::HasKey(kWindowY)) return;
    const int x = PlayerPrefs::GetInt(kWindowX), y = PlayerPrefs::GetInt(kWindowY);
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
        // Tests the top-left corner alone, far edges excluded: on a display at 0 that is 1920
        // wide, x = 1919 passes and 1920 does not.
        if (x >= bounds.x && y >= bounds.y && x < bounds.x + bounds.w && y < bounds.y + bounds.h) {
            SDL_SetWindowPosition(w, x, y);
            return;
        }
    }
}

bool IsFullscreenToggle(const SDL_Event& e) {
    // Key repeats are ignored, or holding the key would flip the mode over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Scancode sc = e.key.keysym.scancode;
    return sc == SDL_SCANCODE_F11 ||
           ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}
} // namespace

// Works on a local window and hands it to window_ once everything has succeeded, so a failure
// leaves window() null.
bool Platform::OpenWindow() {
    auto w = std::make_unique<Window>();
    WindowSettings ws;
    ws.title = options_.windowTitle;
    ws.width = options_.windowWidth;
    ws.height = options_.windowHeight;
    if (options_.rememberWindow) {
        const int width = PlayerPrefs::GetInt(kWindowWidth, 0), height = PlayerPrefs::GetInt(kWindowHeight, 0);
        // Missing keys read as 0 and fail this range, which keeps the size from the options; so
        // does a stored size too small or too large to use.
        if (width >= 320 && height >= 240 && width <= 16384 && height <= 16384) {
            ws.width = width;
            ws.height = height;
        }
    }
    if (!w->Open(ws)) return false;
    if (options_.rememberWindow) RestorePlace(w->handle());
    Input::Start();
    // The raw pointer stays valid after the move into window_, because ownership changes hands but
    // the object keeps its address.
    auto sizes = [win = w.get()] {
        int width = 0, height = 0;
        win->Size(width, height);
        Input::SetScreenSize(width, height);
        Device::SetScreenSize(width, height);
    };
    sizes();
    const bool remember = options_.rememberWindow;
    w->AddEventListener([sizes, remember, win = w.get()](const SDL_Event& e) {
        // F11 or Alt+Enter: the desktop's fullscreen toggle, before the game sees the key.
        if (IsFullscreenToggle(e)) {
            win->SetFullscreen(!win->fullscreen());
            // The early return below skips the resize handling, so the new size is passed on here.
            sizes();
            return;
        }
        SdlEvents::Forward(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sizes();
        if (remember && e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED))
            RememberWindow(win->handle());
    });
    w->SetQuitCallback([] { Application::RequestQuit(); });
    w->SetFocusCallback([](bool focused) { Application::NotifyFocus(focused); });
    if (!w->Attach(engine_)) {
        // Undoes Input::Start above, since the constructor carries on headless after a false
        // return.
        Input::Shutdown();
        return false;
    }
    window_ = std::move(w);
    return true;
}

int Platform::Run(int maxFrames, float maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const float fps = options_.fps > 0 ? options_.fps : 60;
    // Turns seconds into a frame count, unless a count was given. The small subtraction absorbs
    // rounding: 2 s at 60 fps is 120 frames even if the product lands a hair above 120.
    if (options_.headless && maxSeconds >= 0 && maxFrames < 0)
        maxFrames = static_cast<int>(std::ceil(maxSeconds * fps - 1e-4));
    int frames = 0;
    auto start = Clock::now();
    auto last = start;
    while (!Application::IsQuitRequested() && !engine_.quitting()) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (options_.headless) {
            engine_.RunFrame(1.0f / fps);
        } else {
            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // The first frame has no previous one to measure from, so it gets the nominal step
            // instead of nearly zero.
            engine_.RunFrame(frames == 0 ? 1.0f / fps : dt);
            if (maxSeconds >= 0 && std::chrono::duration<float>(Clock::now() - start).count() >= maxSeconds) {
                // The break skips the increment at the loop's end, so this finished frame is
                // counted here.
                ++frames;
                break;
            }
            // Hold the target frame rate (vsync is off).
            int target = engine_.targetFrameRate > 0 ? engine_.targetFrameRate : 60;
            // The deadline counts from the frame's start, so work is included: at 60 fps, 5 ms of
            // work leaves about 11.7 ms of sleep. A late frame does not sleep, and the lost time
            // is not caught up.
            auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(next);
        }
        ++frames;
    }
    return frames;
}

void Platform::Shutdown() {
    if (shutDown_) return;
    // Set before the work starts, so a nested or second call, such as the destructor's, returns at
    // once.
    shutDown_ = true;
    // Comes first so that quit handlers run while the services and the window still exist.
    engine_.Quit();
    Http::Shutdown();
    Device::StopReachabilityProbe();
    AudioSystem::Shutdown();
    if (window_) {
        Input::Shutdown();
        window_->Close();
        window_.reset();
    }
    Log::Info("[Platform] stopped");
}

} // namespace engine
