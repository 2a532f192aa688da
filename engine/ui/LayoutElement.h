#pragma once
// Sizes an element offers to the layout groups and size fitters above it. Graphics
// offer their natural size (a sprite's pixels, a text's extent); a layout group offers
// what its children need; a LayoutElement component sets any of them (negative: not
// set). Per value, the components with the highest priority that set it decide, the
// largest of them winning a tie; a value nobody sets is 0. Axis 0 is horizontal, 1
// vertical.
#include "engine/core/Component.h"

namespace engine {

struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};
inline constexpr LayoutSizes kUnsetSizes{-1, -1, -1};

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Fills the values it sets (out starts as kUnsetSizes); false when it sets none.
    virtual bool GetLayoutSizes(int axis, LayoutSizes& out) const = 0;
    // Higher wins when several components on one object offer sizes.
    virtual int layoutPriority() const { return 0; }
};

class LayoutElement : public Component, public ILayoutElement {
public:
    using KindOwner = LayoutElement;
    static constexpr uint32_t kOwnKind = ComponentKind::LayoutElement;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind | ComponentKind::LayoutSource;

    bool ignoreLayout = false;  // layout groups skip this object altogether
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int priority = 1;

    bool GetLayoutSizes(int axis, LayoutSizes& out) const override;
    int layoutPriority() const override { return priority; }
};

} // namespace engine
