/*
 * Runs the gift box as a chain of callbacks: pop-in, fill, then either a timed hide or a shake
 * followed by an offer. Steps up to the offer carry the number of their show and stop when
 * showSerial_ has moved on. An offer ends through OnNoThankClick or OnReward, and both lead to
 * OnHide. OnHide stores newProcess, so whoever wants the box to start again must zero it before
 * calling.
 */
#include "screens/UIGiftBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/io/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/app/TextExtension.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kCountTime = 0.5f;  // s, the fill and the number
constexpr float kShakeTime = 1.5f;  // s
constexpr int kVibrationMs = 200;

template <class T>
void Show(const Ref<T>& r, bool on) {
    if (T* t = r.get()) t->gameObject()->SetActive(on);
}

} // namespace

void UIGiftBox::Start() {
    Ref<UIGiftBox> self(this);
    auto bind = [&self](Button* b, void (UIGiftBox::*fn)()) {
        if (!b) return;
        // Clearing first keeps a click from running its handler twice if the button already had
        // one.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, fn] {
            if (UIGiftBox* g = self.get()) (g->*fn)();
        });
    };
    bind(claimBtn.get(), &UIGiftBox::OnClaimClick);
    bind(nothanksBtn.get(), &UIGiftBox::OnNoThankClick);
}

void UIGiftBox::OnEnable() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) {
        Ref<UIGiftBox> self(this);
        rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE type) {
            if (UIGiftBox* g = self.get()) g->OnReward(type);
        });
    }
}

void UIGiftBox::OnDisable() {
    rewardToken_.Reset();
    // Whatever this show still had pending belongs to a panel going away: the pop-in is
    // finished so the panel is left in place, the rest stops where it is and no hide
    // callback runs.
    ++showSerial_;
    // The serial is raised before this call, so a pop-in finished here reaches OnPopInDone with an
    // old number and starts no fill.
    UIAnimBase::OnDisable();
    KillTweens();
    offering_ = false;
}

void UIGiftBox::KillTweens() {
    autoHideTween.Kill();
    autoHideTween = Tween();
    if (Image* f = boxFill.get()) DOKill(f);
    // The text is cleared by its tween id, as a target and through its transform, so a count left
    // from an earlier show cannot go on writing numbers.
    if (Text* t = processText.get()) {
        TweenManager::Kill(TweenId(t));
        DOKill(t);
        DOKill(t->transform());
    }
    if (Transform* box = processTransform.get()) DOKill(box);
}

void UIGiftBox::OnShowGiftBox(std::function<void()> _onHide) {
    PreAnimIn();
    Show(giftImage, false);
    Show(giftNameText, false);
    Show(claimBtn, false);
    Show(nothanksBtn, false);
    if (Transform* box = processTransform.get()) {
        DOKill(box);
        box->SetLocalScale(Vector3(1.0f));  // a shake cut short earlier left it off size
        box->gameObject()->SetActive(true);
    }
    Show(processText, true);
    offering_ = false;
    gameObject()->SetActive(true);
    KillTweens();
    // Taken after the old tweens are killed and before any new one starts; the callbacks below
    // capture this number.
    unsigned show = ++showSerial_;

    process = PlayerPrefs::GetInt(kProcessKey, 0);
    // A stored 60 becomes 80 with the default step, while 90 would give 110 and is held at 100,
    // the value that triggers the offer.
    newProcess = std::clamp(process + extraValue, 0, 100);
    if (Text* t = processText.get()) t->SetText(std::to_string(process));
    if (Image* f = boxFill.get()) f->SetFillAmount(static_cast<float>(process) / 100.0f);
    onHideComplete = std::move(_onHide);

    Ref<UIGiftBox> self(this);
    AnimIn([self, show] {
        if (UIGiftBox* g = self.get()) g->OnPopInDone(show);
    });
}

