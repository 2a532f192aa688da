/*
 * Draws the frame's cameras into renderbuffers, resolves and stretches the result, and copies it
 * to the window or into an image. After a successful Init, a frame runs BeginFrame, then
 * BeginCamera and EndCamera for each camera, optionally BeginOverlay, then EndFrame, and
 * PresentToWindow or ReadFrame use what is left. BeginCamera uploads the camera's data and draws
 * the opaque items and the sky; EndCamera adds the transparent items and screen quads. Both send
 * their items through DrawItems, which remembers the last material, texture and light mask to skip
 * repeated uniform uploads. SetCameraUniforms resets that memory for each camera.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/InstancedDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Sizes the arrays in SetCameraUniforms. Further directional lights are dropped in list order, not
// by brightness.
constexpr int kMaxDirectional = 4;

Vector3 Rgb(const Color& c, float k = 1.0f) { return Vector3(c.r, c.g, c.b) * k; }

// The numbers go out as uFogMode, so they are a contract with the shader source; 0 means no fog.
int FogModeIndex() {
    if (!RenderSettings::fog) return 0;
    switch (RenderSettings::fogMode) {
    case FogMode::Linear: return 1;
    case FogMode::Exponential: return 2;
    case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

// The light the sky's sun disc follows.
const Light* SunLight(std::span<Light* const> lights) {
    if (Light* s = RenderSettings::sun()) return s;
    // With no explicit sun, the brightest directional light wins. The strict comparison keeps the
    // earlier one on a tie: intensities 1, 2, 2 pick the second light. The result is null when
    // there is no directional light, and the same choice feeds the shadow pass.
    const Light* best = nullptr;
    for (const Light* l : lights)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

} // namespace

// Uniform locations of the world and dynamic programs, looked up once.
struct GlRenderer::WorldLocs {
    // The uniforms that the world and dynamic programs share by name. A location belongs to one
    // program, so each has its own set and ApplyMaterial picks between them.
    struct Common {
        GLint viewProj, cameraPos, tex, color, fogMode, fogParams, fogColor, fogOn, fogToBlack;
    } world, dyn;
    // Looked up in the world program alone; ApplyMaterial returns before these for dynamic draws.
    GLint texST, curved, emission, lit, gloss, fresnel, twoSided, shadowOn, shadowMatrix, ambient, dirCount, dirDirection,
        dirColor, pointCount, pointPosRange, pointColor, pointSpot;
};

GlRenderer::GlRenderer(const GlApi& gl)
    : gl_(gl), cache_(gl), pixelLit_(gl), cornerLit_(gl), dynamic_(gl), sky_(gl) {}

GlRenderer::~GlRenderer() {
    DestroyTarget();
    GLuint buffers[] = {instanceVbo_, dynamicVbo_};
    gl_.DeleteBuffers(2, buffers);
    GLuint vaos[] = {dynamicVao_, skyVao_};
    gl_.DeleteVertexArrays(2, vaos);
}

bool GlRenderer::Init() {
    // The && chain stops at the first program that fails, and Init then returns false. These three
    // and the quad batch are required, while corner lighting and shadows further down are
    // optional.
    bool ok = pixelLit_.Build("world", BuiltinShaders::kWorldVertex, BuiltinShaders::kWorldFragment) &&
              dynamic_.Build("dynamic", BuiltinShaders::kDynamicVertex, BuiltinShaders::kDynamicFragment) &&
              sky_.Build("sky", BuiltinShaders::kSkyVertex, BuiltinShaders::kSkyFragment);
    if (!ok) return false;
    quads_ = std::make_unique<QuadBatch>(gl_, cache_);
    if (!quads_->valid()) return false;
    // Without it every level lights per pixel.
    if (!cornerLit_.Build("corner-lit", BuiltinShaders::kCornerLitVertex, BuiltinShaders::kCornerLitFragment))
        Log::Warning("[GlRenderer] no per-vertex lighting; lighting per pixel at every level");

    // Runs once for each usable world program. The dynamic program's locations are stored in both
    // results, so that switching locs_ alone selects a complete set.
    auto locations = [this](const ShaderProgram& w) {
        auto common = [](const ShaderProgram& p) {
            return WorldLocs::Common{p.Location("uViewProj"), p.Location("uCameraPos"), p.Location("uTex"),
                                     p.Location("uColor"),    p.Location("uFogMode"),   p.Location("uFogParams"),
                                     p.Location("uFogColor"), p.Location("uFogOn"),     p.Location("uFogToBlack")};
        };
        auto l = std::make_unique<WorldLocs>();
        l->world = common(w);
        l->dyn = common(dynamic_);
        l->texST = w.Location("uTexST");
        l->curved = w.Location("uCurved");
        l->emission = w.Location("uEmission");
        l->lit = w.Location("uLit");
        l->gloss = w.Location("uGloss");
        l->fresnel = w.Location("uFresnel");
        l->twoSided = w.Location("uTwoSided");
        l->shadowOn = w.Location("uShadowOn");
        l->shadowMatrix = w.Location("uShadowMatrix");
        l->ambient = w.Location("uAmbient");
        l->dirCount = w.Location("uDirCount");
        l->dirDirection = w.Location("uDirDirection");
        l->dirColor = w.Location("uDirColor");
        l->pointCount = w.Location("uPointCount");
        l->pointPosRange = w.Location("uPointPosRange");
        l->pointColor = w.Location("uPointColor");
        l->pointSpot = w.Location("uPointSpot");
        return l;
    };
    pixelLocs_ = locations(pixelLit_);
    if (cornerLit_.valid()) cornerLocs_ = locations(cornerLit_);
    locs_ = pixelLocs_.get();
    // glUniform calls write to the program in use, so it is bound first. The value stays with the
    // program, which is why setting the sampler once is enough.
    pixelLit_.Use();
    pixelLit_.SetInt("uShadowMap", ShadowPass::kUnit);
    shadows_ = std::make_unique<ShadowPass>(gl_);
    // A null shadows_ is how the rest of the class knows to draw without shadows.
    if (!shadows_->Init()) shadows_.reset();

    gl_.GenBuffers(1, &instanceVbo_);
    gl_.GenBuffers(1, &dynamicVbo_);
    gl_.GenVertexArrays(1, &dynamicVao_);
    gl_.GenVertexArrays(1, &skyVao_);
    gl_.BindVertexArray(dynamicVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // The offsets below mirror DynamicVertex: three floats in bytes 0 to 11, two floats in 12 to
    // 19, four bytes in 20 to 23. Reordering that struct means changing them too. GL_TRUE on the
    // last one maps a byte of 255 to 1.0. The vertex array remembers the buffer's name, so
    // BeginCamera may give dynamicVbo_ larger storage without repeating this setup.
    const GLsizei stride = sizeof(DynamicVertex);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
    gl_.BindVertexArray(0);
    return true;
}

// ---- target ------------------------------------------------------------------------------

void GlRenderer::DestroyTarget() {
    // GL ignores the name 0 in delete calls, so parts that were not created need no test here.
    GLuint fbos[] = {msFbo_, fbo_, fullFbo_};
    GLuint rbs[] = {msColor_, msDepth_, color_, depth_, fullColor_};
    gl_.DeleteFramebuffers(3, fbos);
    gl_.DeleteRenderbuffers(5, rbs);
    // A zero fbo_ makes EnsureTarget build again and makes PresentToWindow and ReadFrame do
    // nothing.
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = fullFbo_ = fullColor_ = 0;
    inWindow_ = false;
    targetW_ = targetH_ = 0;
}

// Rebuilds the frame's storage when its size, the requested samples or the way it reaches the
// window changes, and otherwise returns early. It makes up to three framebuffers: fbo_ at the
// scaled size, msFbo_ with the same size and multisampling, and fullFbo_ at window size for a
// scaled frame that must be kept.
void GlRenderer::EnsureTarget(int windowW, int windowH) {
    // A window may report a zero size. The clamp avoids empty storage and keeps BeginFrame from
    // dividing by zero.
    windowW = std::max(windowW, 1);
    windowH = std::max(windowH, 1);
    float scale = QualitySettings::resolutionScalingFixedDPIFactor();
    // A 1366x768 window at 0.75 gives 1024.5 by 576, and lround takes the half away from zero, so
    // the target is 1025x576.
    int w = std::max(1, static_cast<int>(std::lround(windowW * scale)));
    int h = std::max(1, static_cast<int>(std::lround(windowH * scale)));
    int want = QualitySettings::antiAliasing();
    // Has to be compared before the next two lines overwrite the stored size.
    bool sameWindow = windowW == windowW_ && windowH == windowH_;
    windowW_ = windowW;
    windowH_ = windowH;
    const bool scaled = w != windowW || h != windowH;
    // A scaled frame that nobody needs to keep is stretched straight into the window, which saves
    // the window-sized copy; ReadFrame then has nothing to return.
    const bool inWindow = scaled && !Screenshot::framesKept();
    // The samples are compared with what was requested, not with what the driver granted.
    // Otherwise a request for 8 on a driver that gives 4 would rebuild the target every frame.
    if (w == targetW_ && h == targetH_ && want == requestedSamples_ && fbo_ && inWindow == inWindow_ &&
        (sameWindow || !Stretched()))
        return;

    DestroyTarget();
    // Stays 0 if the query writes nothing, which turns multisampling off.
    GLint maxSamples = 0;
    gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(want, static_cast<int>(maxSamples));

    // A sample count of 0 makes this call allocate ordinary storage, so one entry point serves
    // both kinds of target.
    auto storage = [&](GLuint rb, GLenum format, int s) {
        gl_.BindRenderbuffer(GL_RENDERBUFFER, rb);
        gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
    };
    auto build = [&](GLuint& fbo, GLuint& color, GLuint& depth, int s) {
        gl_.GenFramebuffers(1, &fbo);
        gl_.GenRenderbuffers(1, &color);
        gl_.GenRenderbuffers(1, &depth);
        storage(color, GL_RGBA8, s);
        storage(depth, GL_DEPTH24_STENCIL8, s);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        return gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!build(fbo_, color_, depth_, 0)) Log::Error("[GlRenderer] the frame target is incomplete");
    // Set after DestroyTarget, which clears it.
    inWindow_ = inWindow;
    // This target has colour but no depth: it receives the stretched scene and then the overlay.
    // If it cannot be made, fullFbo_ goes back to 0 and the frame stays at the scaled size until
    // PresentToWindow stretches it.
    if (scaled && !inWindow) {
        gl_.GenFramebuffers(1, &fullFbo_);
        gl_.GenRenderbuffers(1, &fullColor_);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, fullColor_);
        gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, windowW, windowH);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fullFbo_);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fullColor_);
        if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("[GlRenderer] no window-sized target; the overlay is drawn at the scaled size");
            gl_.DeleteFramebuffers(1, &fullFbo_);
            gl_.DeleteRenderbuffers(1, &fullColor_);
            fullFbo_ = fullColor_ = 0;
        }
    }
    samples_ = 0;
    if (samples > 0) {
        if (build(msFbo_, msColor_, msDepth_, samples)) {
            // GL may grant more samples than asked for, so the real number is read back. The
            // starting value covers a table whose query leaves it untouched, as GlRecorder's
            // generic stub does.
            GLint got = samples;
            gl_.BindRenderbuffer(GL_RENDERBUFFER, msColor_);
            gl_.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
            samples_ = got > 0 ? got : samples;
        } else {
            Log::Warning("[GlRenderer] " + std::to_string(samples) + "x multisampling is not available; drawing without");
            GLuint f = msFbo_, r[] = {msColor_, msDepth_};
            gl_.DeleteFramebuffers(1, &f);
            gl_.DeleteRenderbuffers(2, r);
            msFbo_ = msColor_ = msDepth_ = 0;
        }
    }
    targetW_ = w;
    targetH_ = h;
    requestedSamples_ = want;
    // New storage has undefined contents, so ReadFrame refuses until EndFrame has completed a
    // frame in it.
    framesDrawn_ = 0;
    Log::Debug("[GlRenderer] frame target " + std::to_string(w) + "x" + std::to_string(h) + ", " +
               std::to_string(samples_) + " samples");
}

void GlRenderer::BindTarget() {
    if (FullSizeOverlay()) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fullFbo_);  // 0, the window, when composed there
        gl_.Viewport(0, 0, windowW_, windowH_);
    } else {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
        gl_.Viewport(0, 0, targetW_, targetH_);
    }
    // A scissor box left on would also clip the clear that BeginFrame does next.
    gl_.Disable(GL_SCISSOR_TEST);
}

void GlRenderer::BeginFrame(int windowW, int windowH) {
    EnsureTarget(windowW, windowH);
    // Target pixels per window pixel: 960 over 1920 gives 0.5. EnsureTarget must run first, as it
    // stores both widths.
    pixelScale_ = static_cast<float>(targetW_) / static_cast<float>(windowW_);
    drawCalls_ = 0;
    BindTarget();
    // glClear obeys the write masks, so a mask left off by an earlier draw would leave old colour
    // or depth in the target.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.ClearDepth(1.0);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::ResolveScene() {
    // Blits are clipped by the scissor test too.
    gl_.Disable(GL_SCISSOR_TEST);
    // Resolving samples needs source and destination rectangles of the same size, so the resolve
    // and the stretch are two separate blits. The stretch therefore reads fbo_, which by then
    // holds the resolved picture.
    if (msFbo_) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        gl_.BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (Stretched()) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fullFbo_);
        gl_.BlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, windowW_, windowH_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}

void GlRenderer::BeginOverlay() {
    // Repeated calls in a frame must do nothing, since a second resolve would copy the scene over
    // the overlay already drawn. EndFrame checks the same flag for that reason.
    if (overlayPass_) return;
    ResolveScene();
    overlayPass_ = true;
    BindTarget();
}

void GlRenderer::EndFrame() {
    if (!overlayPass_) ResolveScene();
    overlayPass_ = false;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    cache_.EndFrame();
    ++framesDrawn_;
}

void GlRenderer::PresentToWindow(int windowW, int windowH) {
    // When the frame was composed in the window there is nothing left to copy.
    if (!fbo_ || inWindow_) return;
    // The source rectangle has to match the storage: window size as of the last EnsureTarget if
    // fullFbo_ exists, the scaled size otherwise. The size passed in may already be a newer one,
    // in which case the blit below filters linearly.
    const int w = fullFbo_ ? windowW_ : targetW_, h = fullFbo_ ? windowH_ : targetH_;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, FrameFbo());
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.Disable(GL_SCISSOR_TEST);
    bool same = w == windowW && h == windowH;
    gl_.BlitFramebuffer(0, 0, w, h, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::optional<PixelImage> GlRenderer::ReadFrame() {
    if (!fbo_ || framesDrawn_ == 0) return std::nullopt;
    if (inWindow_) {
        Log::Debug("[GlRenderer] the frame was composed in the window and not kept");
        return std::nullopt;
    }
    if (fullFbo_) return ReadPixels(fullFbo_, windowW_, windowH_);
    return ReadPixels(fbo_, targetW_, targetH_);
}

PixelImage GlRenderer::ReadPixels(GLuint fbo, int width, int height) {
    PixelImage img;
    img.width = width;
    img.height = height;
    // The cast comes first so that the product is computed in size_t rather than int.
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are packed without padding, which the row arithmetic below counts on.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images keep the top row first.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from the outside in. A height of 5 swaps 0 with 4 and 1 with 3, and the middle
    // row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row,
                         img.rgba.begin() + (height - 1 - y) * row);
    return img;
}

// Draws one camera into a temporary target without multisampling and returns its pixels, or
// nothing for a size out of range or an incomplete target. It reuses BeginCamera and EndCamera by
// lending them the image's sizes in the frame's own fields. The list's pixelRect must already be
// in image pixels, because the scale is 1 during the pass.
std::optional<PixelImage> GlRenderer::RenderOffscreen(const DrawList& list, std::span<Light* const> lights, int width,
                                                      int height) {
    if (width < 1 || height < 1 || width > ImageCodec::kMaxDimension || height > ImageCodec::kMaxDimension)
        return std::nullopt;
    GLuint fbo = 0, rb[2] = {0, 0};
    gl_.GenFramebuffers(1, &fbo);
    gl_.GenRenderbuffers(2, rb);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH24_STENCIL8, width, height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    std::optional<PixelImage> out;
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // The camera pass reads the frame's sizes; the image is a frame of its own.
        const int saved[] = {targetW_, targetH_, windowW_, windowH_, drawCalls_};
        const float savedScale = pixelScale_;
        targetW_ = windowW_ = width;
        targetH_ = windowH_ = height;
        pixelScale_ = 1.0f;
        offscreen_ = fbo;
        BeginCamera(list, lights);
        EndCamera(list);
        offscreen_ = 0;
        // The draw count is put back as well, so the image's draws do not add to the frame's
        // total.
        targetW_ = saved[0], targetH_ = saved[1], windowW_ = saved[2], windowH_ = saved[3], drawCalls_ = saved[4];
        pixelScale_ = savedScale;
        out = ReadPixels(fbo, width, height);
    } else {
        Log::Error("[GlRenderer] an offscreen target of " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete");
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DeleteFramebuffers(1, &fbo);
    gl_.DeleteRenderbuffers(2, rb);
    InvalidateState();
    return out;
}

// ---- cameras -----------------------------------------------------------------------------

void GlRenderer::BeginCamera(const DrawList& list, std::span<Light* const> lights) {
    const Rect& r = list.view.pixelRect;
    // The rectangle arrives in window pixels and is scaled to target pixels: at 0.5, x 960 and
    // width 960 become 480 and 480. Width and height are kept at 1 or more, so a tiny rectangle
    // still gives a usable viewport. EndCamera reads viewport_ again.
    viewport_[0] = static_cast<int>(std::lround(r.x * pixelScale_));
    viewport_[1] = static_cast<int>(std::lround(r.y * pixelScale_));
    viewport_[2] = std::max(1, static_cast<int>(std::lround(r.width * pixelScale_)));
    viewport_[3] = std::max(1, static_cast<int>(std::lround(r.height * pixelScale_)));
    gl_.BindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    gl_.Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    // glClear ignores the viewport but obeys the scissor box, so this confines the clear to the
    // camera's rectangle and leaves other cameras' pictures alone.
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    gl_.DepthMask(GL_TRUE);

    bool sky = list.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox &&
               RenderSettings::skybox->shader == ShaderKind::Sky;
    switch (list.clearFlags) {
    case CameraClearFlags::Skybox:
    // Skybox clears the colour as well, so the clear colour shows when no sky material is set.
    case CameraClearFlags::SolidColor: {
        Color c = list.clearColor;
        gl_.ClearColor(c.r, c.g, c.b, c.a);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    gl_.Disable(GL_SCISSOR_TEST);

    // This camera's instances and camera-facing triangles, uploaded once.
    auto upload = [&](GLuint vbo, const void* data, size_t bytes, size_t& capacity) {
        if (bytes == 0) return;
        gl_.BindBuffer(GL_ARRAY_BUFFER, vbo);
        // Storage grows by half as much again as needed: 1000 bytes in a smaller buffer allocate
        // 1500, and later uploads up to 1500 reuse them. BufferData with no data just allocates;
        // BufferSubData below fills it.
        if (bytes > capacity) {
            capacity = bytes + bytes / 2;
            gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    };
    // Comes before the shadow pass, which is handed the same instance buffer.
    upload(instanceVbo_, list.instances.data(), list.instances.size() * sizeof(glm::mat4), instanceCapacity_);
    upload(dynamicVbo_, list.vertices.data(), list.vertices.size() * sizeof(DynamicVertex), dynamicCapacity_);
    if (shadows_ && shadows_->Render(list, SunLight(lights), QualitySettings::shadowMapSize(), cache_, instanceVbo_)) {
        drawCalls_ += shadows_->drawCalls();
        // The shadow pass renders into a map of its own, so the camera's target and viewport are
        // set again before the scene is drawn.
        gl_.BindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
        gl_.Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }

    // cornerLocs_ is null when that program failed to build in Init. The program and its locations
    // must change together, since one program's locations mean nothing in another.
    const bool corner = cornerLocs_ && QualitySettings::cornerLighting();
    world_ = corner ? &cornerLit_ : &pixelLit_;
    locs_ = corner ? cornerLocs_.get() : pixelLocs_.get();
    SetCameraUniforms(list, lights);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.FrontFace(GL_CW);  // clockwise faces the viewer in our left-handed space
    gl_.CullFace(GL_BACK);
    DrawItems(list.opaque, false);
    // After the opaque scene, behind it: only the pixels it left uncovered are shaded.
    if (sky) DrawSky(list, lights);
}

// Must follow BeginCamera with the same list and before the next camera begins, because it depends
// on the viewport, buffers and uniforms that call left behind. The target is bound again in case
// something else was drawn in between.
void GlRenderer::EndCamera(const DrawList& list) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    gl_.Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    gl_.Enable(GL_DEPTH_TEST);
    DrawItems(list.transparent, true);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    if (!list.overlay.empty()) {
        // Screen quads cover the whole target, not just this camera's rectangle.
        gl_.Viewport(0, 0, targetW_, targetH_);
        quads_->Begin(windowW_, windowH_, pixelScale_);
        for (const ScreenQuad& q : list.overlay) {
            quads_->SetAdditive(q.additive);
            quads_->AddQuad(q.min, q.max, q.uv, q.color, q.texture);
        }
        quads_->End();
        drawCalls_ += quads_->drawCalls();
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthMask(GL_TRUE);
        gl_.Disable(GL_BLEND);
    }
    gl_.BindVertexArray(0);
}

void GlRenderer::SetCameraUniforms(const DrawList& list, std::span<Light* const> lights) {
    const CameraView& v = list.view;
    const float* vp = glm::value_ptr(v.viewProjection);
    int fogMode = FogModeIndex();
    Vector3 fogParams(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    Vector3 fogColor = Rgb(RenderSettings::fogColor);
    // The program is put in use first, since the uniform calls that follow write to the current
    // one.
    auto common = [&](ShaderProgram& p, const WorldLocs::Common& l) {
        p.Use();
        p.ApplyGlobals();
        gl_.UniformMatrix4fv(l.viewProj, 1, GL_FALSE, vp);
        gl_.Uniform3f(l.cameraPos, v.position.x, v.position.y, v.position.z);
        gl_.Uniform1i(l.tex, 0);
        gl_.Uniform1i(l.fogMode, fogMode);
        gl_.Uniform3f(l.fogParams, fogParams.x, fogParams.y, fogParams.z);
        gl_.Uniform3f(l.fogColor, fogColor.x, fogColor.y, fogColor.z);
    };
    common(dynamic_, locs_->dyn);
    // The world program goes last on purpose: the ambient, directional, local light and shadow
    // uniforms below belong to it and need it to stay current.
    common(*world_, locs_->world);

    Vector3 amb = Rgb(RenderSettings::ambientLight);
    gl_.Uniform3f(locs_->ambient, amb.x, amb.y, amb.z);
    Vector3 dirDir[kMaxDirectional], dirCol[kMaxDirectional];
    int nd = 0;
    for (const Light* l : lights) {
        // Written as a negated comparison, so a NaN intensity is skipped along with zero and
        // negative ones.
        if (!(l->intensity > 0.0f) || l->type != LightType::Directional || nd == kMaxDirectional) continue;
        dirDir[nd] = l->direction();
        dirCol[nd++] = Rgb(l->color, l->intensity);
    }
    // Sent even when it is 0, or the program would keep the previous camera's lights. The arrays
    // can be left alone then, as the count says none are used.
    gl_.Uniform1i(locs_->dirCount, nd);
    if (nd) {
        gl_.Uniform3fv(locs_->dirDirection, nd, glm::value_ptr(dirDir[0]));
        gl_.Uniform3fv(locs_->dirColor, nd, glm::value_ptr(dirCol[0]));
    }
    // The point and spot lights nearest the camera; each draw takes those that reach it.
    localLights_.Choose(lights, v.position);
    gl_.Uniform1i(locs_->pointCount, 0);
    // Records that the world program now holds no local lights, matching the count just sent.
    // ApplyLocalLights trusts this mask when it decides to skip an upload.
    lightMask_ = 0;
    bool shadowed = shadows_ && shadows_->active();
    gl_.Uniform1i(locs_->shadowOn, shadowed ? 1 : 0);
    if (shadowed) {
        gl_.UniformMatrix4fv(locs_->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadows_->matrix()));
        gl_.ActiveTexture(GL_TEXTURE0 + ShadowPass::kUnit);
        gl_.BindTexture(GL_TEXTURE_2D, shadows_->texture());
        gl_.ActiveTexture(GL_TEXTURE0);
    }
    // Makes the camera's first draw send its material in full, since the programs were just
    // switched and screen quads may have changed the state too.
    lastMaterial_ = nullptr;
    lastTexture_ = nullptr;
}

void GlRenderer::DrawSky(const DrawList& list, std::span<Light* const> lights) {
    const Material& m = *RenderSettings::skybox;
    // The sky sits at infinity: only the camera's turn matters.
    glm::mat4 view = list.view.view;
    view[3] = glm::vec4(0, 0, 0, 1);
    // The inverse leads from clip space back to world directions, from which a sky colour can be
    // found for each pixel.
    glm::mat4 inv = glm::inverse(list.view.projection * view);
    sky_.Use();
    sky_.SetMatrix("uInvViewProj", inv);
    sky_.SetVector("uTop", Rgb(m.skyTop));
    sky_.SetVector("uHorizon", Rgb(m.skyHorizon));
    sky_.SetVector("uGround", Rgb(m.skyGround));
    // The floor keeps the exponent above zero whatever the material says.
    sky_.SetFloat("uExponent", std::max(m.skyExponent, 0.01f));
    const Light* sun = m.skySun ? SunLight(lights) : nullptr;
    // A light's direction points away from the sun, so it is negated to point at it. Without a sun
    // the vector points up and the colour below is black.
    sky_.SetVector("uSunDirection", sun ? -sun->direction() : Vector3(0, 1, 0));
    // Intensity is capped for the sky alone: a light of 3 counts as 1.5 here, while
    // SetCameraUniforms still sends the full 3.
    sky_.SetVector("uSunColor", sun ? Rgb(sun->color, std::min(sun->intensity, 1.5f)) : Vector3(0.0f));
    sky_.SetInt("uHaze", RenderSettings::fog ? 1 : 0);
    sky_.SetVector("uHazeColor", Rgb(RenderSettings::fogColor));
    // At the far plane: it passes only where the depth is still the cleared one.
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    // The sky is tested against depth but writes none, so the cleared depth stays in place for the
    // transparent items that follow.
    gl_.DepthMask(GL_FALSE);
    // Not turned back on here. Clearing lastMaterial_ below makes the next ApplyMaterial choose
    // culling for itself.
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    // No attributes are enabled in skyVao_, but the core profile needs some vertex array bound for
    // a draw.
    gl_.BindVertexArray(skyVao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    gl_.DepthMask(GL_TRUE);
    lastMaterial_ = nullptr;  // the next draw binds its program again
}

// Both the list and the material decide: an opaque material in the transparent list still writes
// depth, and a blended material in the opaque list is drawn solid.
void GlRenderer::SetBlend(const Material& m, bool transparent) {
    if (!transparent || m.renderMode == RenderMode::Opaque) {
        gl_.Disable(GL_BLEND);
        gl_.DepthMask(GL_TRUE);
        return;
    }
    gl_.Enable(GL_BLEND);
    // Blended surfaces test depth but do not write it, so one does not hide another drawn after
    // it. The result of alpha blending then depends on the order of the list.
    gl_.DepthMask(GL_FALSE);
    // With source 0.5 at alpha 0.4 over 0.3, additive gives 0.2 + 0.3 = 0.5 and alpha blending
    // gives 0.2 + 0.18 = 0.38. Alpha blending has separate factors for the alpha channel, so that
    // a target alpha of 1 stays 0.4 + 0.6 = 1; the colour factors would lower it to 0.16 + 0.6 =
    // 0.76.
    if (m.renderMode == RenderMode::Additive)
        gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::ApplyMaterial(const Material& m, bool dynamic, const Texture* texture) {
    // Materials are compared by address. One edited between two draws of the same camera is not
    // sent again until another material or a reset comes in between.
    if (&m == lastMaterial_ && dynamic == lastDynamic_ && texture == lastTexture_) return;
    // A null lastMaterial_ means the bound program is unknown, so it is bound again even if the
    // kind of draw has not changed.
    bool programChanged = dynamic != lastDynamic_ || !lastMaterial_;
    lastMaterial_ = &m;
    lastDynamic_ = dynamic;
    lastTexture_ = texture;
    const WorldLocs::Common& c = dynamic ? locs_->dyn : locs_->world;
    if (programChanged) (dynamic ? dynamic_ : *world_).Use();
    cache_.BindTexture(texture, 0);
    gl_.Uniform4f(c.color, m.color.r, m.color.g, m.color.b, m.color.a);
    gl_.Uniform1i(c.fogOn, m.receiveFog && RenderSettings::fog ? 1 : 0);
    // Additive draws fade towards black in fog, because adding black changes nothing; fading to
    // the fog colour would brighten the picture.
    gl_.Uniform1i(c.fogToBlack, m.renderMode == RenderMode::Additive ? 1 : 0);
    if (dynamic || m.doubleSided)
        gl_.Disable(GL_CULL_FACE);
    else
        gl_.Enable(GL_CULL_FACE);
    // The uniforms below exist for the world program, which is not the one in use for a dynamic
    // draw.
    if (dynamic) return;
    gl_.Uniform4f(locs_->texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    gl_.Uniform1i(locs_->curved, m.curved ? 1 : 0);
    gl_.Uniform3f(locs_->emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
    gl_.Uniform1i(locs_->lit, m.shader == ShaderKind::Lit ? 1 : 0);
    gl_.Uniform1f(locs_->gloss, m.glossiness);
    gl_.Uniform1f(locs_->fresnel, m.fresnel);
    gl_.Uniform1i(locs_->twoSided, m.doubleSided ? 1 : 0);
}

// Call it with the world program in use, as DrawItems does right after ApplyMaterial. Uniforms
// stay with their program, so dynamic draws in between do not make lightMask_ out of date.
void GlRenderer::ApplyLocalLights(uint32_t mask) {
    if (mask == lightMask_) return;
    lightMask_ = mask;
    Vector4 posRange[LocalLights::kMax], spot[LocalLights::kMax];
    Vector3 color[LocalLights::kMax];
    int n = localLights_.Gather(mask, posRange, color, spot);
    gl_.Uniform1i(locs_->pointCount, n);
    // A count of 0 is enough; the arrays hold nothing to send.
    if (!n) return;
    gl_.Uniform4fv(locs_->pointPosRange, n, glm::value_ptr(posRange[0]));
    gl_.Uniform3fv(locs_->pointColor, n, glm::value_ptr(color[0]));
    gl_.Uniform4fv(locs_->pointSpot, n, glm::value_ptr(spot[0]));
}

void GlRenderer::DrawItems(std::span<const DrawItem> items, bool transparent) {
    for (const DrawItem& item : items) {
        // Items without a material or without anything to draw are skipped before any state
        // changes.
        if (!item.material || item.count == 0) continue;
        const Material& m = *item.material;
        SetBlend(m, transparent);
        if (item.kind == DrawItem::Kind::Dynamic) {
            ApplyMaterial(m, true, item.texture);
            gl_.BindVertexArray(dynamicVao_);
            // first counts vertices from the start of the camera's shared vertex upload.
            gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
            ++drawCalls_;
            continue;
        }
        ApplyMaterial(m, false, m.mainTexture.get());
        // Unlit materials skip this and leave the last mask in place. With lightsPerDraw off, lit
        // draws all get the lights chosen for the camera, so the mask is uploaded once rather than
        // whenever the reaching set changes.
        if (m.shader == ShaderKind::Lit)
            ApplyLocalLights(lightsPerDraw ? localLights_.Reaching(item.bounds) : LocalLights::kAll);
        // A false result leaves the item out of the draw count.
        if (!DrawInstanced(gl_, cache_, item, instanceVbo_)) continue;
        ++drawCalls_;
    }
}

} // namespace engine
