#pragma once
// Fades and gates a whole UI subtree: alpha multiplies into every graphic below,
// interactable false makes the selectables below non-interactable, blocksRaycasts false
// lets pointers pass through everything below. Nested groups multiply (alpha) and
// combine (flags) unless a group ignores its parents. Main thread only.
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class CanvasGroup : public Component {
public:
    using KindOwner = CanvasGroup;
    static constexpr uint32_t kOwnKind = ComponentKind::CanvasGroup;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1; NaN reads 0
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values for an object, from the groups on it and above it.
    static float EffectiveAlpha(const Transform* t);
    static bool AllowsInteraction(const Transform* t);
    static bool AllowsRaycasts(const Transform* t);

    // The groups on an object and above it, found once while the hierarchy stands; their
    // values are read on each ask. For a widget that asks every frame. A copy starts stale.
    class Chain {
    public:
        Chain() = default;
        Chain(const Chain&) {}
        Chain& operator=(const Chain&) {
            version_ = 0;
            return *this;
        }
        bool AllowsInteraction(const Transform* t);

    private:
        std::vector<const CanvasGroup*> groups_;
        const Transform* of_ = nullptr;
        uint64_t version_ = 0;
    };

private:
    float alpha_ = 1.0f;
};

} // namespace engine
