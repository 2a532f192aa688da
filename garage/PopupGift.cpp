/*
 * Fills and drives the gift popup. A show function stores the caller's actions, raises a toast,
 * sets picture, button group and texts, and ends in OnShowGift, which shows the popup and the ad
 * rectangle. Both main buttons lead to OnMainAction: with useAdReward false it calls OnReward
 * directly, otherwise it requests an ad whose completion event comes back to OnReward while the
 * popup is enabled. OnReward and OnCloseAction move the stored action out, queue it on the
 * main-thread dispatcher and hide the popup.
 */
#include "garage/PopupGift.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/ItemDataBase.h"
#include "foundation/data/UpgradeItem.h"
#include "foundation/ui/UIToast.h"
#include "garage/CarThumbnails.h"
#include "garage/ItemThumbs.h"
#include "services/ads/AdsController.h"

using namespace engine;
using engine::utf8::UpperAscii;

namespace {
constexpr const char* kOfferText = "Not enough currency, Do you want to get it free?";
// Kept for gold and diamond offers alike: the players know this line.
constexpr const char* kShortToast = "NOT ENOUGH GOLD!";

// Clears the button's listeners before adding its own, so binding twice still gives one call per
// tap. Listeners added elsewhere before this are dropped too. An unassigned button is skipped.
void Bind(const Ref<Button>& button, std::function<void()> fn) {
    if (Button* b = button.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}
template <class T>
void SetShown(const Ref<T>& o, bool on) {
    if (T* t = o.get()) t->gameObject()->SetActive(on);
}
void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}
// An empty title falls back to "RACE"; "next" becomes "NEXT".
std::string NextTitle(const std::string& title) { return title.empty() ? "RACE" : UpperAscii(title); }
} // namespace

PopupGift* PopupGift::instance() {
    // The popup found is kept in instance_, so the search is not repeated while that one lives.
    // The result is null when the scene has no such popup.
    if (!instance_)
        if (PopupGift* hidden = FindObjectOfType<PopupGift>(true)) instance_ = hidden;
    return instance_.get();
}

void PopupGift::Awake() {
    if (!instance_) instance_ = this;
    Ref<PopupGift> self(this);
    // Wraps a member function as a click handler that looks the popup up through the Ref at the
    // time of the tap and does nothing if it is gone.
    auto call = [self](void (PopupGift::*fn)()) {
        return [self, fn] {
            if (PopupGift* p = self.get()) (p->*fn)();
        };
    };
    Bind(closeBtn, call(&PopupGift::OnCloseAction));
    Bind(mainBtn, call(&PopupGift::OnMainAction));
    Bind(raceBtn, call(&PopupGift::OnMainAction));
    popupBase::Awake();
}

void PopupGift::OnEnable() {
    popupBase::OnEnable();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) {
        Ref<PopupGift> self(this);
        // The token ties the subscription to the time the popup is enabled: OnDisable resets it,
        // so reopening does not stack a second handler that would call OnReward twice.
        rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE reward) {
            if (PopupGift* p = self.get()) p->OnReward(reward);
        });
    }
}

void PopupGift::OnDisable() {
    rewardToken_.Reset();
    popupBase::OnDisable();
}

void PopupGift::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

// Replaces both callbacks together, so an action left from an earlier show cannot pair with a new
// one. Either may be empty: OnReward and OnCloseAction test before they queue.
void PopupGift::SetActions(std::function<void()> main, std::function<void()> cancel) {
    onMain = nullptr;
    onCancel = nullptr;
    onMain = std::move(main);
    onCancel = std::move(cancel);
}

void PopupGift::Toast(const std::string& text, bool notice) {
    if (UIToast* toast = UIToast::Instance())
        toast->Toast(text, notice, notice ? ToastType::Notice : ToastType::Error, false, true, kToastSeconds);
}

// The scale is written each time because cars and items share one image: a car is shown at 2, and
// the next item must return it to 1. Also hides the upgrade picture, which ShowUpgradeItemReward
// may have left on.
void PopupGift::ShowPicture(const SpritePtr& sprite, float scale) {
    if (Image* icon = giftIcon.get()) {
        icon->sprite = sprite;
        icon->transform()->SetLocalScale(Vector3(scale, scale, 1));
        icon->gameObject()->SetActive(true);
    }
    SetShown(IconUp, false);
}

void PopupGift::SetTexts(const std::string& heading, const std::string& body) {
    SetText(title, heading);
    SetText(description, body);
}

// The counterpart of hideBtnRace: the two button groups are switched together so that one of them
// is visible. The mode flag useAdReward is separate and is set by the show functions.
void PopupGift::GiftMode(const std::string& buttonTitle) {
    SetShown(btnRace, true);
    SetShown(Onbtn, false);
    SetText(nextText, buttonTitle);
}

void PopupGift::hideBtnRace() {
    SetShown(btnRace, false);
    SetShown(Onbtn, true);
}

void PopupGift::ShowCarGift(CarModel* car, std::function<void()> onAction, std::function<void()> onCancel_,
                            const std::string& title_) {
    // Returning before SetActions leaves the popup and the actions of an earlier show as they
    // were; neither new callback is called.
    if (!car) return;
    SetActions(std::move(onAction), std::move(onCancel_));
    Toast("New car unlocked!", true);
    useAdReward = false;
    ShowPicture(CarThumbnails::Get(*car), 2);
    GiftMode(NextTitle(title_));
    SetTexts("GET CAR", "Congratulation, You get a new vehicle!");
    OnShowGift(false);
}

