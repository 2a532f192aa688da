#pragma once
// Draws DrawLists with OpenGL 3.3 into an offscreen target (multisampled when the
// quality settings ask for it, sized by the resolution scale), resolves it, and blits
// it to the window. The target is recreated on the next frame after the window size,
// the sample count, the scale or Screenshot::framesKept changes. The resolved image
// stays until the next frame, so the last frame can be read back after it was shown
// (screenshots); when frames are not kept, a scaled picture is stretched straight onto
// the window and the overlay drawn there. Main thread, context current.
#include "engine/render/DrawList.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/LocalLights.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowPass.h"

#include <memory>
#include <optional>
#include <span>

namespace engine {

class Light;
class Material;

class GlRenderer {
public:
    explicit GlRenderer(const GlApi& gl);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs; false when the driver refuses them (logged).
    bool Init();

    const GlApi& gl() const { return gl_; }
    GpuCache& cache() { return cache_; }
    QuadBatch& quads() { return *quads_; }

    // Frame protocol: BeginFrame, per camera BeginCamera / (camera drawers) / EndCamera,
    // BeginOverlay, (overlay drawers), EndFrame, PresentToWindow. With a resolution scale
    // the cameras draw into a target of the scaled size, and BeginOverlay stretches that
    // picture over a target of the window's size, so the overlay is drawn sharp.
    void BeginFrame(int windowWidth, int windowHeight);
    void BeginCamera(const DrawList& list, std::span<Light* const> lights);
    void EndCamera(const DrawList& list);
    void BeginOverlay();
    void EndFrame();
    // Copies the last resolved frame to the window's framebuffer, unless it was composed
    // there (the caller swaps).
    void PresentToWindow(int windowWidth, int windowHeight);
    // Binds the offscreen target with a viewport over all of it (for overlay drawers).
    void BindTarget();
    // Off: every lit draw takes all the lights chosen for the camera, not only those that
    // reach it (the picture is the same; for comparisons).
    bool lightsPerDraw = true;
    // After outside code drew: forget the cached program and material state.
    void InvalidateState() { lastMaterial_ = nullptr; }

    // The target being drawn: after BeginOverlay, the window-sized one when there is one.
    int targetWidth() const { return FullSizeOverlay() ? windowW_ : targetW_; }
    int targetHeight() const { return FullSizeOverlay() ? windowH_ : targetH_; }
    // Target pixels per window pixel.
    float pixelScale() const { return FullSizeOverlay() ? 1.0f : pixelScale_; }
    int sampleCount() const { return samples_; }
    int drawCallsThisFrame() const { return drawCalls_; }
    bool hasFrame() const { return framesDrawn_ > 0; }
    // The last resolved frame, first row at the top; none before the first frame, or
    // when it was composed in the window.
    std::optional<PixelImage> ReadFrame();
    // Draws one camera's list alone into an image of its own (width x height pixels, no
    // multisampling, first row at the top), outside the frame protocol; the frame's
    // target and the last frame are left as they were. None when the target cannot be
    // made.
    std::optional<PixelImage> RenderOffscreen(const DrawList& list, std::span<Light* const> lights, int width,
                                              int height);

private:
    struct WorldLocs;
    void EnsureTarget(int windowW, int windowH);
    PixelImage ReadPixels(GLuint fbo, int width, int height);  // first row at the top
    GLuint DrawTarget() const { return offscreen_ ? offscreen_ : (msFbo_ ? msFbo_ : fbo_); }
    // A scaled 3D picture goes onto a window-sized target: fullFbo_, or the window itself.
    bool Stretched() const { return fullFbo_ || inWindow_; }
    bool FullSizeOverlay() const { return overlayPass_ && Stretched() && !offscreen_; }
    // The finished frame: the window-sized target when the 3D picture is scaled.
    GLuint FrameFbo() const { return fullFbo_ ? fullFbo_ : fbo_; }
    void ResolveScene();  // multisampled and scaled pictures into the frame's target
    void DestroyTarget();
    void SetCameraUniforms(const DrawList& list, std::span<Light* const> lights);
    void DrawSky(const DrawList& list, std::span<Light* const> lights);
    void DrawItems(std::span<const DrawItem> items, bool transparent);
    // The world program's point and spot lights: those of `mask` (of localLights_).
    void ApplyLocalLights(uint32_t mask);
    void ApplyMaterial(const Material& m, bool dynamic, const Texture* texture);
    void SetBlend(const Material& m, bool transparent);

    const GlApi& gl_;
    GpuCache cache_;
    std::unique_ptr<QuadBatch> quads_;
    ShaderProgram pixelLit_, cornerLit_, dynamic_, sky_;
    std::unique_ptr<WorldLocs> pixelLocs_, cornerLocs_;
    // The world program this camera draws with (QualitySettings::cornerLighting) and its
    // uniform locations.
    ShaderProgram* world_ = &pixelLit_;
    WorldLocs* locs_ = nullptr;
    std::unique_ptr<ShadowPass> shadows_;
    GLuint instanceVbo_ = 0, dynamicVbo_ = 0, dynamicVao_ = 0, skyVao_ = 0;
    size_t instanceCapacity_ = 0, dynamicCapacity_ = 0;

    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint fullFbo_ = 0, fullColor_ = 0;  // window-sized, when the 3D picture is scaled
    bool inWindow_ = false;               // scaled, frames not kept: composed in the window
    bool overlayPass_ = false;            // between BeginOverlay and EndFrame
    GLuint offscreen_ = 0;  // set while RenderOffscreen draws
    int targetW_ = 0, targetH_ = 0, windowW_ = 0, windowH_ = 0, samples_ = 0, requestedSamples_ = -1;
    float pixelScale_ = 1.0f;
    int drawCalls_ = 0;
    int framesDrawn_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    LocalLights localLights_;
    uint32_t lightMask_ = 0;  // the lights the world program holds now
    const Material* lastMaterial_ = nullptr;
    const Texture* lastTexture_ = nullptr;
    bool lastDynamic_ = false;
};

} // namespace engine
