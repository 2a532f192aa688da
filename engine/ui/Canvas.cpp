/*
 * Keeps the canvases taking part in the scene, decides which are drawn on their own and in what
 * order, and fits each screen-space root to the screen. Canvases join and leave a shared registry
 * as their participation changes, and a counter there tells DrawnCanvases when its kept list is
 * out of date. ForceUpdateCanvases goes through that list, scales and places the roots that are
 * not in world space, then runs the layout below each root. CanvasScaler supplies the scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/io/Device.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

struct Registry {
    std::vector<Canvas*> canvases;
    size_t next = 0;
    Vector2 screenOverride{0.0f};
    uint64_t changes = 1;  // bumped whenever `canvases` changes
    // DrawnCanvases' list and what it was made from.
    std::vector<Canvas*> drawn;
    uint64_t drawnHierarchy = 0, drawnChanges = 0;
    std::vector<std::pair<int, bool>> drawnSorting;  // per canvas, in `canvases` order
    std::vector<char> drawnIsRoot;                    // per entry of `drawn`
};
Registry& R() {
    static Registry r;
    return r;
}

} // namespace

// LayoutRecord is only forward-declared in the header, and the unique_ptr to it needs the full
// type, so the constructors and destructor are defined here.
Canvas::Canvas() = default;

// order_, scaleFactor_ and layout_ stay at their defaults, so the copy takes its own order number
// when it first takes part and keeps its own layout record.
Canvas::Canvas(const Canvas& o)
    : Component(o), renderMode(o.renderMode), sortingOrder(o.sortingOrder), overrideSorting(o.overrideSorting),
      worldCamera(o.worldCamera) {}

Canvas::~Canvas() {
    auto& v = R().canvases;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    ++R().changes;
}

void Canvas::OnParticipationChanged(bool on) {
    ++R().changes;
    auto& v = R().canvases;
    // Removed first in both cases, so a canvas is never listed twice.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (on) {
        // Given once and kept, so a canvas switched off and on again returns to its old place
        // among equal sortingOrder values. Zero means not numbered yet.
        if (order_ == 0) order_ = ++R().next;
        v.push_back(this);
        UiSystem::EnsureInstalled();
    }
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

// Only active, enabled canvases above count, so switching off an outer canvas can turn a nested
// one into a root.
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
    // An override with either side at zero or below is ignored. The device size is held to at
    // least 1, which keeps the scaler's logarithms finite.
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
    PlaceRoot(*rt, ScreenSize());
}

void Canvas::PlaceRoot(RectTransform& root, Vector2 screen) {
    RectTransform* rt = &root;
    float scale = 1.0f;
    if (auto* s = gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) scale = s->ScaleFor(screen);
    // Written as a negation so NaN is caught along with zero and negatives; the divisions by scale
    // below need a positive, finite value.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    scaleFactor_ = scale;
    if (rt->anchorMin() != Vector2(0.0f) || rt->anchorMax() != Vector2(0.0f)) rt->SetAnchors(Vector2(0.0f), Vector2(0.0f));
    if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
    if (rt->localScale() != Vector3(scale)) rt->SetLocalScale(Vector3(scale));
    if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
    // On a 1280x720 screen with a scale of 2/3 the rect becomes 1920x1080 units, centred at (640,
    // 360) pixels.
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    Vector3 centre(screen * 0.5f, 0.0f);
    if (rt->position() != centre) rt->SetPosition(centre);
}

namespace {
// Sorting settings are plain fields: read back on every ask and compared with what the
// kept list was made from.
bool SortingStands(const std::vector<Canvas*>& canvases, const std::vector<std::pair<int, bool>>& seen) {
    if (canvases.size() != seen.size()) return false;
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->sortingOrder != seen[i].first || canvases[i]->overrideSorting != seen[i].second) return false;
    return true;
}
} // namespace

const std::vector<Canvas*>& Canvas::DrawnCanvases() {
    Registry& r = R();
    if (r.drawnHierarchy == HierarchyVersion() && r.drawnChanges == r.changes && SortingStands(r.canvases, r.drawnSorting))
        return r.drawn;
    r.drawn.clear();
    r.drawnSorting.clear();
    for (Canvas* c : r.canvases) {
        // Recorded for every canvas, not only the drawn ones, so setting overrideSorting on a
        // nested canvas is noticed at the next ask.
        r.drawnSorting.emplace_back(c->sortingOrder, c->overrideSorting);
        if (c->isRootCanvas() || c->overrideSorting) r.drawn.push_back(c);
    }
    // Each canvas has its own order number, so this is the stable order without the
    // stable sort's scratch buffer.
    std::sort(r.drawn.begin(), r.drawn.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    });
    r.drawnIsRoot.clear();
    for (Canvas* c : r.drawn) r.drawnIsRoot.push_back(c->isRootCanvas());
    r.drawnHierarchy = HierarchyVersion();
    r.drawnChanges = r.changes;
    return r.drawn;
}

std::vector<Canvas*> Canvas::RootCanvases() { return DrawnCanvases(); }

void Canvas::ForceUpdateCanvases() {
    const std::vector<Canvas*>& roots = DrawnCanvases();
    const std::vector<char>& isRoot = R().drawnIsRoot;
    const Vector2 screen = ScreenSize();
    // By index: a pass that changes the scene remakes the list in place at the next ask.
    for (size_t i = 0; i < roots.size() && i < isRoot.size(); ++i) {
        Canvas* c = roots[i];
        if (!isRoot[i]) continue;  // laid out with the canvas it is in
        RectTransform* rt = c->rectTransform();
        if (!rt || c->renderMode == RenderMode::WorldSpace) c->scaleFactor_ = 1.0f;
        else c->PlaceRoot(*rt, screen);
        if (!c->layout_) c->layout_ = std::make_unique<LayoutRecord>();
        if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::RebuildIfChanged(rt, *c->layout_);
    }
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Asked for each root canvas every frame, with the same answer while nothing changes.
    if (screen == lastScreen_ && referenceResolution == lastReference_ && m == lastMatch_) return lastScale_;
    // Blended as logarithms, so the match value moves between the two ratios by equal factors. A
    // 3840x1080 screen against 1920x1080 gives logs of 1 and 0: match 0 gives 2, match 1 gives 1,
    // and 0.5 gives about 1.41.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    lastScale_ = std::exp2(logW + (logH - logW) * m);
    lastScreen_ = screen;
    lastReference_ = referenceResolution;
    lastMatch_ = m;
    return lastScale_;
}

} // namespace engine