void PopupGift::ShowItemGift(const ItemDataBase* item, std::function<void()> onAction, const std::string& title_,
                             std::function<void()> onCancel_) {
    if (!item) return;
    SetActions(std::move(onAction), std::move(onCancel_));
    std::string type = UpperAscii(item->ItemTypeName());
    Toast(Format("New {0} unlocked!", type), true);
    useAdReward = false;
    ShowPicture(ItemThumbs::For(*item), 1);
    GiftMode(NextTitle(title_));
    // An item with a stat bonus advertises it, so an extraPower of 5 gives a body ending in "+5%";
    // an item without one gets the congratulation with its type.
    std::string body = item->powerType != ExtraPowerType::None
                           ? Format("{0} +{1}%", UpperAscii(ToString(item->powerType)), item->extraPower)
                           : Format("Congratulation, You get a new {0}!", type);
    SetTexts("GET " + type, body);
    OnShowGift(false);
}

void PopupGift::ShowItemReward(const ItemDataBase* item, std::function<void()> callbackAction,
                               std::function<void()> onCancel_) {
    if (!item) return;
    SetActions(std::move(callbackAction), std::move(onCancel_));
    Toast(kShortToast, false);
    // Makes OnMainAction go through a rewarded ad; with false here the "Free" button would grant
    // at once.
    useAdReward = true;
    ShowPicture(ItemThumbs::For(*item), 1);
    hideBtnRace();
    SetText(BtnTitle, "Free");
    SetTexts("GET " + UpperAscii(item->ItemTypeName()), kOfferText);
    OnShowGift(false);
}

void PopupGift::ShowUpgradeItemReward(const UpgradeItem* item, SpritePtr icon, std::function<void()> callbackAction,
                                      std::function<void()> onCancel_) {
    if (!item) return;
    SetActions(std::move(callbackAction), std::move(onCancel_));
    Toast(kShortToast, false);
    useAdReward = true;
    // The upgrade has its own picture group, so the shared gift image is switched off; ShowPicture
    // does the reverse for cars and items.
    SetShown(giftIcon, false);
    SetShown(IconUp, true);
    if (Image* up = upgradeIcon.get(); up && icon) up->sprite = icon;
    hideBtnRace();
    SetText(BtnTitle, "Free");
    // The internal name "max_speed" would otherwise read "MAX_SPEED"; other names are just
    // upper-cased, such as "brake" to "BRAKE".
    SetTexts(item->name == "max_speed" ? std::string("SPEED") : UpperAscii(item->name), kOfferText);
    OnShowGift(false);
}

void PopupGift::ShowNitroGift(std::function<void()> onAction, std::function<void()> onCancel_) {
    SetActions(std::move(onAction), std::move(onCancel_));
    Toast("GET FREE 2 NITRO!", true);
    useAdReward = false;
    if (nitroSprite) {
        ShowPicture(nitroSprite, 1);
    } else {
        SetShown(IconUp, false);
    }
    GiftMode("RACE");
    SetTexts("GET NITRO", "Nitro make your car more powerfull!");
    OnShowGift(true);
}

void PopupGift::OnShowGift(bool showTextCount) {
    SetShown(giftTextCount, showTextCount);
    Show();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowMrec(Pelko::MrecName::Mrec_Default, true);
}

void PopupGift::OnHideGift() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_Default);
    // A second hide would cut the slide-out short.
    if (isShow) Hide();
}

// A gift notice needs no ad, so it passes GiftReward to OnReward itself and shares the grant path
// with the offer. In offer mode nothing is taken here: the actions stay stored until the reward
// arrives or the popup is closed.
void PopupGift::OnMainAction() {
    if (!useAdReward) {
        OnReward(Pelko::ADTYPE::GiftReward);
        return;
    }
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowReward(Pelko::ADTYPE::GiftReward, nullptr);
}

void PopupGift::OnReward(Pelko::ADTYPE reward) {
    // The event carries rewards of other placements too, such as the car rental's, and those must
    // not release this popup's grant.
    if (reward != Pelko::ADTYPE::GiftReward) return;
    if (onMain) {
        // Taken now, so a repeated tap or reward of this show finds nothing to grant.
        auto grant = std::move(onMain);
        // A moved-from std::function is not guaranteed to be empty, so the explicit null is what
        // makes the test above fail the second time.
        onMain = nullptr;
        // The closure owns the grant and does not touch the popup, so it can run after the popup
        // has closed. The save follows the grant in the same task so that it includes what was
        // granted.
        MainThreadDispatcher::Enqueue([grant] {
            grant();
            if (DataManager* dm = DataManager::Instance()) dm->Save();
        });
    }
    // Once the main action is taken, a tap on close while the popup slides out must not run the
    // cancel action as well.
    onCancel = nullptr;
    OnHideGift();
}

void PopupGift::OnCloseAction() {
    if (onCancel) {
        auto cancel = std::move(onCancel);
        onCancel = nullptr;
        MainThreadDispatcher::Enqueue(cancel);
    }
    // Dropped so that a reward arriving after the close finds nothing to grant.
    onMain = nullptr;
    OnHideGift();
}
