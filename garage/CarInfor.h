#pragma once
// The garage's stats panel. For now a stand-in showing the car's name and class; the
// stars, stat bars and rental line come with the car list.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class CarModel;

class CarInfor : public engine::Component {
public:
    engine::Ref<engine::Text> nameText, classText;

    void SetCarInfo(const CarModel* car);
};
