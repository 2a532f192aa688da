/*
 * Keeps the row of car cells, the highlighted cell and the data hub's current car in step, and
 * carries out purchases for the selected car. InitCarList comes first, since later calls search
 * the cells it builds. A pick runs through OnCarChange, which swaps the highlight, and then the
 * CarModel form of OnSelectCar, which updates the hub, the showroom and the garage screen. Buying
 * acts on the selected cell, and the branches that unlock a car end in CommonTail.
 */
#include "garage/CarGarage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/CarInfor.h"
#include "garage/GarageControler.h"
#include "garage/UISelectCar.h"
#include "garage/pupGarage.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;

namespace {
constexpr const char* kTag = "[CarGarage] ";

// The toasts are built from ASCII formats and numbers, so ASCII upper-casing is exact.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void ErrorToast(const std::string& text) {
    if (UIToast* t = UIToast::Instance()) t->Toast(Upper(text), false, ToastType::Error, false, true, 3);
}
} // namespace

// The hub given at set-up comes first, the global instance second; both can be missing, so callers
// test for null.
DataManager* CarGarage::Data() const { return dataManager ? dataManager.get() : DataManager::Instance(); }

void CarGarage::Start() {
    // The panel is slid about later, so only the first call records its origin; a repeat could
    // store a shifted position.
    if (originRecorded_) return;
    originRecorded_ = true;
    if (GameObject* list = listCar.get())
        originListCarPosition = Vector2(list->transform()->localPosition().x, list->transform()->localPosition().y);
}

void CarGarage::OnEnable() {
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    // A live subscription is kept, as a second one would count each watched ad twice.
    if (!ads || rewardSub_.active()) return;
    // The handler holds a Ref rather than a bare pointer, so a reward arriving after the list is
    // gone finds null and does nothing.
    rewardSub_ = ads->OnRewardComplete.Subscribe([self = Ref<CarGarage>(this)](Pelko::ADTYPE reward) {
        if (CarGarage* list = self.get()) list->OnClampCarReward(reward);
    });
}

void CarGarage::OnDisable() {
    // Ends tweens on the content panel so they do not go on moving a list that is switched off.
    if (RectTransform* content = contentPanel.get()) TweenManager::KillTarget(content);
    rewardSub_.Reset();
}

void CarGarage::InitCarList(pupGarage* garage, DataManager* data) {
    pupGarageUI = garage ? garage : FindObjectOfType<pupGarage>(true);
    dataManager = data;
    // Cleared before the early return below, so a failed set-up leaves no selection or cells from
    // an earlier one.
    _currentCar = nullptr;
    _UISelectCarList.clear();
    DataManager* dm = Data();
    UISelectCar* templ = Item.get();
    if (!dm || !templ) {
        Log::Warning(std::string(kTag) + "no data hub or cell template; the car list stays empty");
        return;
    }
    // Taken by reference because each cell receives the entry's address; the catalogue list must
    // not be resized while cells use it.
    for (CarModel& car : dm->carDatas.listCars) {
        auto* cell = Instantiate(templ, Content.get());
        if (!cell) continue;
        cell->gameObject()->SetName("Car_" + car.name);
        cell->gameObject()->SetActive(true);
        cell->setData(&car, this);
        _UISelectCarList.emplace_back(cell);
    }
}

UISelectCar* CarGarage::CellOf(int carId) const {
    for (const Ref<UISelectCar>& c : _UISelectCarList)
        if (UISelectCar* cell = c.get(); cell && cell->carData() && cell->carData()->carId == carId) return cell;
    return nullptr;
}

// Refreshes the lock state of every cell before settling the selection, so the cell shown at the
// end already reflects what the player may use.
void CarGarage::UpdateCarGara() {
    for (const Ref<UISelectCar>& c : _UISelectCarList)
        if (UISelectCar* cell = c.get(); cell && cell->carData()) cell->UpdateUnlockStatus(cell->carData()->canUse());
    UISelectCar* selected = _currentCar.get();
    if (!selected || !selected->carData()) {
        OnSelectLastOwnerCar();
        return;
    }
    DataManager* dm = Data();
    int current = dm ? dm->currentCarIndex() : 1;
    // With car 2 saved and locked car 5 being browsed, cell 5 is switched off and cell 2 taken. If
    // no cell has id 2, the first cell stands in.
    if (selected->carData()->carId != current) {
        selected->DeActive();
        selected = CellOf(current);
        if (!selected && !_UISelectCarList.empty()) selected = _UISelectCarList.front().get();
        _currentCar = selected;
        if (!selected) return;
    }
    // Even an unchanged selection is shown again, so each refresh re-spawns the showroom car.
    selected->Active();
    OnSelectCar(selected->carData());
    if (CarInfor* info = carInfo.get()) info->SetCarInfo(selected->carData());
}

// The cell form does the whole selection; the CarModel form expects the highlighted cell to have
// been swapped already.
void CarGarage::OnSelectCar(UISelectCar* cell) { OnCarChange(cell); }

void CarGarage::OnCarChange(UISelectCar* cell) {
    // Null asks for the default: the first cell, with id 1 saved as current.
    if (!cell) {
        if (_UISelectCarList.empty()) return;
        cell = _UISelectCarList.front().get();
        if (DataManager* dm = Data()) dm->SetCurrentCarIndex(1);
        if (!cell) return;
    }
    UISelectCar* old = _currentCar.get();
    // Compared by car id, so picking the selected car again does not re-spawn it in the showroom.
    if (old && old->carData() && cell->carData() && old->carData()->carId == cell->carData()->carId) return;
    if (old) old->DeActive();
    // Set before OnSelectCar, because AutoScroll reads it to know which cell to bring into view.
    _currentCar = cell;
    cell->Active();
    OnSelectCar(cell->carData());
    if (CarInfor* info = carInfo.get()) info->SetCarInfo(cell->carData());
}

