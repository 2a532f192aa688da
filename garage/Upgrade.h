#pragma once
// The garage's upgrade view: four rows (maximum speed, acceleration, handling, nitro)
// that raise the shown car's lines one level at a time, every level of every line for
// the car's one upgradePrice in gold. With too little gold the gift popup offers the
// level for a rewarded ad; the level it grants is the line whose button opened the
// offer (useName). After each level the counters and the stats panel animate, the
// showroom plays its effect and the car hops, and analytics records how it was paid.
// Set up once by the garage screen, re-targeted each time the view opens.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/data/ExtraPowerType.h"

#include <string>
#include <string_view>

namespace engine {
class RectTransform;
}
class CarModel;
class UIUpgradeItem;
class pupGarage;

class Upgrade : public engine::Component {
public:
    static constexpr float kPopTime = 0.5f;  // s, ScaleButtonList

    engine::Ref<UIUpgradeItem> speedUpgrade, accelUpgrade, handlingUpgrade, nitroUpgrade;
    engine::Ref<pupGarage> pupGarageUI;
    CarModel* carModel = nullptr;  // the car shown (an entry of the data hub)
    std::string useName;           // the line last asked for; the ad path grants it

    void OnInit(pupGarage* garage);
    void OnCarChange(CarModel* car);
    void UpdateUpgradeUI();
    void UpgradeSpeed();
    void UpgradeAccel();
    void UpgradeHandling();
    void UpgradeNitro();
    // The gift popup's grant after its ad: one level of useName, no gold taken.
    void OnUpgradeItem();
    engine::RectTransform* GetSpeedBtn();
    void ScaleButtonList();

private:
    struct Row {
        UIUpgradeItem* row;
        ExtraPowerType power;
    };
    Row RowOf(std::string_view line);
    void BuyLevel(std::string_view line);
    void PlayScaleAnim(UIUpgradeItem* row);
    int Price() const;
};
