#pragma once
// The rent-a-car offer. For now a stand-in: it names the car and closes; the gift-popups
// issue adds the rental by rewarded ad.
#include "foundation/ui/popupBase.h"
#include "services/ads/ADTYPE.h"

namespace engine {
class Text;
}
class CarModel;

class PopupRentCar : public popupBase {
public:
    engine::Ref<engine::Text> carText;
    Pelko::ADTYPE currentRewardType = Pelko::ADTYPE::RentCarSuggestion;
    CarModel* carModel = nullptr;

    void GetCarInfor(CarModel* car, Pelko::ADTYPE rewardType);
    void OnClose() { Hide(); }
};
