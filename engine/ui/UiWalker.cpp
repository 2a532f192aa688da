/*
 * Walks a canvas tree depth first, parent before children and children in order, calling back for
 * each graphic found. The state is passed by value, so what one object changes reaches its own
 * subtree but never its siblings.
 */
#include "engine/ui/UiWalker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

void Walk(Transform* t, UiWalkState state, bool isRoot,
          const std::function<void(Graphic&, const UiWalkState&)>& fn) {
    GameObject* go = t->gameObject();
    // An inactive object ends the walk for its whole subtree, whereas a disabled component is
    // merely skipped.
    if (!go->activeSelf()) return;
    Graphic* graphic = nullptr;
    const Mask* mask = nullptr;
    for (auto& c : go->components()) {
        Component* comp = c.get();
        if (!comp || !comp->enabled()) continue;
        if (auto* g = detail::As<CanvasGroup>(comp)) {
            // This replaces what was inherited instead of combining with it: under a parent at
            // 0.5, a group at 0.5 gives 0.5 here and 0.25 in the other branch.
            if (g->ignoreParentGroups) {
                state.alpha = g->alpha();
                state.raycastBlocked = !g->blocksRaycasts;
            } else {
                state.alpha *= g->alpha();
                state.raycastBlocked = state.raycastBlocked || !g->blocksRaycasts;
            }
        } else if (auto* m = detail::As<Mask>(comp)) {
            mask = m;
        } else if (auto* gr = detail::As<Graphic>(comp); gr && !graphic) {
            graphic = gr;
        } else if (auto* cv = detail::As<Canvas>(comp); cv && !isRoot && cv->overrideSorting) {
            // Leaves before the graphic and children are visited; isRoot keeps such a canvas from
            // stopping its own walk.
            return;  // drawn as a canvas of its own
        }
    }
    if (mask) {
        if (RectTransform* rt = RectTransform::Of(t)) {
            Rect r = rt->WorldRect();
            // Nested masks can only narrow the clip. It is set before the callback, so the mask's
            // own graphic is clipped too.
            state.clip = state.clipped ? RectIntersect(state.clip, r) : r;
            state.clipped = true;
        }
    }
    if (graphic) {
        // A copy, so the hidden flag stays with this graphic and does not pass to the children.
        UiWalkState gs = state;
        gs.maskGraphicHidden = mask && !mask->showMaskGraphic;
        fn(*graphic, gs);
    }
    for (Transform* c : t->children()) Walk(c, state, false, fn);
}

} // namespace

void WalkCanvas(Canvas* canvas, const std::function<void(Graphic&, const UiWalkState&)>& fn) {
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    Walk(canvas->transform(), UiWalkState{}, true, fn);
}

} // namespace engine