void CarGarage::OnSelectCar(CarModel* carModel) {
    if (!carModel) return;
    if (DataManager* dm = Data()) {
        dm->SetCurrentCar(carModel);
        // Browsing a locked car 5 makes it the current car for display, while the saved index
        // stays on the last usable one.
        if (carModel->canUse()) dm->SetCurrentCarIndex(carModel->carId);
    }
    AutoScroll();
    if (GarageControler* showroom = GarageControler::Instance()) showroom->OnSelectCar(carModel);
    if (pupGarage* g = pupGarageUI.get()) g->OnSelectCar(carModel);
}

void CarGarage::OnSelectLastOwnerCar() {
    DataManager* dm = Data();
    // No hub or no matching cell passes null, which makes OnCarChange fall back to the first cell.
    OnCarChange(dm ? CellOf(dm->currentCarIndex()) : nullptr);
}

void CarGarage::AutoScroll() {
    UISelectCar* cell = _currentCar.get();
    if (!cell) return;
    Helpers::BringChildIntoView(RectTransform::Of(cell->transform()), contentPanel.get(), viewport.get(),
                                scrollRect.get(), false, kScrollTime);
}

void CarGarage::OnBuy() {
    UISelectCar* cell = _currentCar.get();
    CarModel* car = cell ? cell->carData() : nullptr;
    DataManager* dm = Data();
    if (!car || !dm) return;
    GameData& data = dm->_gameData;
    switch (car->unlockType) {
    case UnlockType::Gold:
        // Having exactly the price is enough: 500 gold buys a car costing 500.
        if (data.goldCollected < car->unlockPrice) return;
        // Ownership is set before the price is taken, so a save made by the gold change already
        // includes the car.
        PurchaseTail(cell, car);
        dm->OnGoldChange(-car->unlockPrice);
        CommonTail(car);
        break;
    case UnlockType::Diamond:
        if (data.diamondCollected < car->unlockPrice) return;
        PurchaseTail(cell, car);
        dm->OnDiamondChange(-car->unlockPrice, true);
        CommonTail(car);
        break;
    case UnlockType::Level:
        // The level must exceed the stored number: with 4 stored, level 4 fails and level 5
        // passes, which is why the toast adds 1.
        if (data.playerLevel > car->unlockPrice) {
            // Owned, but the saved current car stays; the next save writes the unlock.
            cell->OnBuySuccess(car);
            CommonTail(car);
        } else {
            ErrorToast(Format("Reach level {0:0} to unlock", car->unlockPrice + 1));
        }
        break;
    // This only starts the ad; counting and unlocking wait for the reward event in
    // OnClampCarReward.
    case UnlockType::Reward:
        if (Pelko::AdsController* ads = Pelko::AdsController::instance())
            ads->ShowReward(Pelko::ADTYPE::ClaimCarGara, nullptr);
        break;
    case UnlockType::DailyLogin: ErrorToast(Format("Claim this car at day {0:0}!", car->unlockPrice)); break;
    case UnlockType::Events:
        if (UIManager* ui = UIManager::Instance()) ui->ShowEventPopup();
        break;
    case UnlockType::IAP:  // owned from the first run
    case UnlockType::None: break;
    }
}

void CarGarage::OnClampCarReward(Pelko::ADTYPE reward) {
    if (reward != Pelko::ADTYPE::ClaimCarGara) return;
    UISelectCar* cell = _currentCar.get();
    CarModel* car = cell ? cell->carData() : nullptr;
    // A stray reward (nothing selected, another kind of car, a car already owned) must not
    // unlock, log or celebrate anything again.
    if (!car || car->unlockType != UnlockType::Reward || car->isOwner) return;
    ++car->adsCount;
    if (pupGarage* g = pupGarageUI.get()) g->UpdateAdsCountProgress();
    // With a price of 3, the first two ads only move the progress and the third unlocks the car.
    if (car->adsCount >= car->unlockPrice) {
        PurchaseTail(cell, car);
        CommonTail(car);
    }
    // A watched ad is paid for good at once, the unlock it completes included.
    if (DataManager* dm = Data()) dm->Save();
}

// Both pointers must be non-null; the callers have checked them.
void CarGarage::PurchaseTail(UISelectCar* cell, CarModel* car) {
    cell->OnBuySuccess(car);
    if (GameManager* gm = GameManager::Instance()) {
        gm->OnBuyCar(car);
    } else if (DataManager* dm = Data()) {
        dm->SetCurrentCarIndex(car->carId);  // the purchase still makes it the player's car
        Log::Warning(std::string(kTag) + "no game manager; the purchase of " + car->name + " is not logged");
    }
}

void CarGarage::CommonTail(CarModel*) {
    if (GarageControler* showroom = GarageControler::Instance()) showroom->OnUnlockCar();
    if (pupGarage* g = pupGarageUI.get()) {
        // Reads the balance after payment, so OnBuy calls this tail only once the price has been
        // taken.
        g->UpdateCointUI();
        g->OnSelectCar(g->_currentCar);
    }
    if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
}
