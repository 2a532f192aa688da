/*
 * Draws one rung of the event ladder, picks its face and pays its reward. OnInit must come first:
 * it stores the data and draws the reward. OnFill then derives the face from the event's status,
 * the player's rung and the claim flag, and records it in itemStatus. A click acts on that
 * recorded face, so OnFill has to run again after the status or the player's rung changes. The
 * claim flags live in DataManager, outside this item, and are reached only through the range check
 * in HasFlag.
 */
#include "screens/UIEventItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/CarThumbnails.h"
#include "garage/GarageControler.h"
#include "screens/UIPopupEvent.h"
#include "vehicle/audio/SoundFX.h"

namespace {

// Returns a pointer into listCars itself, so writes through it change the player's data; it is
// good only while that list is not rebuilt. A car with the right id but another unlock type does
// not match, and the result is then null.
CarModel* EventCar(DataManager* dm, int carId) {
    if (!dm) return nullptr;
    for (CarModel& car : dm->carDatas.listCars)
        if (car.unlockType == UnlockType::Events && car.carId == carId) return &car;
    return nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

} // namespace

void UIEventItem::Start() {
    if (engine::Button* b = claimBtn.get()) {
        // The listener keeps a Ref and tests it at each click, so it never calls through a bare
        // pointer to this item.
        engine::Ref<UIEventItem> self(this);
        b->onClick.AddListener([self] {
            if (UIEventItem* item = self.get()) item->OnClamClick();
        });
    }
}

void UIEventItem::OnInit(EventItem _data, DataManager* _dataManager, UIPopupEvent* _uIPopupEvent) {
    data = std::move(_data);
    dataManager = _dataManager;
    uIPopupEvent = _uIPopupEvent;
    UIPopupEvent* popup = uIPopupEvent.get();
    engine::Image* thumb = rewardThumb.get();
    // The sprite is replaced only when a picture comes back; otherwise the thumbnail keeps the one
    // it already had.
    if (thumb && !data.rewardThumb.empty() && popup)
        if (engine::SpritePtr s = popup->Picture(data.rewardThumb)) thumb->sprite = s;
    // Tells whether a sprite is set, not whether the object is visible, so hiding the thumbnail
    // below does not change it. The SPIN case uses it to decide whether to show the thumbnail
    // again.
    const bool hasThumb = thumb && thumb->sprite;
    engine::Image* icon = rewardIcon.get();
    engine::Text* text = rewardText.get();
    // The thumbnail shows only a picture of its own; the reward text says the rest.
    if (thumb) thumb->gameObject()->SetActive(false);
    switch (data.eventType) {
    case EventRewardType::GOLD:
    case EventRewardType::DIMOND:
        if (icon) {
            icon->gameObject()->SetActive(true);
            if (engine::SpritePtr s = popup ? popup->Picture(data.rewardIcon) : nullptr) icon->sprite = s;
        }
        if (text) text->SetText("+ " + std::to_string(data.value));
        break;
    case EventRewardType::SPIN:
        if (icon) icon->gameObject()->SetActive(false);
        if (thumb) thumb->gameObject()->SetActive(hasThumb);
        if (text) text->SetText("+ " + std::to_string(data.value) + " SPIN");
        break;
    // For a car the value is a car id, not an amount: 7 means the event car whose carId is 7.
    case EventRewardType::CAR:
        if (icon) icon->gameObject()->SetActive(false);
        if (CarModel* car = EventCar(_dataManager, data.value)) {
            if (text) text->SetText(car->name);
            if (thumb)
                if (engine::SpritePtr s = popup ? popup->Picture(car->CarThumbFull) : nullptr) {
                    thumb->sprite = s;
                    thumb->gameObject()->SetActive(true);
                }
            // A car the player already owns counts as claimed, so its rung never offers it again.
            // Only the flag in memory changes here; no save is made at this point.
            if (car->isOwner && HasFlag()) SetClaimed();
        }
        break;
    }
}

// Rungs count from 1 and flags from 0, so rung 1 uses slot 0. With a capacity of 7, rungs 1 to 7
// pass, while 0 and 8 have no flag.
bool UIEventItem::HasFlag() const {
    const DataManager* dm = dataManager.get();
    return dm && data.index >= 1 && data.index <= dm->eventClaimCapacity();
}

// HasFlag also proves dataManager is set, so it must stay on the left of the && that guards the
// access.
bool UIEventItem::Claimed() const {
    return HasFlag() && dataManager->eventClaimSaveDatas[static_cast<size_t>(data.index - 1)];
}

void UIEventItem::SetClaimed() {
    if (HasFlag()) dataManager->eventClaimSaveDatas[static_cast<size_t>(data.index - 1)] = true;
}

// With the player at rung 3 while the event runs, rung 2 is CLAIMED or CANCLAIM by its flag, rung
// 3 is ACTIVE and rung 4 is LOCK. Once the event has ended rung 3 locks too, but an unclaimed rung
// 2 can still be claimed.
ItemStatus UIEventItem::FaceFor(EventStatus status, int index, int current, bool claimed, bool hasFlag) {
    if (!hasFlag || status == EventStatus::Coming || index > current) return ItemStatus::LOCK;
    if (index < current) return claimed ? ItemStatus::CLAIMED : ItemStatus::CANCLAIM;
    return status == EventStatus::Happenning ? ItemStatus::ACTIVE : ItemStatus::LOCK;
}

void UIEventItem::OnFill() {
    DataManager* dm = dataManager.get();
    if (!dm) return;
    // The car's picture is drawn from the garage's templates, there once the ladder shows.
    if (engine::Image* thumb = rewardThumb.get(); thumb && !thumb->sprite && data.eventType == EventRewardType::CAR)
        if (CarModel* car = EventCar(dm, data.value))
            if (engine::SpritePtr s = CarThumbnails::Get(*car)) {
                // Once this sprite is set the test above fails, so later fills do not ask for the
                // picture again.
                thumb->sprite = s;
                thumb->preserveAspect = true;
                thumb->gameObject()->SetActive(true);
            }
    switch (FaceFor(dm->currentEventStatus, data.index, dm->_gameData.currentLevelEvent, Claimed(), HasFlag())) {
    case ItemStatus::LOCK: OnEventLock(); break;
    case ItemStatus::ACTIVE: OnEventActive(); break;
    case ItemStatus::CANCLAIM: OnCanClaim(); break;
    case ItemStatus::CLAIMED: OnClaimed(); break;
    }
}

// All three objects are set on each change, so nothing of the previous face stays visible.
void UIEventItem::Faces(bool lock, bool tick, bool claim) {
    Show(lockObject, lock);
    Show(tickObject, tick);
    Show(claimObject, claim);
}

void UIEventItem::OnEventLock() {
    itemStatus = ItemStatus::LOCK;
    Faces(true, false, true);
    if (engine::Text* t = claimText.get()) t->SetText("Event " + std::to_string(data.index));
}

// Besides drawing the face, this hands the item to the popup as its current one.
void UIEventItem::OnEventActive() {
    itemStatus = ItemStatus::ACTIVE;
    Faces(false, false, true);
    if (engine::Text* t = claimText.get()) t->SetText("LET RACE!");
    if (UIPopupEvent* popup = uIPopupEvent.get()) popup->SetCurrentItem(this);
}

void UIEventItem::OnCanClaim() {
    itemStatus = ItemStatus::CANCLAIM;
    Faces(false, false, true);
    if (engine::Text* t = claimText.get()) t->SetText("CLAIM");
}

void UIEventItem::OnClaimed() {
    itemStatus = ItemStatus::CLAIMED;
    Faces(true, true, false);
}

// Changes only the label. itemStatus stays ACTIVE during a countdown, which is why OnClamClick
// checks canPlayEvent for itself.
void UIEventItem::UpdateEventName(bool canPlay, const std::string& _timer) {
    if (engine::Text* t = claimText.get()) t->SetText(canPlay ? "LET RACE!" : _timer);
}

void UIEventItem::OnClamClick() {
    DataManager* dm = dataManager.get();
    if (!dm) return;
    if (itemStatus == ItemStatus::ACTIVE) {
        if (dm->canPlayEvent)
            if (UIPopupEvent* popup = uIPopupEvent.get()) popup->OnRaceClick();
        return;
    }
    // The flag is tested as well as the face, because the face may date from an earlier fill.
    if (itemStatus != ItemStatus::CANCLAIM || !HasFlag() || Claimed()) return;
    // The flag goes first, so the save the grant makes holds both: a crash after that
    // save can neither lose the reward nor pay it twice.
    SetClaimed();
    // Grant returns false when it made no save, and the flag set above would then exist only in
    // memory.
    if (!Grant(dm)) dm->Save();
    OnClaimed();
}

bool UIEventItem::Grant(DataManager* dm) {
    SoundFX* fx = SoundFX::Instance();
    UIPopupEvent* popup = uIPopupEvent.get();
    switch (data.eventType) {
    case EventRewardType::GOLD:
        if (fx) fx->collectGoldSnd(engine::Vector3(0.0f), 20);
        dm->OnGoldChange(data.value);
        if (popup) popup->UpdateTopbar();
        // A change of 0 is not counted as saved, so the caller saves the claim flag itself.
        return data.value != 0;
    case EventRewardType::DIMOND:
        if (fx) fx->collectDiamondSnd(engine::Vector3(0.0f), 20);
        dm->OnDiamondChange(data.value, true);
        if (popup) popup->UpdateTopbar();
        return data.value != 0;
    case EventRewardType::SPIN:
        // The spins are added before the save, so one write holds both them and the claim flag.
        dm->_gameData.freeSpin += data.value;
        dm->Save();
        if (UIToast* toast = UIToast::Instance())
            toast->Toast("Get free " + std::to_string(data.value) + " spins!", true, ToastType::Notice);
        return true;
    case EventRewardType::CAR: {
        CarModel* car = EventCar(dm, data.value);
        if (!car) {
            engine::Log::Warning("[UIEventItem] no event car with id " + std::to_string(data.value) + "; nothing granted");
            return false;
        }
        if (GarageControler* g = GarageControler::Instance()) g->OnUnlockCar();
        if (fx) fx->upgrageAndBuySnd(engine::Vector3(0.0f), 20);
        // Ownership is set first, so SetCurrentCar and OnBuyCar already see an owned car. For a
        // car owned before, this whole step is skipped and the player's current car stays as it
        // was.
        if (!car->isOwner) {
            car->isOwner = true;
            dm->SetCurrentCar(car);
            if (GameManager* gm = GameManager::Instance()) gm->OnBuyCar(car);
        }
        // False makes OnClamClick save, which stores the flag and the new ownership together.
        return false;
    }
    }
    return false;
}
