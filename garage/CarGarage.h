#pragma once
// The garage's car list: one UISelectCar cell per catalogue car in the bottom strip,
// built once per run by the garage set-up, and what the Buy button does for a car.
// Selecting a cell makes its car the data hub's current car (the saved current car
// moves only to a usable one, so a car that was only browsed is dropped at the next
// refresh), scrolls it into view and tells the showroom and the garage screen.
//
// Unlocks by the car's UnlockType: gold or diamonds are paid and saved at once; a
// player-level car becomes owned and reaches the save with the next save; a Reward car
// counts watched ClaimCarGara ads (each count saved at once); daily-login cars answer
// with a toast; event cars open the event popup.
//
// Lives on the garage screen in the main scene (a Singleton: the first one wins); the
// showroom is reached through its instance and skipped while it is not loaded.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/app/StaticInstance.h"
#include "garage/UISelectCar.h"
#include "garage/UISelectCarBase.h"
#include "services/ads/ADTYPE.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine
class CarInfor;
class CarModel;
class DataManager;
class UISelectCar;
class pupGarage;
namespace Pelko {
class AdsController;
}

class CarGarage : public Singleton<CarGarage>, public UISelectCarBase {
public:
    static constexpr float kScrollTime = 0.5f;  // s to bring the selected cell into view

    engine::Ref<engine::GameObject> listCar;  // the list panel, slid by the garage screen
    engine::Ref<CarInfor> carInfo;
    engine::Ref<UISelectCar> Item;  // the cell template (kept inactive)
    engine::Ref<engine::Transform> Content;
    engine::Vector2 originListCarPosition{0.0f};
    engine::Ref<DataManager> dataManager;
    engine::Ref<pupGarage> pupGarageUI;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel, viewport;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitCarList(pupGarage* garage, DataManager* data);
    void UpdateCarGara();
    void OnSelectCar(UISelectCar* cell) override;
    void OnCarChange(UISelectCar* cell);
    void OnSelectCar(CarModel* carModel);
    void OnSelectLastOwnerCar();
    void AutoScroll();
    void OnBuy();
    void OnClampCarReward(Pelko::ADTYPE reward);

    const std::vector<engine::Ref<UISelectCar>>& cells() const { return _UISelectCarList; }
    UISelectCar* currentCell() const { return _currentCar.get(); }

private:
    DataManager* Data() const;
    UISelectCar* CellOf(int carId) const;
    // Owned, logged and made the player's car.
    void PurchaseTail(UISelectCar* cell, CarModel* car);
    void CommonTail(CarModel* car);

    std::vector<engine::Ref<UISelectCar>> _UISelectCarList;
    engine::Ref<UISelectCar> _currentCar;
    engine::Subscription rewardSub_;
    bool originRecorded_ = false;
};
