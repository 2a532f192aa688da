#include "garage/CarInfor.h"

#include "engine/ui/Text.h"
#include "foundation/data/CarModel.h"

void CarInfor::SetCarInfo(const CarModel* car) {
    if (!car) return;
    if (engine::Text* t = nameText.get()) t->SetText(car->name);
    if (engine::Text* t = classText.get()) t->SetText(std::string("Class ") + ToString(car->carClass));
}
