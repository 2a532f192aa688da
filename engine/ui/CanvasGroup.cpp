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

bool CanvasGroup::Chain::AllowsInteraction(const Transform* t) {
    if (version_ != HierarchyVersion() || of_ != t) {
        // Every group on the way up, enabled or not: enabling one changes the hierarchy
        // version, but its flags do not, so those are read below.
        groups_.clear();
        for (const Transform* p = t; p; p = p->parent())
            for (auto& c : p->gameObject()->components())
                if (auto* g = c ? detail::As<CanvasGroup>(c.get()) : nullptr) groups_.push_back(g);
        of_ = t;
        version_ = HierarchyVersion();
    }
    for (const CanvasGroup* g : groups_) {
        if (!g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) return true;
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
    bool ok = true;
    ForGroups(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

} // namespace engine
