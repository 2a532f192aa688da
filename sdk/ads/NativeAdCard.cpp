/*
 * Keeps one reusable card that shows a single native ad at a time. The first Present builds the
 * card's objects, and each Present takes shared ownership of the ad, restarts the clock and turns
 * the content on. Update then advances the clock, and Refresh turns it into the countdown and the
 * state of the close button. The ad pointer doubles as the showing flag: while it is null, Update
 * and Refresh return at once. Finish ends a show and tells the ad, whereas Dismiss ends it
 * silently.
 */
#include "sdk/ads/NativeAdCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/NativeFullScreenAd.h"
#include "sdk/ads/OverlayKit.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace sdk::ads {
namespace {

using overlay::Label;
using overlay::Rect;

const Color kInk(0.12f, 0.12f, 0.15f, 1);
const Color kAdYellow(0.98f, 0.75f, 0.1f, 1);
const Color kAction(0.1f, 0.55f, 0.3f, 1);

Image* Panel(const std::string& name, Transform* parent, Vector2 size, Vector2 position, Color color) {
    auto* image = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

} // namespace

bool NativeAdCard::Present(std::shared_ptr<NativeFullScreenAd> ad) {
    // Refusals come before any state is touched, so a false return leaves a show in progress as it
    // was.
    if (!ad || IsShowing() || AdOverlay::IsShowing() || !Engine::Current()) return false;
    NativeAdCard* c = instance_.get();
    if (!c) {
        c = overlay::MakeRoot("StandInNativeAdCard", AdOverlay::kSortingOrder)->AddComponent<NativeAdCard>();
        instance_ = c;
        c->Build();
    }
    c->ad_ = std::move(ad);
    // The card is reused, so the clock must restart before Refresh reads it; otherwise the
    // previous show's time would make the new ad look finished and closable at once.
    c->elapsed_ = 0;
    if (GameObject* o = c->content_.get()) o->SetActive(true);
    c->Refresh();
    return true;
}

bool NativeAdCard::IsShowing() {
    NativeAdCard* c = instance_.get();
    return c && c->ad_ != nullptr;
}

void NativeAdCard::CloseAd(const NativeFullScreenAd* ad) {
    NativeAdCard* c = instance_.get();
    // The address is compared so that an ad that is not on the card cannot close another ad's
    // show.
    if (c && ad && c->ad_.get() == ad) c->Finish();
}

void NativeAdCard::Dismiss() {
    NativeAdCard* c = instance_.get();
    if (!c) return;
    c->ad_.reset();
    if (GameObject* o = c->content_.get()) o->SetActive(false);
}

void NativeAdCard::Build() {
    // Anchors at opposite corners with a zero size make the shade fill the whole canvas.
    RectTransform* shade = Rect("Shade", transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    content_ = shade->gameObject();
    shade->gameObject()->AddComponent<Image>()->color = Color(0.02f, 0.02f, 0.04f, 0.94f);  // swallows clicks
    Transform* card = Panel("Card", shade, {760, 1000}, {0, 0}, Color(0.96f, 0.96f, 0.94f, 1))->transform();

    // Top row: the "Ad" badge and the close button, as a native card carries them.
    Panel("Badge", card, {90, 52}, {-315, 450}, kAdYellow);
    Label("BadgeText", card, 36, {90, 52}, {-315, 450}, kInk)->SetText("Ad");
    Label("Sponsor", card, 30, {300, 52}, {-140, 450}, Color(0.4f, 0.4f, 0.45f, 1))->SetText("Sponsored");
    Image* closeBg = Panel("Close", card, {84, 84}, {316, 450}, Color(0.25f, 0.25f, 0.3f, 1));
    auto* b = closeBg->gameObject()->AddComponent<Button>();
    b->targetGraphic = closeBg;
    // The listeners hold a Ref instead of a bare pointer and check it on each click, so a click
    // after the card is gone does nothing.
    Ref<NativeAdCard> self(this);
    b->onClick.AddPersistentListener([self] {
        if (NativeAdCard* c = self.get()) c->Close();
    });
    close_ = b;
    closeLabel_ = Label("Caption", closeBg->transform(), 44, {84, 84}, {0, 0}, Color::white);

    // The ad itself: icon, headline, advertiser, picture, body and the call to action.
    Panel("Icon", card, {150, 150}, {-270, 310}, Color(0.95f, 0.35f, 0.15f, 1));
    Label("IconMark", card, 80, {150, 150}, {-270, 310}, Color::white)->SetText("T");
    Label("Headline", card, 44, {480, 70}, {80, 340}, kInk)->SetText("Turbo Tyres Pro");
    advertiser_ = Label("Advertiser", card, 30, {480, 50}, {80, 280}, Color(0.4f, 0.4f, 0.45f, 1));
    Image* media = Panel("Media", card, {680, 400}, {0, 20}, Color(0.2f, 0.45f, 0.75f, 1));
    Label("MediaText", media->transform(), 48, {680, 400}, {0, 0}, Color::white)->SetText("Native ad");
    Label("Body", card, 32, {680, 90}, {0, -240}, Color(0.25f, 0.25f, 0.3f, 1))
        ->SetText("Grip for every lane. Try them today.");
    Image* cta = Panel("CallToAction", card, {440, 100}, {0, -350}, kAction);
    auto* ctaButton = cta->gameObject()->AddComponent<Button>();
    ctaButton->targetGraphic = cta;
    ctaButton->onClick.AddPersistentListener([self] {
        if (NativeAdCard* c = self.get(); c && c->ad_) c->ad_->ReportClicked();
    });
    Label("CallToActionText", cta->transform(), 44, {440, 100}, {0, 0}, Color::white)->SetText("INSTALL");
    countdown_ = Label("Countdown", card, 32, {680, 60}, {0, -445}, kInk);
}

float NativeAdCard::secondsLeft() const { return ad_ ? std::max(0.0f, ad_->runSeconds() - elapsed_) : 0; }
bool NativeAdCard::closeVisible() const { return ad_ && elapsed_ >= ad_->closeVisibleAt(); }
bool NativeAdCard::canClose() const { return ad_ && elapsed_ >= ad_->closeUsableAt(); }

bool NativeAdCard::Close() {
    if (!canClose()) return false;
    Finish();
    return true;
}

void NativeAdCard::Finish() {
    // The ad leaves the card first, so IsShowing is already false when the close is reported. The
    // local pointer keeps the ad alive through ReportClosed, as the card may have held the last
    // reference.
    std::shared_ptr<NativeFullScreenAd> ad = std::move(ad_);
    ad_.reset();
    if (GameObject* o = content_.get()) o->SetActive(false);
    if (ad) ad->ReportClosed();
}

void NativeAdCard::Update() {
    if (!ad_) return;
    elapsed_ += Time::unscaledDeltaTime();
    Refresh();
    // Both conditions matter because the close time may lie beyond the run: a 5 s run whose close
    // is usable at 8 s ends by itself at 8 s, not 5.
    if (!overlay::Windowed() && secondsLeft() <= 0 && canClose()) Finish();
}

void NativeAdCard::Refresh() {
    if (!ad_) return;
    if (Text* t = advertiser_.get()) t->SetText(ad_->unitId());
    // Rounded up, so 4.2 s left reads "5 s" and the text never shows 0 while time remains.
    float left = secondsLeft();
    if (Text* t = countdown_.get())
        t->SetText(left > 0 ? "Ad ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s" : "Ad finished");
    if (Button* b = close_.get()) {
        b->gameObject()->SetActive(closeVisible());
        b->SetInteractable(canClose());
    }
    // The caption counts down to the moment of closing, not to the end of the run: usable at 5 s
    // with 3.4 s elapsed shows 2, and from 5 s on it shows X.
    if (Text* t = closeLabel_.get()) {
        float wait = ad_->closeUsableAt() - elapsed_;
        t->SetText(wait > 0 ? std::to_string(static_cast<int>(std::ceil(wait))) : "X");
    }
}

void NativeAdCard::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

} // namespace sdk::ads
