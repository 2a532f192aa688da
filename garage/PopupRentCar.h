#pragma once
// The rent-a-car offer: a car the player does not own, for `timeRent` races, in exchange
// for a rewarded ad. Once shown it counts down `timeAutoHide` seconds with a ring that
// empties, and closes by itself at zero; the rent button stops the countdown and asks
// for the ad, the back button closes the offer. The reward (RentCarGarage or
// RentCarSuggestion, heard while the popup is active) rents the car, makes it current
// and saves, on the next main-thread update. The race flow takes one race off the
// rental after each race. Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "foundation/ui/popupBase.h"
#include "services/ads/ADTYPE.h"

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class CarModel;
class UIAnimBase;

class PopupRentCar : public popupBase {
public:
    static constexpr int kDefaultRentTime = 3;  // races, without the data hub

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Image> carThumb;
    engine::Ref<engine::Text> carSpeed, carTime, countText;
    engine::Ref<engine::Image> countImage;  // the ring, filled radially
    engine::Ref<engine::Button> rentButton, backButton;
    std::vector<engine::Ref<UIAnimBase>> listAnim;  // the elements' pop-ins

    // -- state ----------------------------------------------------------------------------
    int timeAutoHide = 5;  // s of countdown
    int timeCount = 5;     // s left
    CarModel* currentCar = nullptr;  // an entry of the data hub
    bool isActive = false;           // the offer is still open
    engine::SequenceHandle autoHideCoroutine;
    Pelko::ADTYPE currentRewardType = Pelko::ADTYPE::RentCarSuggestion;

    // Races a rental lasts: the game configuration's, or 3 without the data hub.
    int timeRent() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Prepares the offer (a null car does nothing); shown by the screen manager after.
    void GetCarInfor(CarModel* car, Pelko::ADTYPE rewardType);
    void OnRentClick();
    void OnBackClick();
    void OnClose() { OnBackClick(); }  // the name the race autopilot uses
    void OnReward(Pelko::ADTYPE reward);

protected:
    // The notice sound, the pop-ins and the countdown.
    void _OnShowCompleted() override;

private:
    engine::Sequence AutoHide();
    void StopCountdown();
    void Grant();

    engine::Tween ringTween_;
    bool ringDone_ = false;
    engine::Subscription rewardToken_;
};
