/*
 * Runs the rental offer from preparation to grant. GetCarInfor must come before the show, since it
 * sets the car, the reward type and the counter that the countdown uses. _OnShowCompleted then
 * starts AutoHide, which ends in Hide unless a button or a reward stops it first. isActive gates
 * both buttons; it is cleared by the back button, the timeout or Grant.
 */
#include "garage/PopupRentCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIAnimBase.h"
#include "garage/GarageControler.h"
#include "garage/CarThumbnails.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;

int PopupRentCar::timeRent() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig.rentTime : kDefaultRentTime;
}

void PopupRentCar::Start() {
    Ref<PopupRentCar> self(this);
    if (Button* b = rentButton.get())
        b->onClick.AddListener([self] {
            if (PopupRentCar* p = self.get()) p->OnRentClick();
        });
    if (Button* b = backButton.get())
        b->onClick.AddListener([self] {
            if (PopupRentCar* p = self.get()) p->OnBackClick();
        });
}

void PopupRentCar::OnEnable() {
    popupBase::OnEnable();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) {
        Ref<PopupRentCar> self(this);
        // Held while the popup is enabled, so rewards reach OnReward in that time and reopening
        // does not add a second handler.
        rewardToken_ = ads->OnRewardComplete.Subscribe([self](Pelko::ADTYPE reward) {
            if (PopupRentCar* p = self.get()) p->OnReward(reward);
        });
    }
}

void PopupRentCar::OnDisable() {
    popupBase::OnDisable();
    rewardToken_.Reset();
}

void PopupRentCar::GetCarInfor(CarModel* car, Pelko::ADTYPE rewardType) {
    if (!car) return;
    currentCar = car;
    currentRewardType = rewardType;
    isActive = true;
    if (Image* thumb = carThumb.get()) thumb->sprite = CarThumbnails::Get(*car);
    if (Text* t = carSpeed.get()) {
        // Without the data hub there is no configuration to compute the speed from, and the label
        // reads 0.
        float speed = 0;
        if (DataManager* dm = DataManager::Instance()) speed = car->maxSpeed(dm->_gameConfig);
        t->SetText(Format("{0}km/h", speed));
    }
    if (Text* t = carTime.get()) t->SetText(std::to_string(timeRent()) + " PLAYS");
    if (Text* t = countText.get()) t->SetText(std::to_string(timeAutoHide));
    if (Image* ring = countImage.get()) ring->SetFillAmount(1);
    // Prepares the pop-ins ahead of the show; the matching AnimIn calls wait for _OnShowCompleted.
    for (auto& anim : listAnim)
        if (UIAnimBase* a = anim.get()) a->PreAnimIn();
    timeCount = timeAutoHide;
}

void PopupRentCar::_OnShowCompleted() {
    popupBase::_OnShowCompleted();
    if (SoundFX* fx = SoundFX::Instance()) fx->noticeSnd(Vector3(0.0f), 20);
    for (auto& anim : listAnim)
        if (UIAnimBase* a = anim.get()) a->AnimIn(nullptr);
    // The countdown needs both its label and its ring; without either, the offer has no timeout
    // and waits for a button.
    if (countText && countImage) autoHideCoroutine = StartSequence(AutoHide());
}

// One pass of the loop lasts one second. With timeAutoHide 5 the first pass shows "5", lowers
// timeCount to 4 and drains the ring from 1 to 4/5 = 0.8. The fifth shows "1" and drains it to 0,
// and the next pass hides the popup, so "0" is not displayed.
Sequence PopupRentCar::AutoHide() {
    while (true) {
        if (timeCount <= 0) {
            isActive = false;
            Hide();
            co_return;
        }
        Text* count = countText.get();
        Image* ring = countImage.get();
        if (!count || !ring) co_return;
        if (UIAnimBase* pop = count->GetComponent<UIAnimBase>()) {
            pop->PreAnimIn();
            pop->AnimIn(nullptr);
        }
        count->SetText(std::to_string(timeCount));
        --timeCount;
        float left = timeAutoHide > 0 ? static_cast<float>(timeCount) / static_cast<float>(timeAutoHide) : 0.0f;
        // Must be cleared before the tween starts, or the wait below would pass at once on the
        // flag left by the previous second.
        ringDone_ = false;
        // Unscaled time keeps the countdown running when the game's time scale is zero.
        ringTween_ = DOFillAmount(ring, left, 1).SetEase(Ease::Linear).SetUpdate(TweenUpdate::Unscaled);
        ringTween_.OnComplete([this] { ringDone_ = true; });
        co_await WaitUntil([this] { return ringDone_; });
    }
}

// Stops both halves: the sequence, so it cannot hide the popup later, and the running tween, so
// the ring stays where it is.
void PopupRentCar::StopCountdown() {
    StopSequence(autoHideCoroutine);
    autoHideCoroutine = {};
    ringTween_.Kill();
}

// isActive stays true here, so the button can ask for the ad again and the back button still works
// if no reward comes. The countdown is not restarted.
void PopupRentCar::OnRentClick() {
    if (!isActive) return;
    StopCountdown();
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowReward(currentRewardType, nullptr);
}

void PopupRentCar::OnBackClick() {
    if (!isActive) return;
    isActive = false;
    StopCountdown();
    Hide();
}

void PopupRentCar::OnReward(Pelko::ADTYPE reward) {
    // Either rental reward is accepted, whichever of the two the offer was opened with.
    if (reward != Pelko::ADTYPE::RentCarGarage && reward != Pelko::ADTYPE::RentCarSuggestion) return;
    Ref<PopupRentCar> self(this);
    MainThreadDispatcher::Enqueue([self] {
        if (PopupRentCar* p = self.get()) p->Grant();
    });
    StopCountdown();
    if (isShow) Hide();
}

void PopupRentCar::Grant() {
    if (GarageControler* g = GarageControler::Instance()) g->OnUnlockCar();
    if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
    isActive = false;
    CarModel* car = currentCar;
    DataManager* dm = DataManager::Instance();
    if (!car || !dm) return;
    car->isRented = true;
    // Set rather than added to: a car with 1 race left goes to the full rental length, not to that
    // plus 1.
    car->rentCount = timeRent();
    dm->SetCurrentCar(car);
    dm->SetCurrentCarIndex(car->carId);
    dm->Save();
}
