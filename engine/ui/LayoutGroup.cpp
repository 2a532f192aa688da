/*
 * Measures and places a tree of rects, one axis at a time. Visit walks from parent to child: it
 * sizes a rect to its content if a fitter asks for that, then lets the rect's group place its
 * children, then descends. The sizes come from Sizes and Combine, which recurse to the leaves and
 * share results through the Pass memo, so a rect is measured once per axis. RebuildIfChanged also
 * has the Pass list every rect it used, hashes them afterwards and compares that hash next time to
 * skip idle passes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

// Returns the first component of type T that is enabled, so a disabled one does not hide an
// enabled one behind it. Null slots in the component list are stepped over.
template <typename T>
T* Enabled(const GameObject* go) {
    for (auto& c : go->components())
        if (c)
            if (auto* t = detail::As<T>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

// The layout sizes a component offers, when it is one that offers them.
ILayoutElement* LayoutSource(Component* c) {
    uint32_t k = c->kinds();
    // The kind bits pick the cast without a dynamic_cast for tagged types. Each cast goes through
    // the concrete class, because the ILayoutElement part need not sit at the Component's address.
    if (k & ComponentKind::Graphic) return static_cast<Graphic*>(c);
    if (k & ComponentKind::LayoutElement) return static_cast<LayoutElement*>(c);
    if (k & ComponentKind::LayoutGroup) return static_cast<LayoutGroup*>(c);
    // An untagged component: a layout group offers its sizes through CalcSizes instead.
    if ((k & ComponentKind::kUnknown) && !dynamic_cast<LayoutGroup*>(c)) return dynamic_cast<ILayoutElement*>(c);
    return nullptr;
}

// State of one pass. The memo is split by axis because the vertical sizes are measured after the
// horizontal placement, and it must not outlive the pass since nothing invalidates its entries.
struct Pass {
    std::unordered_map<const RectTransform*, LayoutSizes> memo[2];
    std::vector<RectTransform*>* reads = nullptr;  // every rect whose values the pass used
    void Read(RectTransform* rt) {
        if (reads) reads->push_back(rt);
    }
};

std::vector<RectTransform*> LayoutChildren(Pass& p, const RectTransform* rt) {
    std::vector<RectTransform*> out;
    for (Transform* c : rt->children()) {
        RectTransform* r = RectTransform::Of(c);
        if (!r || !c->gameObject()->activeSelf()) continue;
        // Recorded before the ignoreLayout test, so a child left out now is still in the signature
        // and clearing its flag later triggers a new pass.
        p.Read(r);
        if (auto* le = Enabled<LayoutElement>(c->gameObject()); le && le->ignoreLayout) continue;
        out.push_back(r);
    }
    return out;
}

LayoutSizes Sizes(Pass& p, RectTransform* rt, int axis);

// Gathers what the rect's enabled components offer and settles each of the three values
// separately. Offers of {10, 80, -1} at priority 0 and {-1, 50, -1} at priority 1 combine to {10,
// 50, 0}: the higher priority overrides only what it sets.
LayoutSizes Combine(RectTransform* rt, int axis, Pass& p) {
    // Candidates: (priority, values with -1 for unset).
    std::vector<std::pair<int, LayoutSizes>> offers;
    GameObject* go = rt->gameObject();
    if (auto* g = Enabled<LayoutGroup>(go)) {
        auto kids = LayoutChildren(p, rt);
        std::vector<LayoutSizes> sizes;
        // Recursion into the children: a group's size is known only after theirs, so measuring
        // runs bottom-up while Visit places top-down.
        for (auto* k : kids) sizes.push_back(Sizes(p, k, axis));
        offers.emplace_back(g->layoutPriority(), g->CalcSizes(axis, kids, sizes));
    }
    for (auto& c : go->components()) {
        // Groups are skipped here because the enabled one has already made its offer above,
        // through CalcSizes.
        if (!c || !c->enabled() || (c->kinds() & ComponentKind::LayoutGroup)) continue;
        ILayoutElement* e = LayoutSource(c.get());
        if (!e) continue;
        LayoutSizes s = kUnsetSizes;
        if (e->GetLayoutSizes(axis, s)) offers.emplace_back(e->layoutPriority(), s);
    }
    auto pick = [&](float LayoutSizes::*field) {
        int best = INT32_MIN;
        float value = 0;
        for (auto& [prio, s] : offers) {
            float v = s.*field;
            // A negative value means unset and must not take part even at the highest priority, or
            // it would hide a real value from a lower one.
            if (v < 0) continue;
            if (prio > best) best = prio, value = v;
            else if (prio == best) value = std::max(value, v);
        }
        return value;
    };
    return {pick(&LayoutSizes::min), pick(&LayoutSizes::preferred), pick(&LayoutSizes::flexible)};
}

LayoutSizes Sizes(Pass& p, RectTransform* rt, int axis) {
    auto it = p.memo[axis].find(rt);
    if (it != p.memo[axis].end()) return it->second;
    LayoutSizes s = Combine(rt, axis, p);
    // Looked up again instead of reusing the iterator: Combine recurses into Sizes, which inserts
    // into this same map and may rehash it.
    p.memo[axis][rt] = s;
    p.Read(rt);
    return s;
}

// Positions count from the left edge on axis 0 and from the top edge on axis 1, so a growing pos
// moves right or down. The groups can then use the same arithmetic for both axes.
void SetAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Order matters: the fitter settles this rect's own size before the group shares that size out,
// and the children are visited last because the group may just have resized them. A child's own
// fitter therefore runs after its parent has placed it.
void Visit(Pass& p, RectTransform* rt, int axis) {
    GameObject* go = rt->gameObject();
    if (!go->activeSelf()) return;
    if (auto* f = Enabled<ContentSizeFitter>(go)) {
        p.Read(rt);
        auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            LayoutSizes s = Sizes(p, rt, axis);
            float want = mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred;
            // The small tolerance leaves a rect alone when it already has the wanted size apart
            // from float rounding.
            if (std::fabs(rt->size()[axis] - want) > 1e-4f)
                rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, want);
        }
    }
    if (auto* g = Enabled<LayoutGroup>(go)) {
        p.Read(rt);
        auto kids = LayoutChildren(p, rt);
        std::vector<LayoutSizes> sizes;
        for (auto* k : kids) sizes.push_back(Sizes(p, k, axis));
        g->SetChildren(axis, rt, kids, sizes);
    }
    // Goes over all child rects, not just the group's list, so a child with ignoreLayout still
    // gets its own subtree laid out.
    for (Transform* c : rt->children())
        if (RectTransform* r = RectTransform::Of(c)) Visit(p, r, axis);
}

} // namespace

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

// ---- horizontal and vertical ------------------------------------------------------------

namespace {
struct AxisInfo {
    float padStart, pad;
    bool control, expand;
};
AxisInfo Info(const RectOffset& padding, int axis, bool cw, bool ch, bool ew, bool eh) {
    if (axis == 0) return {padding.left, padding.left + padding.right, cw, ew};
    return {padding.top, padding.top + padding.bottom, ch, eh};
}
// Minimum, preferred and flexible size of one child as its group sees them. A child whose size the
// group does not control counts with its current size as both minimum and preferred. Preferred is
// raised to at least the minimum, which the interpolation in SetChildren relies on. Forced
// expansion gives a weight of at least 1, even to an uncontrolled child, whose slot then grows
// around it.
void ChildValues(const AxisInfo& ai, RectTransform* child, int axis, const LayoutSizes& s, float& mn, float& pr,
                 float& fl) {
    if (ai.control) {
        mn = s.min;
        pr = std::max(s.preferred, mn);
        fl = s.flexible;
    } else {
        mn = pr = child->size()[axis];
        fl = 0;
    }
    if (ai.expand) fl = std::max(fl, 1.0f);
}
} // namespace

// Adds the children up along the group's direction and takes the largest across it. Children of 40
// and 60 with spacing 10 and padding 5 on each side need 120 along and 70 across.
LayoutSizes HorizontalOrVerticalLayoutGroup::CalcSizes(int axis, const std::vector<RectTransform*>& kids,
                                                       const std::vector<LayoutSizes>& sizes) const {
    AxisInfo ai = Info(padding, axis, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight);
    bool main = axis == (vertical_ ? 1 : 0);
    LayoutSizes t;
    for (size_t i = 0; i < kids.size(); ++i) {
        float mn, pr, fl;
        ChildValues(ai, kids[i], axis, sizes[i], mn, pr, fl);
        if (main) {
            t.min += mn;
            t.preferred += pr;
            t.flexible += fl;
        } else {
            t.min = std::max(t.min, mn);
            t.preferred = std::max(t.preferred, pr);
            t.flexible = std::max(t.flexible, fl);
        }
    }
    // The test for an empty list also protects the unsigned size() - 1 from wrapping around.
    // Without children only the padding remains.
    if (main && !kids.empty()) {
        t.min += spacing * static_cast<float>(kids.size() - 1);
        t.preferred += spacing * static_cast<float>(kids.size() - 1);
    }
    t.min += ai.pad;
    t.preferred += ai.pad;
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildren(int axis, RectTransform* self, const std::vector<RectTransform*>& kids,
                                                  const std::vector<LayoutSizes>& sizes) const {
    AxisInfo ai = Info(padding, axis, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight);
    float size = self->size()[axis];
    float inner = size - ai.pad;
    float align = AlignmentOnAxis(axis);
    bool main = axis == (vertical_ ? 1 : 0);
    if (!main) {
        for (size_t i = 0; i < kids.size(); ++i) {
            float mn, pr, fl;
            ChildValues(ai, kids[i], axis, sizes[i], mn, pr, fl);
            // Across the direction a child fills the inner size if flexible, and otherwise stops
            // at its preferred size. With inner 100, minimum 20 and preferred 60 it gets 100 or
            // 60; with inner 10 it keeps 20 and overflows. The inner std::max keeps the upper
            // bound from falling below the lower one, which std::clamp requires.
            float s = ai.control ? std::clamp(inner, mn, std::max(mn, fl > 0 ? inner : pr)) : kids[i]->size()[axis];
            SetAlongAxis(kids[i], axis, ai.padStart + (inner - s) * align, s);
        }
        return;
    }
    LayoutSizes total = CalcSizes(axis, kids, sizes);
    float pos = ai.padStart;
    float flexMul = 0, lerp = 0;
    // Space beyond the preferred total goes to the flexible children by weight: size 300,
    // preferred 200 and total weight 2 give 50 per unit. With no flexible child the whole row is
    // shifted by the alignment instead.
    float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0) pos = ai.padStart + surplus * align;
        else flexMul = surplus / total.flexible;
    }
    // How far the children grow from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5, so a child of 40 to 80 gets 60. Equal totals are handled apart to avoid dividing
    // by zero.
    if (total.min != total.preferred) lerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    else lerp = size > total.min ? 1.0f : 0.0f;
    for (size_t k = 0; k < kids.size(); ++k) {
        // Reversing changes only the order of the slots. Index i still pairs each child with its
        // own entry in sizes.
        size_t i = reverseArrangement ? kids.size() - 1 - k : k;
        float mn, pr, fl;
        ChildValues(ai, kids[i], axis, sizes[i], mn, pr, fl);
        float s = mn + (pr - mn) * lerp + fl * flexMul;
        if (ai.control) {
            SetAlongAxis(kids[i], axis, pos, s);
        } else {
            // An uncontrolled child keeps its size and is aligned inside its slot: 50 wide in a
            // slot of 100, centred, it moves in by 25. pos still advances by the full slot.
            float own = kids[i]->size()[axis];
            SetAlongAxis(kids[i], axis, pos + (s - own) * align, own);
        }
        pos += s + spacing;
    }
}

// ---- grid ---------------------------------------------------------------------------------

void GridLayoutGroup::Grid(int count, Vector2 size, int& cols, int& rows) const {
    // An empty grid is treated as one cell, so neither count can come out as 0. The divisions
    // below round up: 7 cells in 3 columns need 3 rows.
    count = std::max(count, 1);
    int n = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = n;
        rows = (count + cols - 1) / cols;
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = n;
        cols = (count + rows - 1) / rows;
        return;
    }
    float w = size.x - padding.left - padding.right, h = size.y - padding.top - padding.bottom;
    // n cells have only n - 1 gaps, so one spacing is added before dividing: width 320, cell 100
    // and gap 10 give 330 / 110 = 3. The small extra keeps an exact fit from losing a column to
    // rounding.
    cols = std::max(1, static_cast<int>(std::floor((w + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    rows = std::max(1, static_cast<int>(std::floor((h + spacing.y + 1e-3f) / (cellSize.y + spacing.y))));
    if (startAxis == StartAxis::Horizontal) {
        // Only the count along the start axis comes from the space available; the other is
        // recomputed from the number of cells and may exceed what fits.
        cols = std::min(cols, count);
        rows = (count + cols - 1) / cols;
    } else {
        rows = std::min(rows, count);
        cols = (count + rows - 1) / rows;
    }
}

LayoutSizes GridLayoutGroup::CalcSizes(int axis, const std::vector<RectTransform*>& kids,
                                       const std::vector<LayoutSizes>&) const {
    int count = static_cast<int>(kids.size());
    if (axis == 0) {
        float pad = padding.left + padding.right;
        int cols = 1, rows = 1;
        if (constraint == Constraint::Flexible) {
            // The width is not settled yet on this axis, so a flexible grid asks for a roughly
            // square block, 4 columns for 10 cells, and accepts a single column as its minimum.
            cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
            LayoutSizes s;
            s.min = pad + cellSize.x;
            s.preferred = pad + cellSize.x * cols + spacing.x * (cols - 1);
            return s;
        }
        Grid(count, {0, 0}, cols, rows);
        float v = pad + cellSize.x * cols + spacing.x * (cols - 1);
        return {v, v, 0};
    }
    float pad = padding.top + padding.bottom;
    int cols = 1, rows = 1;
    // CalcSizes is not given the group's rect, so it is reached through the first child. Its width
    // has been settled by then, because the vertical walk follows the horizontal one.
    Vector2 size = kids.empty() || !kids[0]->parentRect() ? Vector2(0.0f) : kids[0]->parentRect()->size();
    Grid(count, size, cols, rows);
    float v = pad + cellSize.y * rows + spacing.y * (rows - 1);
    return {v, v, 0};
}

void GridLayoutGroup::SetChildren(int axis, RectTransform* self, const std::vector<RectTransform*>& kids,
                                  const std::vector<LayoutSizes>&) const {
    int count = static_cast<int>(kids.size());
    if (count == 0) return;
    Vector2 size = self->size();
    int cols, rows;
    Grid(count, size, cols, rows);
    int along = axis == 0 ? cols : rows;
    float cell = cellSize[axis], gap = spacing[axis];
    // The full block of columns or rows is aligned as one piece, so a partly filled last line
    // keeps to the same columns instead of being centred by itself.
    float block = cell * along + gap * (along - 1);
    float padStart = axis == 0 ? padding.left : padding.top;
    float inner = size[axis] - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    float start = padStart + (inner - block) * AlignmentOnAxis(axis);
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int col = startAxis == StartAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == StartAxis::Horizontal ? i / cols : i % rows;
        // The cell is mirrored after it is numbered: with 3 columns, child 3 falls in column 0 of
        // row 1, and starting from the right moves it to column 2.
        if (flipX) col = cols - 1 - col;
        if (flipY) row = rows - 1 - row;
        int index = axis == 0 ? col : row;
        SetAlongAxis(kids[i], axis, start + index * (cell + gap), cell);
    }
}

// ---- the pass -----------------------------------------------------------------------------

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    Pass p;
    Visit(p, root, 0);
    Visit(p, root, 1);
}

namespace {
// An order-dependent running hash. Floats go in by their bits, so any change of bits counts, even
// 0 against -0. Callers cast integers to uint64_t because a plain int would be ambiguous between
// the overloads.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v) { h = (h ^ v) * 1099511628211ull; }
    void Add(float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        Add(static_cast<uint64_t>(b));
    }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
};

// Everything of the rects a pass read that a pass reads: their placement and size, and
// the settings and offered sizes of their layout components.
uint64_t ReadSignature(const std::vector<RectTransform*>& reads) {
    Hash h;
    for (RectTransform* rt : reads) {
        h.Add(rt->anchorMin());
        h.Add(rt->anchorMax());
        h.Add(rt->pivot());
        h.Add(rt->sizeDelta());
        h.Add(Vector2(rt->localPosition()));
        h.Add(rt->sizeAsPlaced());
        for (auto& c : rt->gameObject()->components()) {
            // Disabled components add nothing, so switching one that does contribute on or off
            // changes the hash.
            if (!c || !c->enabled()) continue;
            uint32_t k = c->kinds();
            if (k & ComponentKind::LayoutGroup) {
                h.Add(static_cast<const LayoutGroup*>(c.get())->SettingsSignature());
                continue;
            }
            if (k & ComponentKind::ContentSizeFitter) {
                auto* f = static_cast<const ContentSizeFitter*>(c.get());
                // Multiplying by 8 keeps the two modes apart, since each is below 3: modes 2 and 1
                // give 17, modes 1 and 2 give 10.
                h.Add(static_cast<uint64_t>(f->horizontalFit) * 8 + static_cast<uint64_t>(f->verticalFit));
                continue;
            }
            if (k & ComponentKind::LayoutElement) h.Add(static_cast<uint64_t>(static_cast<const LayoutElement*>(c.get())->ignoreLayout));
            ILayoutElement* e = LayoutSource(c.get());
            if (!e) continue;
            for (int axis = 0; axis < 2; ++axis) {
                LayoutSizes s = kUnsetSizes;
                h.Add(static_cast<uint64_t>(e->GetLayoutSizes(axis, s)));
                h.Add(s.min);
                h.Add(s.preferred);
                h.Add(s.flexible);
            }
            h.Add(static_cast<uint64_t>(static_cast<int64_t>(e->layoutPriority())));
        }
    }
    return h.h;
}
} // namespace

bool LayoutRebuilder::RebuildIfChanged(RectTransform* root, LayoutRecord& record) {
    if (!root) return false;
    // The order of the tests matters: the recorded rect pointers are followed only once the
    // hierarchy version and the root are known to match.
    if (!record.settling && record.uiVersion == UiHierarchyVersion() && record.root == root &&
        record.signature == ReadSignature(record.reads))
        return false;
    uint64_t before = record.settling ? record.signature : 0;
    record.reads.clear();
    Pass p;
    p.reads = &record.reads;
    Visit(p, root, 0);
    Visit(p, root, 1);
    // Each rect is read on both axes and by its group and itself: checked once.
    std::sort(record.reads.begin(), record.reads.end());
    // std::unique drops only neighbouring duplicates, hence the sort before it.
    record.reads.erase(std::unique(record.reads.begin(), record.reads.end()), record.reads.end());
    record.root = root;
    record.uiVersion = UiHierarchyVersion();
    // Taken after the pass, so the positions and sizes the pass wrote itself belong to the
    // baseline and do not look like a change next time.
    record.signature = ReadSignature(record.reads);
    // One more pass next time unless this one found everything where the last left it,
    // so a layout that needs two passes to settle gets them.
    record.settling = !record.settling || before != record.signature;
    return true;
}

uint64_t LayoutGroup::SettingsSignature() const {
    Hash h;
    h.Add(padding.left);
    h.Add(padding.right);
    h.Add(padding.top);
    h.Add(padding.bottom);
    h.Add(static_cast<uint64_t>(childAlignment));
    h.Add(static_cast<uint64_t>(static_cast<int64_t>(layoutPriority())));
    return h.h;
}

uint64_t HorizontalOrVerticalLayoutGroup::SettingsSignature() const {
    Hash h;
    h.Add(LayoutGroup::SettingsSignature());
    h.Add(spacing);
    // Each flag has its own bit, so no two combinations of settings give the same value.
    h.Add(static_cast<uint64_t>(childControlWidth | childControlHeight << 1 | childForceExpandWidth << 2 |
                                childForceExpandHeight << 3 | reverseArrangement << 4 | vertical_ << 5));
    return h.h;
}

uint64_t GridLayoutGroup::SettingsSignature() const {
    Hash h;
    h.Add(LayoutGroup::SettingsSignature());
    h.Add(cellSize);
    h.Add(spacing);
    h.Add(static_cast<uint64_t>(startCorner) | static_cast<uint64_t>(startAxis) << 4 |
          static_cast<uint64_t>(constraint) << 8);
    h.Add(static_cast<uint64_t>(static_cast<int64_t>(constraintCount)));
    return h.h;
}

// Measures without placing anything. Each call starts a fresh Pass, so the subtree is measured
// anew; the mask keeps the axis within the two memo maps, and a null rect yields zeros.
LayoutSizes LayoutRebuilder::GetSizes(RectTransform* rt, int axis) {
    Pass p;
    return rt ? Sizes(p, rt, axis & 1) : LayoutSizes{};
}

} // namespace engine