void UIGiftBox::OnPopInDone(unsigned show) {
    // Stops a pop-in that ends after a newer show has begun or after the panel has left the
    // screen.
    if (show != showSerial_ || !gameObject()->activeInHierarchy()) return;
    // The number and the fill run for the same time, but only the fill's completion moves the
    // chain on.
    TextExtension::DONumber(processText.get(), kCountTime, static_cast<float>(process),
                            static_cast<float>(newProcess), nullptr);
    Ref<UIGiftBox> self(this);
    auto arrived = [self, show] {
        if (UIGiftBox* g = self.get()) g->OnFillArrived(show);
    };
    Image* fill = boxFill.get();
    // A box without a fill image goes straight to the next step, so the panel still reaches its
    // hide or its offer.
    if (!fill) {
        arrived();
        return;
    }
    Ref<Image> target(fill);
    Tween::To([target] { return target ? target->fillAmount() : 0.0f; },
              [target](float v) {
                  if (Image* f = target.get()) f->SetFillAmount(v);
              },
              static_cast<float>(newProcess) / 100.0f, kCountTime)
        .SetTarget(fill)
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete(arrived);
}

void UIGiftBox::OnFillArrived(unsigned show) {
    if (show != showSerial_) return;
    Ref<UIGiftBox> self(this);
    if (newProcess < 100) {
        // With timeAutoHide at 2 the wait is 1.5 s; values below 0.5 give 0, not a negative delay.
        // This callback carries no show number, so it relies on KillTweens to stop it when the
        // panel is shown again or disabled.
        autoHideTween = Tween::DelayedCall(std::max(0.0f, timeAutoHide - 0.5f), [self] {
            if (UIGiftBox* g = self.get()) g->OnHide();
        }, true);
        return;
    }
    Show(processText, false);
    auto shaken = [self, show] {
        if (UIGiftBox* g = self.get()) g->OnShakeDone(show);
    };
    Transform* box = processTransform.get();
    if (!box) {
        shaken();
        return;
    }
    // A tween still scaling the box would fight with the shake, so it is ended first.
    DOKill(box);
    ShakeSettings shake;
    shake.vibrato = 10;
    shake.randomness = 90;
    shake.fadeOut = true;
    shake.mode = ShakeRandomness::Full;
    DOShakeScale(box, kShakeTime, Vector3(0.4f), shake)
        .SetEase(Ease::InOutFlash)
        .SetUpdate(TweenUpdate::Unscaled)
        .OnComplete(shaken);
}

void UIGiftBox::OnShakeDone(unsigned show) {
    if (show != showSerial_) return;
    Device::Vibrate(kVibrationMs);
    if (UIManager* ui = UIManager::Instance(); ui && giftImage)
        ui->BoomAnim(RectTransform::Of(giftImage->transform()));
    if (SoundFX* fx = SoundFX::Instance()) fx->noticeSnd(Vector3(0.0f), 20);
    if (GetItemGift()) ShowItem();
    else ShowNitroItem();
}

bool UIGiftBox::GetItemGift() {
    modelIndexConfig.clear();
    DataManager* hub = DataManager::Instance();
    // The car is remembered with the offer, so an item gift goes to the car it was chosen for.
    carModel = hub ? hub->CurrentCar() : nullptr;
    if (!carModel) {
        Log::Warning("[UIGiftBox] no current car; offering the nitro gift");
        return false;
    }
    modelIndexConfig = GiftBoxPicker::CandidateCounts(*carModel);
    std::optional<GiftBoxPicker::Gift> gift = GiftBoxPicker::Choose(*carModel, *hub, draw);
    // No gift means the picker found nothing to offer, and OnShakeDone turns to nitro.
    if (!gift) return false;
    _giftBoxType = gift->type;
    _giftBoxIndex = gift->itemId;
    _giftModel = gift->model;
    return true;
}

void UIGiftBox::ShowItem() {
    SpritePtr picture;
    if (_giftModel && !_giftModel->itemThumb.empty())
        if (TexturePtr tex = Texture::LoadResource(_giftModel->itemThumb)) picture = Sprite::Create(tex);
    // An item falls back to the shared sprite when it has no picture path or the texture fails to
    // load.
    if (!picture) picture = itemSprite;
    ShowOffer(picture, _giftModel ? _giftModel->name : ToString(_giftBoxType));
}

