#pragma once
// The algorithm the five shops share, over a kind that names the shop's catalogue, the
// car's ownership list and equipped id, the price and its currency, whether the items
// carry a stat bonus, and the showroom preview:
//  - select: highlight, preview; an owned item is equipped at once (bonus and stat
//    animation for the kinds with power); the Race/Buy pair shows Race or the price;
//  - open for a car: marks the locks, re-selects the equipped item (or the last
//    selection when nothing is equipped);
//  - buy: short of the currency opens the gift popup's free offer, else grants and pays;
//  - grant: owned, equipped, the cell's buy success (which saves), bonus and animation;
//  - close: re-selects the equipped item, which puts its preview back on the car.
// A car whose price list is shorter than the catalogue cannot buy the items it has no
// price for. Main thread only.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/UnlockType.h"
#include "garage/GarageControler.h"
#include "garage/PopupGift.h"
#include "garage/UIItemBase.h"
#include "garage/UIItemPower.h"
#include "garage/UIShopBase.h"
#include "garage/pupGarage.h"

#include <optional>
#include <string>

template <class Kind>
class ItemShop : public UIShopBase {
public:
    using Model = typename Kind::Model;
    using Cell = typename Kind::Cell;

    void OnInit(::pupGarage* garage) override {
        pupGarage = garage;
        if (!_uIItemBaseList.empty()) return;  // built once per run
        DataManager* dm = DataManager::Instance();
        UIItemBase* tpl = Item.get();
        if (!dm || !tpl) {
            engine::Log::Warning(Tag() + "no data hub or cell template: no cells");
            return;
        }
        for (Model& model : Kind::Catalogue(*dm)) {
            UIItemBase* cell = engine::Instantiate(tpl, Content.get());
            if (!cell) continue;
            cell->gameObject()->SetActive(true);
            cell->setData(&model, this);
            _uIItemBaseList.emplace_back(cell);
        }
    }

    void OnResetItemsStatus(CarModel* car) override {
        if (car) _carModel = car;
        CarModel* c = _carModel;
        if (!c) return;
        bool matched = false;
        for (auto& ref : _uIItemBaseList) {
            Cell* cell = static_cast<Cell*>(ref.get());
            if (!cell) continue;
            cell->OnResetItemsStatus(Entry(*c, cell->itemId()), c->canUse());
            if (cell->itemId() == Kind::Equipped(*c)) {
                AutoScroll();
                OnItemChange(cell);
                matched = true;
            }
        }
        if (!matched) {
            if (Cell* previous = static_cast<Cell*>(_currentItem.get())) {
                previous->DeActive();
                _currentItem = nullptr;
                OnItemChange(previous);
            }
        }
        // With nothing selected (no kit on the car) the line would name another shop's item.
        if (Kind::kHasPower && !_currentItem)
            if (::pupGarage* g = Garage(); g && g->iItemPower) g->iItemPower->ShowLastInfor(false);
    }

    void OnItemChange(Cell* cell) {
        if (!cell) return;
        if (UIItemBase* current = _currentItem.get()) {
            if (current->itemId() == cell->itemId()) return;
            current->DeActive();
        }
        _currentItem = cell;
        cell->Active();
        AutoScroll();
        const Model* model = ModelOf(cell);
        if (GarageControler* g = GarageControler::Instance()) Kind::Preview(*g, model);
        CarModel* car = _carModel;
        Itembase* entry = car ? Entry(*car, cell->itemId()) : nullptr;
        bool owned = entry && entry->isOwner && model;
        if (owned) {
            Kind::Equipped(*car) = model->itemId;
            ApplyBonus(*car, *model);
        }
        AfterSelect(owned);
        ShowRaceOrBuy(owned, cell);
        if (Kind::kHasPower)
            if (::pupGarage* g = Garage()) g->SetUItemPower(model);
    }

