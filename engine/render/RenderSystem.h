#pragma once
// The renderer of the running engine: keeps the cameras, renderers, lights, flares
// and particle systems that take part, simulates particles after LateUpdate, and each
// frame draws every camera (by depth) and then the overlay drawers.
//
// Without GL (headless, the default) nothing is drawn and no GL or SDL video call is
// made; cameras, culling (BuildDrawList) and screen maths still work. With GL attached
// (Window::Attach, or AttachGl with a recording table) a frame is, in Phase::Render:
//   for each camera: clear / sky, opaque draws, camera drawers, transparent draws,
//                    lens flares;
//   overlay drawers in their order (the UI's screen-space canvases);
//   resolve of the multisampled image;
// and in Phase::EndOfFrame the image goes to the window. Draw only from drawers: a
// Render hook of your own runs outside this order.
//
// The running engine owns one RenderSystem (the platform makes it first; a bare engine
// gets it on first use); its hooks and registrations end with that engine. Without an
// engine a detached one answers, outside any frame. Main thread only.
#include "engine/core/EngineSubsystem.h"
#include "engine/core/Math.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageCodec.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class GlApi;
class GlRenderer;
class GpuCache;
class LensFlare;
class Light;
class ParticleSystem;
class QuadBatch;
class Renderer;

// What a drawer gets: the GL table, the caches that turn Textures into GL names, the
// screen-quad batch, and the sizes (window pixels and the target's pixels).
struct OverlayContext {
    const GlApi& gl;
    GpuCache& textures;
    QuadBatch& quads;
    int windowWidth, windowHeight;
    int targetWidth, targetHeight;
    float pixelScale;  // target pixels per window pixel
};

struct CameraDrawContext {
    const Camera& camera;
    const CameraView& view;
    OverlayContext frame;
};

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;  // issued to GL this frame
    int visibleRenderers = 0;
    int culledRenderers = 0;
    size_t instances = 0;
};

class RenderSystem final : public EngineSubsystem {
public:
    static RenderSystem& Get();
    ~RenderSystem() override;

    // Registration (the components do this themselves).
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(LensFlare* f);
    void Unregister(LensFlare* f);
    // Register while taking part, unregister otherwise.
    template <typename T> void Track(T* item, bool participating) {
        if (participating)
            Register(item);
        else
            Unregister(item);
    }
    void RegisterSimulation(ParticleSystem* p);
    void UnregisterSimulation(ParticleSystem* p);

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    std::vector<Camera*> SortedCameras() const;

    // Window pixels (drawable size); Device's screen size while headless.
    Vector2 screenSize() const;
    void SetScreenSize(int width, int height);  // also tells Device

    // Culls and batches what `camera` would draw now (works headless).
    void BuildDrawList(const Camera& camera, DrawList& out);

    // GL. `present` shows the finished image (the window blits and swaps); none for
    // offscreen use. Returns false when the programs cannot be built.
    bool AttachGl(const GlApi& gl, std::function<void()> present = {});
    void DetachGl();
    GlRenderer* gl() const { return gl_.get(); }

    // Drawers run inside the frame with GL attached; lower order first. Camera drawers
    // run for every camera between its opaque and transparent draws (they pick the
    // cameras they want); overlay drawers after all cameras. A drawer draws; it must not
    // destroy renderers or materials (the camera's lists point into them).
    int AddCameraDrawer(int order, std::function<void(const CameraDrawContext&)> fn);
    int AddOverlayDrawer(int order, std::function<void(const OverlayContext&)> fn);
    void RemoveDrawer(int id);

    // Frame steps (the hooks call these; tests and benchmarks may too).
    void SimulateParticles();
    void RenderFrame();
    void Present();

    const FrameStats& lastFrame() const { return stats_; }

    // Draws `camera` alone into a picture of width x height pixels (its aspect; the
    // camera's viewport rect is not used) with the camera's clear mode and culling mask,
    // at once, outside the frame: for pictures made once, such as thumbnails. The camera
    // need not be enabled. None without GL (headless) or when no target can be made.
    std::optional<PixelImage> RenderToImage(Camera& camera, int width, int height);

private:
    RenderSystem() = default;
    void InstallHooks(Engine& e);
    OverlayContext Context();
    template <typename T> static void AddTo(std::vector<T*>& list, T* item, int T::*index);
    template <typename T> static void RemoveFrom(std::vector<T*>& list, T* item, int T::*index);

    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<LensFlare*> flares_;
    std::vector<ParticleSystem*> particles_;

    std::unique_ptr<GlRenderer> gl_;
    std::function<void()> present_;
    DrawCollector collector_;
    DrawList list_;
    FrameStats stats_;
    Vector2 screen_{0.0f};  // 0: ask Device

    struct Drawer {
        int id, order;
        std::function<void(const CameraDrawContext&)> camera;
        std::function<void(const OverlayContext&)> overlay;
    };
    std::vector<Drawer> drawers_;
    int nextDrawerId_ = 1;
    bool drewFrame_ = false;
    std::vector<HookHandle> hooks_;
};

} // namespace engine
