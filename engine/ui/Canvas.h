#pragma once
// The root of a UI tree. A root canvas (one with no canvas above it) is what gets laid
// out, hit-tested and drawn; canvases draw in order of sortingOrder (higher on top,
// ties by creation), and inside a canvas children draw after (on top of) their parents
// and later siblings on top of earlier ones.
//
//  - ScreenSpaceOverlay: the canvas covers the screen; its world space is screen
//    pixels, origin bottom-left (the same as touch and mouse positions).
//  - ScreenSpaceCamera: laid out, drawn and hit-tested as an overlay; `worldCamera` is
//    kept for code that converts through it.
//  - WorldSpace: the rect lives in the 3D scene where its transform puts it (name tags,
//    licence plates), drawn through the scene camera; not hit-tested.
//
// A CanvasScaler on the same object sizes an overlay canvas: with a reference resolution
// of 1920x1080 and matchWidthOrHeight 0..1 the canvas is 1920 wide (0) or 1080 high (1)
// or between, and scaled to the screen. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class RectTransform;
struct LayoutRecord;

class Canvas : public Component {
public:
    using KindOwner = Canvas;
    static constexpr uint32_t kOwnKind = ComponentKind::Canvas;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    // Inside the class: materials have a render mode of their own.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    Canvas();
    Canvas(const Canvas& o);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // A nested canvas sorts on its own (by sortingOrder) instead of with its parent.
    bool overrideSorting = false;
    Ref<Camera> worldCamera;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;
    // Canvas units per screen pixel inverted: screen pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }

    // Sizes the root rect to the screen (overlay and camera modes).
    void UpdateRootRect();

    // Canvases drawn on their own (roots, and nested ones with overrideSorting) taking
    // part, in drawing order (lowest sortingOrder first).
    static std::vector<Canvas*> RootCanvases();
    // The same list kept between calls while the scenes' structure and the canvases'
    // sorting stand, for the frame's own passes (layout, batching, drawing). Valid until
    // the next call; copy it to keep it across a change.
    static const std::vector<Canvas*>& DrawnCanvases();
    // Lays out every root canvas now (sizes, layout groups, fitters), as happens before
    // the event system reads pointers and before drawing. A canvas whose tree has not
    // changed since its last pass is left as it is.
    static void ForceUpdateCanvases();
    // The screen the overlay canvases cover, in pixels (Device's screen size unless set).
    static Vector2 ScreenSize();
    static void SetScreenSizeOverride(Vector2 size);  // zero clears; for tests and tools

protected:
    void OnParticipationChanged(bool participating) override;

private:
    // Sizes and scales a root canvas's rect to `screen`.
    void PlaceRoot(RectTransform& rt, Vector2 screen);

    float scaleFactor_ = 1.0f;
    size_t order_ = 0;
    std::unique_ptr<LayoutRecord> layout_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    using KindOwner = CanvasScaler;
    static constexpr uint32_t kOwnKind = ComponentKind::CanvasScaler;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height
    float scaleFactor = 1.0f;          // ConstantPixelSize only

    // Screen pixels per canvas unit for this screen.
    float ScaleFor(Vector2 screen) const;

private:
    // The last answer and what it was worked out from.
    mutable Vector2 lastScreen_{-1.0f};
    mutable Vector2 lastReference_{-1.0f};
    mutable float lastMatch_ = -1.0f;
    mutable float lastScale_ = 1.0f;
};

} // namespace engine
