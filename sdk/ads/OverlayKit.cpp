/*
 * Builds the pieces that ad cards are assembled from. MakeRoot creates the persistent canvas, Rect
 * places a rectangle under a parent, and Label puts centred text on such a rectangle. Windowed
 * tells callers whether there is a GL window to draw in.
 */
#include "sdk/ads/OverlayKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace sdk::ads::overlay {

GameObject* MakeRoot(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::CreateWith<RectTransform>(name);
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Height on windows from 16:9 to wider, width on narrower ones: the whole reference
    // rectangle, and every card laid out on it, stays inside the window.
    scaler->matchWidthOrHeight = 1.0f;
    root->AddComponent<CanvasScale>();
    return root;
}

RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                    Vector2 position) {
    GameObject* o = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = RectTransform::Of(o->transform());
    // The anchors decide what the size means: with equal anchors it is the plain width and height,
    // while anchors from 0 to 1 with size 0 fill the parent.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(const std::string& name, Transform* parent, int fontSize, Vector2 size, Vector2 position, Color color) {
    RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps a caption from catching clicks meant for the button it lies on.
    t->raycastTarget = false;
    return t;
}

bool Windowed() { return RenderSystem::Get().gl() != nullptr; }

} // namespace sdk::ads::overlay
