#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBatcher.h"

#include <string>

namespace engine {
namespace {

// The UI's part of one engine's frame: its batch and its hooks into the frame and the
// renderer, which go with it.
struct UiState final : EngineSubsystem {
    UiBatcher batcher;
    UiDrawList list;
    int builtFrame = -1;
    HookHandle inputHook;
    int overlayDrawer = 0, cameraDrawer = 0;
    ~UiState() override {
        // Made after the renderer, so the engine still has it now.
        if (overlayDrawer || cameraDrawer) {
            RenderSystem& rs = RenderSystem::Get();
            rs.RemoveDrawer(overlayDrawer);
            rs.RemoveDrawer(cameraDrawer);
        }
    }
};

UiState* Installed() {
    Engine* e = Engine::Current();
    return e ? e->Find<UiState>() : nullptr;
}

// The running engine's state; without an engine, a batch of its own (tools, benchmarks).
UiState& S() {
    UiSystem::EnsureInstalled();
    if (UiState* s = Installed()) return *s;
    static UiState detached;
    return detached;
}

// Sends the commands of one kind to the quad batch; `toWindow` maps a vertex to window
// pixels and may refuse it (behind the camera).
template <typename Map>
void Submit(QuadBatch& q, const UiDrawList& list, bool world, const Canvas* only, Map toWindow) {
    for (const UiDrawCommand& cmd : list.commands) {
        if (cmd.worldSpace != world || (only && cmd.canvas != only)) continue;
        q.SetClipRect(cmd.clipped ? std::optional<Vector4>(Vector4(cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height))
                                  : std::nullopt);
        for (uint32_t k = cmd.firstIndex; k + 6 <= cmd.firstIndex + cmd.indexCount; k += 6) {
            uint32_t base = list.indices[k];
            QuadBatch::Vertex v[4];
            bool ok = true;
            for (int c = 0; c < 4 && ok; ++c) {
                const UiVertex& u = list.vertices[base + c];
                ok = toWindow(u.position, v[c].position);
                v[c].uv = u.uv;
                v[c].color = u.color;
            }
            if (ok) q.AddQuad(v, cmd.texture.get());
        }
    }
    q.SetClipRect(std::nullopt);
}

// Batched once a frame, by whichever UI stage draws first.
const UiDrawList& FrameList() {
    if (S().builtFrame != Time::frameCount()) {
        UiSystem::BuildDrawList();
        S().builtFrame = Time::frameCount();
    }
    return S().list;
}

void DrawOverlay(const OverlayContext& ctx) {
    const UiDrawList& list = FrameList();
    if (list.commands.empty()) return;
    Vector2 screen = Canvas::ScreenSize();
    Vector2 k(ctx.windowWidth / screen.x, ctx.windowHeight / screen.y);  // canvas pixels -> window pixels
    ctx.quads.Begin(ctx.windowWidth, ctx.windowHeight, ctx.pixelScale);
    Submit(ctx.quads, list, false, nullptr, [&](const Vector3& p, Vector2& out) {
        out = Vector2(p) * k;
        return true;
    });
    ctx.quads.End();
}

void DrawWorld(const CameraDrawContext& ctx) {
    bool any = false;
    for (Canvas* c : Canvas::DrawnCanvases()) {
        if (c->renderMode != Canvas::RenderMode::WorldSpace) continue;
        const Camera* wanted = c->worldCamera ? c->worldCamera.get() : Camera::main();
        if (wanted != &ctx.camera) continue;
        const UiDrawList& list = FrameList();
        if (!any) ctx.frame.quads.Begin(ctx.frame.windowWidth, ctx.frame.windowHeight, ctx.frame.pixelScale);
        any = true;
        const glm::mat4& vp = ctx.view.viewProjection;
        Rect px = ctx.view.pixelRect;
        Submit(ctx.frame.quads, list, true, c, [&](const Vector3& p, Vector2& out) {
            glm::vec4 clip = vp * glm::vec4(p, 1.0f);
            if (clip.w <= 1e-4f) return false;
            Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
            out = Vector2(px.x + (ndc.x * 0.5f + 0.5f) * px.width, px.y + (ndc.y * 0.5f + 0.5f) * px.height);
            return true;
        });
    }
    if (any) ctx.frame.quads.End();
}

} // namespace

void UiSystem::EnsureInstalled() {
    Engine* e = Engine::Current();
    if (!e || Installed()) return;
    // The renderer first: the engine tears down the last made first, and the UI's
    // drawers must leave the renderer before it goes.
    RenderSystem& rs = RenderSystem::Get();
    UiState* s = e->Install(std::make_unique<UiState>());
    s->inputHook = e->AddHook(Phase::Input, [] {
        if (EventSystem* es = EventSystem::current()) {
            Canvas::ForceUpdateCanvases();
            es->Process();
        }
    });
    s->overlayDrawer = rs.AddOverlayDrawer(100, [](const OverlayContext& ctx) { DrawOverlay(ctx); });
    s->cameraDrawer = rs.AddCameraDrawer(100, [](const CameraDrawContext& ctx) { DrawWorld(ctx); });
}

const UiDrawList& UiSystem::BuildDrawList() {
    Canvas::ForceUpdateCanvases();
    S().batcher.Build(S().list);
    return S().list;
}

const UiDrawList& UiSystem::lastDrawList() { return S().list; }

} // namespace engine
