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

struct Installation {
    ~Installation();
};

struct State {
    std::weak_ptr<Installation> installed;
    Engine* engine = nullptr;
    UiBatcher batcher;
    UiDrawList list;
    int builtFrame = -1;
};

State& S() {
    static State s;
    return s;
}

Installation::~Installation() {
    S().engine = nullptr;
    S().list.Clear();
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
    for (Canvas* c : Canvas::RootCanvases()) {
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
    auto& s = S();
    if (!e || (s.engine == e && !s.installed.expired())) return;
    auto token = std::make_shared<Installation>();
    s.installed = token;
    s.engine = e;
    e->AddHook(Phase::Input, [token] {
        if (EventSystem* es = EventSystem::current()) {
            Canvas::ForceUpdateCanvases();
            es->Process();
        }
    });
    // Held weakly: the renderer may outlive the engine's hooks, and only those tell
    // when this engine has gone.
    std::weak_ptr<Installation> weak = token;
    RenderSystem& rs = RenderSystem::Get();
    rs.AddOverlayDrawer(100, [weak](const OverlayContext& ctx) {
        if (!weak.expired()) DrawOverlay(ctx);
    });
    rs.AddCameraDrawer(100, [weak](const CameraDrawContext& ctx) {
        if (!weak.expired()) DrawWorld(ctx);
    });
}

void UiSystem::ProcessEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        EventSystem::ProcessTextInput(std::string(e.text.text));
    } else if (e.type == SDL_MOUSEWHEEL) {
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        EventSystem::ProcessScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * dir);
    }
}

const UiDrawList& UiSystem::BuildDrawList() {
    Canvas::ForceUpdateCanvases();
    S().batcher.Build(S().list);
    return S().list;
}

const UiDrawList& UiSystem::lastDrawList() { return S().list; }

} // namespace engine
