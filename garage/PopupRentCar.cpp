#include "garage/PopupRentCar.h"

#include "engine/ui/Text.h"
#include "foundation/data/CarModel.h"

void PopupRentCar::GetCarInfor(CarModel* car, Pelko::ADTYPE rewardType) {
    carModel = car;
    currentRewardType = rewardType;
    if (engine::Text* t = carText.get()) t->SetText("RENT " + (car ? car->name : std::string()));
}
