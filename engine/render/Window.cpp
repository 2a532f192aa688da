/*
 * Owns the SDL window and its GL context and links them to the engine. Open() makes both and loads
 * the GL functions; Attach() then reports the drawable size and gives RenderSystem a callback to
 * Present(). Events flow from PollEvents() to the quit and focus callbacks or SizeChanged(), and
 * then to the listeners. Close() undoes this in reverse and also cleans up after an Open() that
 * failed partway. Listeners and callbacks stay registered across a Close().
 */
#include "engine/render/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Device.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsMemory.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

namespace {
// Sanitizer builds only: the GL driver and the libraries it pulled in stay resident for
// the process. When a context or display goes, the driver may unload modules whose own
// allocations are still live; the leak report then points into "<unknown module>", which
// no suppression of system libraries can name.
void PinLoadedModules() {
#if defined(__SANITIZE_ADDRESS__)
    // Names are gathered first and opened after the walk, so the loader's list is not changed
    // while it is being iterated.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD restricts this to modules already loaded, and RTLD_NODELETE marks them to stay.
    // The handles are deliberately not kept.
    for (const auto& n : names) dlopen(n.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
} // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& s) {
    // Opening an open window succeeds without applying the new settings; call Close() first to
    // change them.
    if (window_) return true;
    // Video stays up for the rest of the process once started: quitting it unloads the
    // GL driver, which is slow to bring back and hides the driver's own allocations
    // from leak checkers (they then show as "unknown module" and cannot be told apart).
    static bool videoUp = false;
    if (!videoUp) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("[Window] no display: ") + SDL_GetError());
            return false;
        }
        // Our own hold on the GL library, so closing the last window does not unload it.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Log::Error(std::string("[Window] no OpenGL library: ") + SDL_GetError());
            // Undoes the video start and leaves videoUp false, so a later Open() tries both steps
            // again.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        videoUp = true;
    }
    // SDL reads these attributes when it creates the window and context, so they must all be set
    // before either call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and multisampling live in the renderer's own target.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
        Log::Error(std::string("[Window] cannot create the window: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error(std::string("[Window] no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Function pointers are looked up only after the context is current, since on some platforms
    // they depend on it.
    if (!gl_.Load([](const char* name) { return SDL_GL_GetProcAddress(name); })) {
        Close();
        return false;
    }
    fullscreen_ = s.fullscreen;
    const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    // GetString may return null, and building a std::string from null is undefined.
    renderer_ = renderer ? renderer : "";
    Device::SetGraphicsDeviceName(renderer_);
    Log::Info("[Window] " + std::to_string(s.width) + "x" + std::to_string(s.height) + ", OpenGL " +
              (version ? version : "?") + " on " + renderer_);
    // A result of zero or less leaves the device's memory size untouched.
    if (int mb = GraphicsMemory::Query(gl_, [](const char* name) { return SDL_GL_GetProcAddress(name); }); mb > 0)
        Device::SetGraphicsMemorySize(mb);
    ApplySwapInterval();
    PinLoadedModules();
    return true;
}

// May be called repeatedly or on a window that never opened; each step checks what exists.
void Window::Close() {
    PinLoadedModules();
    if (attached_) {
        // GL calls act on whichever context is current, so this window's context is selected
        // before the renderer detaches from it.
        if (context_) SDL_GL_MakeCurrent(window_, context_);
        RenderSystem::Get().DetachGl();
        attached_ = false;
    }
    *alive_ = false;
    // A fresh flag lets the window be opened and attached again, while a poll hook from before
    // holds only a weak reference to the old one and does nothing.
    alive_ = std::make_shared<bool>(true);
    pollHook_.Remove();
    // The context goes before the window it was created for, and the function table is then
    // cleared because its pointers belonged to that context.
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    gl_ = GlApi{};
}

bool Window::Attach(Engine& engine, bool pollInInputPhase) {
    if (!window_) return false;
    if (pollInInputPhase) {
        // The hook captures a raw this, so it checks the flag before touching the window. Close(),
        // which the destructor also runs, drops that flag.
        std::weak_ptr<bool> alive = alive_;
        pollHook_ = engine.AddHook(Phase::Input, [this, alive] {
            if (auto a = alive.lock(); a && *a) PollEvents();
        });
    }
    // RenderSystem learns the size before the renderer is attached, since no resize event need
    // arrive first.
    SizeChanged();
    attached_ = RenderSystem::Get().AttachGl(gl_, [this] { Present(); });
    // Stays false when the renderer cannot start, and Close() then skips the detach.
    return attached_;
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Window events are matched by id, so those of another SDL window do not reach the
        // handler. Listeners get every event regardless, including the ones handled here.
        if (e.type == SDL_QUIT) {
            if (onQuit_) onQuit_();
        } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
            HandleWindowEvent(e.window);
        }
        // A listener may remove itself; walk a copy.
        auto listeners = listeners_;
        // Because of the copy, a listener removed during this event may still be called for it,
        // and one added now first sees the next event.
        for (auto& l : listeners) l.fn(e);
    }
}

void Window::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    // SDL sends this for changes made by the user and by the program, so one case covers both.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SizeChanged();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (onFocus_) onFocus_(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (onFocus_) onFocus_(false);
        break;
    default:
        break;
    }
}

// Uses pixels, not window units: on a display with a scale of 2, a 1280x720 window reports
// 2560x1440.
void Window::SizeChanged() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    RenderSystem::Get().SetScreenSize(w, h);
}

// Ids start at 1 and are not reused after removal, so an old id cannot remove a newer listener.
int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(Listener{nextListener_, std::move(listener)});
    return nextListener_++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("[Window] fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL accepts the switch, so fullscreen() keeps its old value after a
    // failure and the call can be repeated.
    fullscreen_ = on;
    SizeChanged();
}

void Window::SetSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    SizeChanged();
}

void Window::Size(int& w, int& h) const {
    // Both sizes read as 0 without a window, so callers never see leftover values.
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::ApplySwapInterval() {
    // Noted before the early return, so a change to some other quality setting is examined once
    // and not on every frame.
    qualityVersion_ = QualitySettings::version();
    int want = QualitySettings::vSyncCount();
    if (want == swapInterval_) return;
    if (SDL_GL_SetSwapInterval(want) != 0) Log::Debug(std::string("[Window] swap interval not set: ") + SDL_GetError());
    // Stored even when the driver refuses, so the same interval is not requested again until
    // vSyncCount() gives a different one.
    swapInterval_ = want;
}

// RenderSystem calls this through the callback from Attach(). The swap interval is brought up to
// date first so that it applies to this swap, and the frame is drawn to the window at pixel size
// before the buffers change over.
void Window::Present() {
    if (!window_) return;
    if (QualitySettings::version() != qualityVersion_) ApplySwapInterval();
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (GlRenderer* r = RenderSystem::Get().gl()) r->PresentToWindow(w, h);
    SDL_GL_SwapWindow(window_);
}

} // namespace engine
