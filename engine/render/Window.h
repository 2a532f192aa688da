#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (vsync from QualitySettings,
// off by default). Attach() hooks it into an engine: SDL events are polled in
// Phase::Input and handed to every listener (the input module's ProcessEvent is one),
// a close request and focus changes go to their callbacks, size changes reach
// RenderSystem and Device, and RenderSystem draws through this window's context.
// Headless runs never make a Window. Main thread only.
#include "engine/core/EngineSubsystem.h"
#include "engine/render/GlApi.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct WindowSettings {
    std::string title = "Turbolane";
    int width = 1280, height = 720;  // window units (points)
    bool fullscreen = false;         // desktop-sized borderless
    bool resizable = true;
    bool hidden = false;             // for tests that only read back frames
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (logged) when no display can be opened or the driver lacks GL 3.3 core.
    bool Open(const WindowSettings& settings = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Polls events in the engine's Phase::Input (unless pollInInputPhase is false and
    // the caller runs PollEvents itself) and makes RenderSystem draw here. False when
    // the renderer cannot start on this context.
    bool Attach(Engine& engine, bool pollInInputPhase = true);
    void PollEvents();

    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    void RemoveEventListener(int id);
    void SetQuitCallback(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }
    void SetFocusCallback(std::function<void(bool focused)> onFocus) { onFocus_ = std::move(onFocus); }

    void SetTitle(const std::string& title);
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetSize(int width, int height);
    void Size(int& width, int& height) const;          // window units, as mouse events
    void DrawableSize(int& width, int& height) const;  // pixels

    const GlApi& gl() const { return gl_; }
    SDL_Window* handle() const { return window_; }
    std::string rendererName() const { return renderer_; }

private:
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void Present();
    void ApplySwapInterval();
    void SizeChanged();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlApi gl_;
    std::string renderer_;
    bool fullscreen_ = false;
    bool attached_ = false;
    uint64_t qualityVersion_ = 0;
    int swapInterval_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    HookHandle pollHook_;
    struct Listener {
        int id;
        std::function<void(const SDL_Event&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    std::function<void()> onQuit_;
    std::function<void(bool)> onFocus_;
};

} // namespace engine