    void OnBuy() override {
        UIItemBase* cell = _currentItem.get();
        CarModel* car = _carModel;
        DataManager* dm = DataManager::Instance();
        if (!cell || !car || !dm) return;
        if (!Entry(*car, cell->itemId())) {
            LogNoEntry(*car, cell->itemId());
            return;
        }
        std::optional<int> price = Price(*car, cell->itemId());
        if (!price) return;
        const bool gold = Kind::kCurrency == UnlockType::Gold;
        int have = gold ? dm->_gameData.goldCollected : dm->_gameData.diamondCollected;
        if (have < *price) {
            engine::Ref<UIShopBase> self(this);
            if (PopupGift* gift = PopupGift::instance())
                gift->ShowItemReward(ModelOf(cell), [self] {
                    if (UIShopBase* s = self.get()) s->OnGetItem();
                }, nullptr);
            return;
        }
        OnGetItem();
        if (gold)
            dm->OnGoldChange(-*price);
        else
            dm->OnDiamondChange(-*price, true);
        if (::pupGarage* g = Garage()) g->UpdateCointUI();
        UIShopBase::OnBuy();
    }

    void OnGetItem() override {
        UIItemBase* cell = _currentItem.get();
        CarModel* car = _carModel;
        if (!cell || !car) return;
        Itembase* entry = Entry(*car, cell->itemId());
        if (!entry) {
            LogNoEntry(*car, cell->itemId());
            return;
        }
        const Model* model = ModelOf(cell);
        entry->isOwner = true;
        Kind::Equipped(*car) = cell->itemId();
        BeforeBuySuccess();
        cell->OnBuySucess(model);
        if (model) ApplyBonus(*car, *model);
        UIShopBase::OnGetItem();
    }

    void OnHideShop() override {
        if (CarModel* car = _carModel)
            for (auto& ref : _uIItemBaseList)
                if (Cell* cell = static_cast<Cell*>(ref.get()); cell && cell->itemId() == Kind::Equipped(*car)) {
                    OnItemChange(cell);
                    break;
                }
        UIShopBase::OnHideShop();
    }

    // The cell of that item id, or null.
    Cell* FindCell(int itemId) const {
        for (auto& ref : _uIItemBaseList)
            if (Cell* cell = static_cast<Cell*>(ref.get()); cell && cell->itemId() == itemId) return cell;
        return nullptr;
    }

protected:
    // The plate shop's input: after equipping, and before the cell's buy success.
    virtual void AfterSelect(bool /*owned*/) {}
    virtual void BeforeBuySuccess() {}

    static const Model* ModelOf(const UIItemBase* cell) { return static_cast<const Model*>(cell->itemData); }

    static Itembase* Entry(CarModel& car, int itemId) {
        for (auto& e : Kind::Entries(car))
            if (e.id == itemId) return &e;
        return nullptr;
    }

    // What the car asks for the item; none when its list has no price for it (logged).
    std::optional<int> Price(const CarModel& car, int itemId) const {
        std::optional<int> price = Kind::Price(car, itemId);
        if (!price)
            engine::Log::Warning(Tag() + "car " + std::to_string(car.carId) + " has no price for item " +
                                 std::to_string(itemId) + ": not for sale");
        return price;
    }

private:
    static std::string Tag() { return std::string("[") + Kind::kShopName + "] "; }

    void LogNoEntry(const CarModel& car, int itemId) const {
        engine::Log::Warning(Tag() + "car " + std::to_string(car.carId) + " has no entry for item " +
                             std::to_string(itemId) + ": it cannot be owned");
    }

    // The item's bonus into the car's field of its power type, and that stat animated.
    void ApplyBonus(CarModel& car, const Model& model) {
        if (!Kind::kHasPower) return;
        car.carExtraPowerList.UpdateValue(model.powerType, model.extraPower);
        if (::pupGarage* g = Garage()) g->OnChangeInfoSucces(&car, model.powerType);
    }

    void ShowRaceOrBuy(bool owned, UIItemBase* cell) {
        ::pupGarage* g = Garage();
        CarModel* car = _carModel;
        if (!g || !car) return;
        if (owned) {
            g->UpdateUIRaceOrBuyBtn(true, 0, false, Kind::kCurrency);
            return;
        }
        std::optional<int> price = Price(*car, cell->itemId());
        if (!price) {
            for (engine::GameObject* button : {g->btnRace.get(), g->btnBuy.get()})
                if (button) button->SetActive(false);
            return;
        }
        g->UpdateUIRaceOrBuyBtn(false, *price, false, Kind::kCurrency);
    }
};

// The price of item `itemId` in a per-item list (element itemId - 1), if it has one.
inline std::optional<int> ListedPrice(const std::vector<int>& prices, int itemId) {
    if (itemId < 1 || static_cast<size_t>(itemId) > prices.size()) return std::nullopt;
    return prices[static_cast<size_t>(itemId - 1)];
}
