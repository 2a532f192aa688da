/*
 * Mirrors the live banners onto a pool of UI panels every LateUpdate. Shown banners are packed
 * into the lowest panel slots, and drawn_ records which view each slot holds, so a click on a
 * panel can find its banner. Ensure makes the single root, and Panel grows the pool on demand.
 * Banners are owned elsewhere: drawn_ holds weak pointers and live_ is emptied after each pass.
 */
#include "sdk/ads/BannerOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/BannerView.h"

#include <algorithm>

using namespace engine;

namespace sdk::ads {

void BannerOverlay::Ensure() {
    // Does nothing when the overlay exists. Without an engine nothing is made, and since
    // BannerView::Create calls this for every banner, a later one tries again.
    if (instance_ || !Engine::Current()) return;
    GameObject* root = GameObject::CreateWith<RectTransform>("StandInBanners");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;  // canvas units are window pixels
    instance_ = root->AddComponent<BannerOverlay>();
}

// Returns the panel of slot i, adding panels until the pool reaches it. Panels are not removed
// from the pool, and the result can be null if the object behind the Ref is gone, which LateUpdate
// checks.
GameObject* BannerOverlay::Panel(size_t i) {
    while (panels_.size() <= i) {
        GameObject* frame = GameObject::CreateWith<RectTransform>("Banner", transform());
        auto* rt = RectTransform::Of(frame->transform());
        // Anchor and pivot both sit at the top left, so the anchored position is the offset of the
        // banner's own top-left corner, matching pixelX and pixelY.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        auto* border = frame->AddComponent<Image>();
        border->color = Color(0.98f, 0.75f, 0.1f, 1);
        border->raycastTarget = true;  // a banner takes the clicks over it, as a real one would
        auto* button = frame->AddComponent<Button>();
        button->targetGraphic = border;
        Ref<BannerOverlay> self(this);
        // The listener keeps the slot number, not a banner, because the same panel may show
        // another banner on a later frame.
        size_t index = panels_.size();
        button->onClick.AddPersistentListener([self, index] {
            BannerOverlay* o = self.get();
            // drawn_ shrinks with the number of shown banners, so a slot may lie beyond its end.
            if (!o || index >= o->drawn_.size()) return;
            if (auto view = o->drawn_[index].lock(); view && view->OnClicked) view->OnClicked();
        });
        GameObject* inner = GameObject::CreateWith<RectTransform>("Inside", frame->transform());
        auto* irt = RectTransform::Of(inner->transform());
        irt->SetAnchors({0, 0}, {1, 1});
        // The inset of 3 on each side leaves the frame's colour visible as a border.
        irt->SetOffsetMin({3, 3});
        irt->SetOffsetMax({-3, -3});
        inner->AddComponent<Image>()->color = Color(0.93f, 0.93f, 0.9f, 1);
        GameObject* label = GameObject::CreateWith<RectTransform>("Label", inner->transform());
        auto* lrt = RectTransform::Of(label->transform());
        lrt->SetAnchors({0, 0}, {1, 1});
        lrt->SetSizeDelta({0, 0});
        auto* t = label->AddComponent<Text>();
        t->SetText("Advertisement");
        t->color = Color(0.15f, 0.15f, 0.2f, 1);
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        panels_.emplace_back(frame);
    }
    return panels_[i].get();
}

void BannerOverlay::LateUpdate() {
    size_t n = 0;
    BannerView::Live(live_);
    for (auto& view : live_) {
        if (!view->loaded() || !view->visible()) continue;
        // Slots are counted over shown banners only: with A shown, B hidden and C shown, A takes
        // slot 0 and C slot 1.
        GameObject* p = Panel(n++);
        if (!p) continue;
        auto* rt = RectTransform::Of(p->transform());
        rt->SetSizeDelta({view->GetWidthInPixels(), view->GetHeightInPixels()});
        // Banner y grows downwards and UI y upwards, hence the sign: 100 pixels below the top
        // becomes -100.
        rt->SetAnchoredPosition({view->pixelX(), -view->pixelY()});
        if (drawn_.size() < n) drawn_.resize(n);
        drawn_[n - 1] = view;
        if (Text* t = p->GetComponentInChildren<Text>()) {
            t->SetText(view->label);
            // The smaller of the height and width limits wins. A 320x50 pixel banner gives
            // min(17.5, 22.4), cut to 17; one 30 pixels high gives 10, raised to 12.
            t->fontSize = std::clamp(
                static_cast<int>(std::min(view->GetHeightInPixels() * 0.35f, view->GetWidthInPixels() * 0.07f)), 12, 40);
        }
        p->SetActive(true);
    }
    // Panels beyond the shown count are hidden and kept for reuse.
    for (size_t i = n; i < panels_.size(); ++i)
        if (GameObject* p = panels_[i].get()) p->SetActive(false);
    drawn_.resize(n);
    shown_ = static_cast<int>(n);
    live_.clear();  // the overlay keeps no banner alive
}

void BannerOverlay::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

} // namespace sdk::ads
