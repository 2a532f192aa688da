/*
 * Runs one full-screen ad at a time on a canvas root that the first Present builds and later ones
 * reuse. A non-null ad_ is what counts as showing: Present sets it, Update counts the time down
 * and refreshes the texts, and Close or Dismiss empties it. The overlay calls no ad handler
 * itself; it goes through the ad's Report methods, which queue the events. Close reports to the
 * ad, while Dismiss drops it silently.
 */
#include "sdk/ads/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/FullScreenAd.h"
#include "sdk/ads/NativeAdCard.h"
#include "sdk/ads/OverlayKit.h"

#include <cmath>

using namespace engine;

namespace sdk::ads {
using overlay::Label;
using overlay::Rect;
using overlay::Windowed;

bool AdOverlay::Present(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onEarned) {
    // A native card on screen blocks a full-screen ad just as another full-screen ad does.
    // FullScreenAd::Show turns the false into a failure event.
    if (!ad || IsShowing() || NativeAdCard::IsShowing() || !Engine::Current()) return false;
    AdOverlay* o = instance_.get();
    if (!o) {
        o = overlay::MakeRoot("StandInAdOverlay", kSortingOrder)->AddComponent<AdOverlay>();
        instance_ = o;
        o->Build();
    }
    o->ad_ = std::move(ad);
    o->onEarned_ = std::move(onEarned);
    // Negative durations become 0, which makes the ad closable at once.
    o->secondsLeft_ = std::max(0.0f, o->ad_->behaviour().showSeconds);
    o->earned_ = false;
    if (GameObject* c = o->content_.get()) c->SetActive(true);
    // The texts and the Close button are set here, so the first frame does not show what the
    // previous ad left behind.
    o->Refresh();
    o->ad_->ReportOpened();
    return true;
}

bool AdOverlay::IsShowing() {
    AdOverlay* o = instance_.get();
    return o && o->ad_ != nullptr;
}

void AdOverlay::Dismiss() {
    AdOverlay* o = instance_.get();
    if (!o) return;
    // Content is only switched off; the root and its widgets stay for the next Present.
    o->ad_.reset();
    o->onEarned_ = nullptr;
    if (GameObject* c = o->content_.get()) c->SetActive(false);
}

// Runs once per overlay object, right after Present creates it. It keeps Refs to the parts that
// change later: the content root, the texts and the button.
void AdOverlay::Build() {
    Transform* root = transform();
    RectTransform* shade = Rect("Shade", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    content_ = shade->gameObject();
    auto* dim = shade->gameObject()->AddComponent<Image>();
    dim->color = Color(0.02f, 0.02f, 0.04f, 0.94f);  // a raycast target over the whole screen: swallows clicks
    RectTransform* card = Rect("Card", shade, {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 640}, {0, 0});
    card->gameObject()->AddComponent<Image>()->color = Color(0.93f, 0.93f, 0.9f, 1);
    RectTransform* band = Rect("Band", card, {0, 1}, {1, 1}, {0, 120}, {0, -60});
    band->gameObject()->AddComponent<Image>()->color = Color(0.98f, 0.75f, 0.1f, 1);
    title_ = Label("Title", band, 64, {1000, 110}, {0, 0}, Color(0.1f, 0.1f, 0.12f, 1));
    title_->SetText("Advertisement");
    detail_ = Label("Detail", card, 48, {1000, 90}, {0, 90}, Color(0.15f, 0.15f, 0.2f, 1));
    countdown_ = Label("Countdown", card, 72, {1000, 110}, {0, -40}, Color(0.1f, 0.1f, 0.12f, 1));
    Image* bg = Rect("Close", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 110}, {0, -210})
                    ->gameObject()
                    ->AddComponent<Image>();
    bg->color = Color(0.2f, 0.45f, 0.9f, 1);
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    // The listener goes through a Ref and checks it at click time instead of capturing a bare
    // this.
    Ref<AdOverlay> self(this);
    b->onClick.AddPersistentListener([self] {
        if (AdOverlay* o = self.get()) o->Close();
    });
    Label("Caption", bg->transform(), 52, {360, 110}, {0, 0}, Color::white)->SetText("Close");
    close_ = b;
}

// False without an ad. Otherwise the countdown must be over, or the unit must allow closing early.
bool AdOverlay::canClose() const { return ad_ && (secondsLeft_ <= 0 || ad_->behaviour().closeEarly); }

bool AdOverlay::Close() {
    if (!canClose()) return false;
    // The ad moves to a local first, so the overlay already counts as free when ReportClosed runs,
    // and the local keeps the ad alive for that call. Dropping onEarned_ is what makes an early
    // close forfeit the reward; after a full countdown Update has already passed it on.
    std::shared_ptr<FullScreenAd> ad = std::move(ad_);
    ad_.reset();
    onEarned_ = nullptr;
    if (GameObject* c = content_.get()) c->SetActive(false);
    ad->ReportClosed();
    return true;
}

void AdOverlay::Update() {
    if (!ad_) return;
    if (secondsLeft_ > 0) {
        // Clamped at 0: with 0.01 s left and a 0.016 s frame the result is 0, not -0.006. The
        // enclosing test then fails on later frames, so the end of the countdown is handled in one
        // frame only.
        secondsLeft_ = std::max(0.0f, secondsLeft_ - Time::unscaledDeltaTime());
        if (secondsLeft_ <= 0 && ad_->format() == AdFormat::Rewarded && !earned_) {
            earned_ = true;
            ad_->ReportEarned(std::move(onEarned_));
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            onEarned_ = nullptr;
        }
    }
    Refresh();
    // Comes after the reward step, so when both fall in the same frame the earned event is queued
    // ahead of the closed one.
    if (secondsLeft_ <= 0 && !Windowed()) Close();
}

void AdOverlay::Refresh() {
    if (!ad_) return;
    std::string detail = FormatName(ad_->format());
    if (!ad_->placement().empty()) detail += "  -  " + ad_->placement();
    if (Text* t = detail_.get()) t->SetText(detail);
    std::string line;
    // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1; the text does not show 0 while time
    // remains.
    int left = static_cast<int>(std::ceil(secondsLeft_));
    if (secondsLeft_ > 0)
        line = ad_->format() == AdFormat::Rewarded ? "Reward in " + std::to_string(left) + " s"
                                                   : "Ad ends in " + std::to_string(left) + " s";
    else
        line = earned_ ? "Reward earned" : "Ad finished";
    if (Text* t = countdown_.get()) t->SetText(line);
    if (Button* b = close_.get()) b->SetInteractable(canClose());
}

void AdOverlay::OnDestroy() {
    // Only the registered overlay clears the pointer, so destroying another one leaves it intact.
    if (instance_.get() == this) instance_ = nullptr;
}

} // namespace sdk::ads