void UIGiftBox::ShowNitroItem() {
    _giftBoxType = GiftBoxType::Nitro;
    // Cleared so that no item from an earlier offer stays attached to the nitro gift.
    _giftModel = nullptr;
    ShowOffer(nitroSprite, std::to_string(GiftBoxPicker::kNitroGift) + " Nitro");
}

void UIGiftBox::ShowOffer(const SpritePtr& picture, const std::string& name) {
    if (Image* img = giftImage.get()) {
        if (picture) img->sprite = picture;
        // Must follow the sprite change, since the native size comes from the sprite.
        img->SetNativeSize();
        img->gameObject()->SetActive(true);
    }
    if (Text* t = giftNameText.get()) {
        t->SetText(name);
        t->gameObject()->SetActive(true);
    }
    if (Transform* box = processTransform.get()) box->gameObject()->SetActive(false);
    if (UIAnimBase* group = btnGroupAnim.get()) {
        group->gameObject()->SetActive(true);
        group->PreAnimIn();
        group->AnimIn(nullptr);
    }
    Show(nothanksBtn, true);
    Show(claimBtn, true);
    // Opens the offer to payment; until this is set OnReward ignores any completed ad.
    offering_ = true;
}

void UIGiftBox::OnNoThankClick() {
    // Zeroed before OnHide stores it, so the next show counts from 0 to 20 with the default step.
    newProcess = 0;
    OnHide();
}

// Only asks for the ad; the gift is paid in OnReward when the ad reports completion. Until then
// the offer stays open, so an ad that is not completed leaves both choices available.
void UIGiftBox::OnClaimClick() {
    autoHideTween.Kill();
    autoHideTween = Tween();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowReward(Pelko::ADTYPE::ClaimGiftBox, nullptr);
    else Log::Warning("[UIGiftBox] no ads controller; the gift cannot be claimed");
}

void UIGiftBox::OnReward(Pelko::ADTYPE type) {
    // Only an offer on screen is paid, so a repeated reward grants nothing more.
    if (type != Pelko::ADTYPE::ClaimGiftBox || !offering_) return;
    // Closed before the grant, so a second reward event arriving during it finds no offer.
    offering_ = false;
    newProcess = 0;
    ClaimGift();
    OnHide();
}

void UIGiftBox::ClaimGift() {
    if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
    if (UIToast* toast = UIToast::Instance())
        toast->Toast(Format("Claim new {0}!", ToString(_giftBoxType)), true, ToastType::Notice);
    DataManager* hub = DataManager::Instance();
    if (!hub) {
        Log::Error("[UIGiftBox] no data hub; the gift is lost");
        return;
    }
    // Nitro goes to the car that is current now; an item goes to the car remembered by
    // GetItemGift, with the current car as the fallback.
    CarModel* car = _giftBoxType == GiftBoxType::Nitro ? hub->CurrentCar() : carModel;
    if (!car) car = hub->CurrentCar();
    if (!car) return;
    GiftBoxPicker::Gift gift;
    gift.type = _giftBoxType;
    gift.itemId = _giftBoxIndex;
    GiftBoxPicker::Grant(gift, *car, *hub);
    // Paid for with an ad: kept at once.
    hub->Save();
}

void UIGiftBox::OnHide() {
    PlayerPrefs::SetInt(kProcessKey, std::clamp(newProcess, 0, 100));
    // Written now: a claimed gift must not be offered again after a crash.
    PlayerPrefs::Save();
    autoHideTween = Tween();
    // The callback is moved out and cleared before it runs, so it cannot run a second time even if
    // it leads back here.
    std::function<void()> done = std::move(onHideComplete);
    onHideComplete = nullptr;
    if (done) done();
    // Comes after the callback; deactivating the panel brings on OnDisable, which drops the reward
    // subscription and closes the offer.
    gameObject()->SetActive(false);
}
