#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/io/Device.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Registry {
    std::vector<Canvas*> canvases;
    size_t next = 0;
    Vector2 screenOverride{0.0f};
};
Registry& R() {
    static Registry r;
    return r;
}

} // namespace

Canvas::Canvas() = default;

Canvas::Canvas(const Canvas& o)
    : Component(o), renderMode(o.renderMode), sortingOrder(o.sortingOrder), overrideSorting(o.overrideSorting),
      worldCamera(o.worldCamera) {}

Canvas::~Canvas() {
    auto& v = R().canvases;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Canvas::OnParticipationChanged(bool on) {
    auto& v = R().canvases;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (on) {
        if (order_ == 0) order_ = ++R().next;
        v.push_back(this);
        UiSystem::EnsureInstalled();
    }
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

Vector2 Canvas::ScreenSize() {
    Vector2 o = R().screenOverride;
    if (o.x > 0 && o.y > 0) return o;
    return {static_cast<float>(std::max(1, Device::screenWidth())), static_cast<float>(std::max(1, Device::screenHeight()))};
}

void Canvas::SetScreenSizeOverride(Vector2 size) { R().screenOverride = size; }

void Canvas::UpdateRootRect() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace || !isRootCanvas()) {
        scaleFactor_ = 1.0f;
        return;
    }
    Vector2 screen = ScreenSize();
    float scale = 1.0f;
    if (auto* s = gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) scale = s->ScaleFor(screen);
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    scaleFactor_ = scale;
    if (rt->anchorMin() != Vector2(0.0f) || rt->anchorMax() != Vector2(0.0f)) rt->SetAnchors(Vector2(0.0f), Vector2(0.0f));
    if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
    if (rt->localScale() != Vector3(scale)) rt->SetLocalScale(Vector3(scale));
    if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    Vector3 centre(screen * 0.5f, 0.0f);
    if (rt->position() != centre) rt->SetPosition(centre);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : R().canvases)
        if (c->isRootCanvas() || c->overrideSorting) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        if (!c->isRootCanvas()) continue;  // laid out with the canvas it is in
        c->UpdateRootRect();
        if (!c->layout_) c->layout_ = std::make_unique<LayoutRecord>();
        if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::RebuildIfChanged(rt, *c->layout_);
    }
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

} // namespace engine
