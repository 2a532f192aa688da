#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : (a < 0 ? 0.0f : (a > 1 ? 1.0f : a)); }

namespace {
// Walks the groups from `t` upwards until one ignores its parents.
template <typename Fn>
void ForGroups(const Transform* t, Fn fn) {
    for (; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* g = c ? detail::As<CanvasGroup>(c.get()) : nullptr;
            if (!g || !g->enabled()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const Transform* t) {
    float a = 1.0f;
    ForGroups(t, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Transform* t) {
    bool ok = true;
    ForGroups(t, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
    bool ok = true;
    ForGroups(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

} // namespace engine
