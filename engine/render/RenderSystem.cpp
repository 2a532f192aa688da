/*
 * Keeps lists of the scene's components by kind and turns them into frames. An item stores its own
 * list position, which lets AddTo and RemoveFrom work without a search. Engine hooks drive the
 * steps: particles are simulated, RenderFrame draws camera by camera and then runs the overlays,
 * and Present shows the result. RenderFrame and Present are linked by drewFrame_, and both do
 * nothing until AttachGl has succeeded. The lists hold plain pointers, so a component must
 * unregister before it dies.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {
template <typename T>
void RenderSystem::AddTo(std::vector<T*>& list, T* item, int T::*index) {
    // An index of zero or more means the item is already listed, so registering twice adds no
    // duplicate.
    if (item->*index >= 0) return;
    item->*index = static_cast<int>(list.size());
    list.push_back(item);
}

template <typename T>
void RenderSystem::RemoveFrom(std::vector<T*>& list, T* item, int T::*index) {
    int i = item->*index;
    // An item that is not in this list is left alone, which makes a second unregister harmless.
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
    // The last item fills the gap, so removal takes constant time but does not keep order: taking
    // A out of [A, B, C] leaves [C, B] with C at index 0.
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
    // This must come after the moved item's index is written. When the item was itself the last
    // one, that write set its own index again.
    item->*index = -1;
}

RenderSystem& RenderSystem::Get() {
    Engine* e = Engine::Current();
    if (!e) {
        // The detached system gets no hooks, so it does no frame work unless its steps are called
        // directly.
        static RenderSystem detached;
        return detached;
    }
    if (RenderSystem* r = e->Find<RenderSystem>()) return *r;
    RenderSystem* r = e->Install(std::unique_ptr<RenderSystem>(new RenderSystem()));
    r->InstallHooks(*e);
    return *r;
}

RenderSystem::~RenderSystem() {
    // Components outlive no engine, but keep their indices honest if one does.
    for (Renderer* r : renderers_) r->registryIndex_ = -1;
    for (Camera* c : cameras_) c->registryIndex_ = -1;
    for (Light* l : lights_) l->registryIndex_ = -1;
    for (LensFlare* f : flares_) f->registryIndex_ = -1;
    for (ParticleSystem* p : particles_) p->simIndex_ = -1;
}

void RenderSystem::InstallHooks(Engine& e) {
    // The engine owns this system and the handles take the hooks out with it.
    hooks_.push_back(e.AddHook(Phase::PostLateUpdate, [this] { SimulateParticles(); }));
    hooks_.push_back(e.AddHook(Phase::Render, [this] { RenderFrame(); }));
    hooks_.push_back(e.AddHook(Phase::EndOfFrame, [this] { Present(); }));
}

void RenderSystem::Register(Renderer* r) { AddTo(renderers_, r, &Renderer::registryIndex_); }
void RenderSystem::Unregister(Renderer* r) { RemoveFrom(renderers_, r, &Renderer::registryIndex_); }
void RenderSystem::Register(Camera* c) { AddTo(cameras_, c, &Camera::registryIndex_); }
void RenderSystem::Unregister(Camera* c) { RemoveFrom(cameras_, c, &Camera::registryIndex_); }
void RenderSystem::Register(Light* l) { AddTo(lights_, l, &Light::registryIndex_); }
void RenderSystem::Unregister(Light* l) { RemoveFrom(lights_, l, &Light::registryIndex_); }
void RenderSystem::Register(LensFlare* f) { AddTo(flares_, f, &LensFlare::registryIndex_); }
void RenderSystem::Unregister(LensFlare* f) { RemoveFrom(flares_, f, &LensFlare::registryIndex_); }
void RenderSystem::RegisterSimulation(ParticleSystem* p) { AddTo(particles_, p, &ParticleSystem::simIndex_); }
void RenderSystem::UnregisterSimulation(ParticleSystem* p) { RemoveFrom(particles_, p, &ParticleSystem::simIndex_); }

std::vector<Camera*> RenderSystem::SortedCameras() const {
    std::vector<Camera*> out = cameras_;
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // Removal reshuffles cameras_ and std::sort is not stable, so the instance ID gives
        // cameras of equal depth a repeatable order.
        return a->gameObject()->GetInstanceID() < b->gameObject()->GetInstanceID();
    });
    return out;
}

Vector2 RenderSystem::screenSize() const {
    if (screen_.x > 0 && screen_.y > 0) return screen_;
    return Vector2(static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight()));
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    screen_ = Vector2(static_cast<float>(width), static_cast<float>(height));
    Device::SetScreenSize(width, height);
}

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& out) {
    collector_.Build(out, camera, renderers_, flares_, Time::frameCount());
}

bool RenderSystem::AttachGl(const GlApi& gl, std::function<void()> present) {
    auto r = std::make_unique<GlRenderer>(gl);
    // The new renderer is tried before anything is replaced. If it fails, an earlier renderer and
    // its present callback stay in use.
    if (!r->Init()) {
        Log::Error("[RenderSystem] the GL renderer could not start; drawing nothing");
        return false;
    }
    gl_ = std::move(r);
    present_ = std::move(present);
    return true;
}

void RenderSystem::DetachGl() {
    gl_.reset();
    present_ = nullptr;
    // Without this, a renderer attached between Render and EndOfFrame would be presented before it
    // had drawn anything.
    drewFrame_ = false;
}

int RenderSystem::AddCameraDrawer(int order, std::function<void(const CameraDrawContext&)> fn) {
    drawers_.push_back(Drawer{nextDrawerId_, order, std::move(fn), nullptr});
    // The stable sort lets drawers of equal order run in the sequence they were added.
    std::stable_sort(drawers_.begin(), drawers_.end(), [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    return nextDrawerId_++;
}

int RenderSystem::AddOverlayDrawer(int order, std::function<void(const OverlayContext&)> fn) {
    drawers_.push_back(Drawer{nextDrawerId_, order, nullptr, std::move(fn)});
    std::stable_sort(drawers_.begin(), drawers_.end(), [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    // Both kinds of drawer share one list and one counter, so an id is enough for RemoveDrawer to
    // find either kind.
    return nextDrawerId_++;
}

void RenderSystem::RemoveDrawer(int id) {
    std::erase_if(drawers_, [id](const Drawer& d) { return d.id == id; });
}

void RenderSystem::SimulateParticles() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // By index: a system never leaves the list during its own step.
    for (size_t i = 0; i < particles_.size(); ++i) {
        ParticleSystem* p = particles_[i];
        p->Simulate(p->main.useUnscaledTime ? unscaled : scaled);
    }
}

// Dereferences gl_ unchecked, so call it only with GL attached. The result holds references into
// the renderer and must not outlive it.
OverlayContext RenderSystem::Context() {
    Vector2 s = screenSize();
    return OverlayContext{gl_->gl(),          gl_->cache(),          gl_->quads(),          static_cast<int>(s.x),
                          static_cast<int>(s.y), gl_->targetWidth(), gl_->targetHeight(), gl_->pixelScale()};
}

void RenderSystem::RenderFrame() {
    if (!gl_) return;
    // The reset comes after the GL check, so frames skipped for lack of GL leave the previous
    // statistics in place.
    stats_ = FrameStats{};
    Vector2 s = screenSize();
    gl_->BeginFrame(static_cast<int>(s.x), static_cast<int>(s.y));
    const int frame = Time::frameCount();
    // Drawers may change the lists (a UI drawer creating objects), so copy the pointers.
    auto drawers = drawers_;
    for (Camera* cam : SortedCameras()) {
        // list_ is a member reused from camera to camera, so its counts must be added to stats_
        // before the next Build.
        collector_.Build(list_, *cam, renderers_, flares_, frame);
        gl_->BeginCamera(list_, lights_);
        for (const Drawer& d : drawers)
            if (d.camera) {
                d.camera(CameraDrawContext{*cam, list_.view, Context()});
                // A drawer has the raw GL table and may change any state, so the renderer must not
                // rely on what it set before the call.
                gl_->InvalidateState();
            }
        gl_->EndCamera(list_);
        ++stats_.cameras;
        stats_.visibleRenderers += list_.visibleRenderers;
        stats_.culledRenderers += list_.culledRenderers;
        stats_.instances += list_.instances.size();
    }
    gl_->BeginOverlay();
    for (const Drawer& d : drawers)
        if (d.overlay) {
            // Bound again for each overlay drawer, because the one before it may have left another
            // target bound.
            gl_->BindTarget();
            d.overlay(Context());
            gl_->InvalidateState();
        }
    gl_->EndFrame();
    // Read after EndFrame so that draws issued while finishing the frame can be counted too.
    stats_.drawCalls = gl_->drawCallsThisFrame();
    drewFrame_ = true;
}

std::optional<PixelImage> RenderSystem::RenderToImage(Camera& camera, int width, int height) {
    if (!gl_ || width < 1 || height < 1) return std::nullopt;
    // The camera's viewport is a fraction of the screen; this rect gives it the picture's
    // aspect (scaled down to fit the screen), so its projection and culling are the picture's.
    Vector2 screen = screenSize();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The cap of 1 keeps small pictures from being enlarged. For a 2000x2000 picture on a 1000x500
    // screen, fit is min(1, 0.5, 0.25) = 0.25, and the rect becomes 0.5 by 1.0, which is 500x500
    // screen pixels and so square.
    const float fit = std::min({1.0f, screen.x / w, screen.y / h});
    const Rect saved = camera.rect;
    camera.rect = Rect{0.0f, 0.0f, w * fit / screen.x, h * fit / screen.y};
    DrawList list;
    collector_.Build(list, camera, renderers_, flares_, Time::frameCount());
    // The view is already captured in the list, so the caller's rect can go back before drawing.
    camera.rect = saved;
    // The view was built at screen scale, so its pixel rect is replaced by the full size of the
    // picture.
    list.view.pixelRect = Rect{0.0f, 0.0f, w, h};
    return gl_->RenderOffscreen(list, lights_, width, height);
}

void RenderSystem::Present() {
    // Clearing the flag below means a drawn frame is presented at most once, even if Present is
    // called again.
    if (!gl_ || !drewFrame_) return;
    drewFrame_ = false;
    if (present_) present_();
}

} // namespace engine
