/*
 * Creates UI objects in layers: MakeRect makes and places the bare rect, MakeFull and MakePanel
 * choose its anchors, and the larger widgets are put together from those. Each builder attaches
 * its components at once and returns the part a caller is likely to adjust, which for a bar is the
 * fill and not the track. No state is kept between calls.
 */
#include "scenes/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace UiFactory {

Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    // Created without a parent, which makes this a root canvas.
    GameObject* o = GameObject::CreateWith<RectTransform>(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Matching height keeps the whole 1920x1080 reference rectangle inside windows wider
    // than 16:9; narrower windows switch to width through CanvasScale.
    scaler->matchWidthOrHeight = 1.0f;
    return canvas;
}

RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                        Vector2 position) {
    GameObject* o = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = RectTransform::Of(o->transform());
    // The size is added to the area between the anchors. With equal anchors it is the rect's own
    // size; with stretched anchors it is the difference from the parent's.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* MakeFull(const std::string& name, Transform* parent) {
    // Anchors on opposite corners plus the default zero size and offset make the rect follow its
    // parent when that is resized.
    return MakeRect(name, parent, {0, 0}, {1, 1});
}

void PinToTop(RectTransform* rt, float height) {
    rt->SetAnchors({0, 1}, {1, 1});
    // Zero width here means no difference from the parent's width, since the anchors span it.
    rt->SetSizeDelta({0, height});
    // The position refers to the rect's centre, so it goes down by half the height: a 120 tall bar
    // sits at -60 and its top edge meets the parent's.
    rt->SetAnchoredPosition({0, -height / 2});
}

Image* MakePanel(const std::string& name, Transform* parent, Color color, Vector2 size, Vector2 position) {
    // Both anchors are at the parent's centre, so `position` is an offset from there and the size
    // doesn't change with the parent.
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, int fontSize, Vector2 size,
                Vector2 position, Color color) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& caption, Vector2 size,
                   Vector2 position, std::function<void()> onClick, Color color) {
    Image* bg = MakePanel(name, parent, color, size, position);
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    // A null `onClick` leaves the button without a listener, for callers that bind one later;
    // calling an empty std::function would throw.
    if (onClick) b->onClick.AddPersistentListener(std::move(onClick));
    // The font size follows the button's height, cut to a whole number: a height of 90 gives 40.
    MakeLabel("Caption", bg->transform(), caption, static_cast<int>(size.y * 0.45f), size);
    return b;
}

Image* MakeBar(const std::string& name, Transform* parent, Vector2 size, Vector2 position, Color fill) {
    Image* track = MakePanel(name, parent, Color(0.1f, 0.1f, 0.12f, 0.9f), size, position);
    RectTransform* rt = MakeFull("Fill", track->transform());
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = fill;
    // The fill rect keeps the track's full size; the fill amount sets how much of the image is
    // drawn, starting at none.
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(0);
    return img;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 size, Vector2 position, Color fill) {
    Image* track = MakePanel(name, parent, Color(0.1f, 0.1f, 0.12f, 0.8f), size, position);
    // The slider sizes the fill within its parent, so the fill gets an area of its own matching
    // the track.
    RectTransform* area = MakeFull("FillArea", track->transform());
    RectTransform* f = MakeFull("Fill", area);
    f->gameObject()->AddComponent<Image>()->color = fill;
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = f;
    // Turns off player input; code can still set the value.
    slider->SetInteractable(false);
    slider->SetValue(0);
    return slider;
}

} // namespace UiFactory
