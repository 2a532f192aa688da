#pragma once
// Automatic layout: groups that place (and optionally size) their children, and fitters
// that size an element to its content. The whole pass runs for every canvas before the
// event system reads pointers and before drawing (Canvas::ForceUpdateCanvases, or
// LayoutRebuilder::Rebuild for one tree at once), so a change made in Update shows
// in the same frame. Children that are inactive or carry LayoutElement.ignoreLayout are
// left out; the order is the sibling order. Horizontal sizes settle first, then
// vertical ones (a wrapped text's height depends on its width). Main thread only.
#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"  // TextAnchor

#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component, public ILayoutElement {
public:
    using KindOwner = LayoutGroup;
    static constexpr uint32_t kOwnKind = ComponentKind::LayoutGroup;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind | ComponentKind::LayoutSource;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The pass's two halves, per axis; called by LayoutRebuilder.
    virtual LayoutSizes CalcSizes(int axis, const std::vector<RectTransform*>& children,
                                  const std::vector<LayoutSizes>& childSizes) const = 0;
    virtual void SetChildren(int axis, RectTransform* self, const std::vector<RectTransform*>& children,
                             const std::vector<LayoutSizes>& childSizes) const = 0;

    bool GetLayoutSizes(int, LayoutSizes&) const override { return false; }  // through CalcSizes
    // A hash of the settings the pass reads; a subclass with settings of its own adds them.
    virtual uint64_t SettingsSignature() const;

protected:
    float AlignmentOnAxis(int axis) const;  // 0 start, 0.5 middle, 1 end
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

    LayoutSizes CalcSizes(int axis, const std::vector<RectTransform*>& children,
                          const std::vector<LayoutSizes>& childSizes) const override;
    void SetChildren(int axis, RectTransform* self, const std::vector<RectTransform*>& children,
                     const std::vector<LayoutSizes>& childSizes) const override;
    uint64_t SettingsSignature() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    LayoutSizes CalcSizes(int axis, const std::vector<RectTransform*>& children,
                          const std::vector<LayoutSizes>& childSizes) const override;
    void SetChildren(int axis, RectTransform* self, const std::vector<RectTransform*>& children,
                     const std::vector<LayoutSizes>& childSizes) const override;
    uint64_t SettingsSignature() const override;

private:
    // Columns and rows for `count` cells in a rect of `size`.
    void Grid(int count, Vector2 size, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    using KindOwner = ContentSizeFitter;
    static constexpr uint32_t kOwnKind = ComponentKind::ContentSizeFitter;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// What a tree's last layout pass read, to tell whether the next one has anything to do.
struct LayoutRecord {
    const RectTransform* root = nullptr;
    uint64_t uiVersion = 0;
    uint64_t signature = 0;
    bool settling = false;
    std::vector<RectTransform*> reads;
};

class LayoutRebuilder {
public:
    // Runs the layout pass over the tree under `root` now.
    static void Rebuild(RectTransform* root);
    // Runs it unless the UI hierarchy and every value the last pass read (placements,
    // sizes, layout settings, offered sizes) are as that pass left them; true when it
    // ran. Values set straight into public fields count too: they are read back here.
    static bool RebuildIfChanged(RectTransform* root, LayoutRecord& record);
    // The sizes an element offers on an axis (0 horizontal, 1 vertical), as the pass sees them.
    static LayoutSizes GetSizes(RectTransform* rt, int axis);
};

} // namespace engine
