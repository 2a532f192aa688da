/*
 * Sells upgrade levels for the shown car, by gold or through the gift popup. OnInit ties each
 * row's button to a method that names its line, and BuyLevel either pays at once or opens the
 * offer, whose grant comes back through OnUpgradeItem. Both paths raise the level first and then
 * refresh the row, the garage screen, the showroom and analytics. useName carries the line from
 * the offer to the grant, and OnCarChange must have set a car before anything can be bought.
 */
#include "garage/Upgrade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "garage/GarageControler.h"
#include "garage/PopupGift.h"
#include "garage/UIUpgradeItem.h"
#include "garage/pupGarage.h"
#include "services/analytics/FirebaseLogger.h"

using namespace engine;

namespace {
constexpr const char* kByGold = "by_gold";
constexpr const char* kByAds = "by_ads";

void Hop() {
    if (GarageControler* showroom = GarageControler::Instance()) showroom->UpgradeSuccess();
}

// Without a hub, analytics gets level 1.
int PlayerLevel() {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameData.playerLevel : 1;
}
} // namespace

void Upgrade::OnInit(pupGarage* garage) {
    pupGarageUI = garage;
    // Takes the buy method as a member pointer so that one lambda serves four rows; a missing row
    // or button is skipped.
    auto bind = [this](const Ref<UIUpgradeItem>& row, void (Upgrade::*buy)()) {
        Button* b = row ? row.get()->m_button.get() : nullptr;
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self = Ref<Upgrade>(this), buy] {
            if (Upgrade* u = self.get()) (u->*buy)();
        });
    };
    bind(speedUpgrade, &Upgrade::UpgradeSpeed);
    bind(accelUpgrade, &Upgrade::UpgradeAccel);
    bind(handlingUpgrade, &Upgrade::UpgradeHandling);
    bind(nitroUpgrade, &Upgrade::UpgradeNitro);
}

// The rows are repainted at once because levels and price belong to the car. A null car leaves
// them as they were.
void Upgrade::OnCarChange(CarModel* car) {
    carModel = car;
    UpdateUpgradeUI();
}

int Upgrade::Price() const { return carModel ? carModel->itemPricesList.upgradePrice : 0; }

// Maps a line's name to its row and to the power type the stats panel expects. An unknown name
// gives a null row and None, so callers test the row before using it.
Upgrade::Row Upgrade::RowOf(std::string_view line) {
    if (line == CarModel::kMaxSpeedLine) return {speedUpgrade.get(), ExtraPowerType::Speed};
    if (line == CarModel::kAccelLine) return {accelUpgrade.get(), ExtraPowerType::Accel};
    if (line == CarModel::kHandlingLine) return {handlingUpgrade.get(), ExtraPowerType::Hadling};
    if (line == CarModel::kNitroLine) return {nitroUpgrade.get(), ExtraPowerType::Nitro};
    return {nullptr, ExtraPowerType::None};
}

void Upgrade::UpdateUpgradeUI() {
    if (!carModel) return;
    for (std::string_view line : {CarModel::kMaxSpeedLine, CarModel::kAccelLine, CarModel::kHandlingLine, CarModel::kNitroLine})
        if (UIUpgradeItem* row = RowOf(line).row) row->OnUIChange(carModel->FindUpgrade(line), Price());
}

void Upgrade::UpgradeSpeed() { BuyLevel(CarModel::kMaxSpeedLine); }
void Upgrade::UpgradeAccel() { BuyLevel(CarModel::kAccelLine); }
void Upgrade::UpgradeHandling() { BuyLevel(CarModel::kHandlingLine); }
void Upgrade::UpgradeNitro() { BuyLevel(CarModel::kNitroLine); }

void Upgrade::BuyLevel(std::string_view line) {
    // Copied into a string before any check, because the grant arrives after this call has
    // returned and its view may no longer be valid.
    useName = std::string(line);
    CarModel* car = carModel;
    DataManager* dm = DataManager::Instance();
    if (!car || !dm) return;
    Row r = RowOf(line);
    const int price = Price();
    // Exactly enough gold is enough: 500 against a price of 500 buys the level and leaves 0, while
    // 499 opens the offer.
    if (dm->_gameData.goldCollected < price) {
        if (PopupGift* gift = PopupGift::instance()) {
            Image* icon = r.row ? r.row->upgradeIcon.get() : nullptr;
            gift->ShowUpgradeItemReward(car->FindUpgrade(line), icon ? icon->sprite : nullptr,
                                        [self = Ref<Upgrade>(this)] {
                                            if (Upgrade* u = self.get()) u->OnUpgradeItem();
                                        },
                                        nullptr);
        }
        return;
    }
    // The level rises before the screen and the row are told, since the row reads its new level
    // from the car. Whether the line is full is not tested here; OnUIChange switches the button
    // off at that point.
    car->ProcessUpgradeItem(line);
    dm->OnGoldChange(-price);
    pupGarage* g = pupGarageUI.get();
    if (g) {
        g->OnUpgradeSucces(car);
        g->OnChangeInfoSucces(car, r.power);
    }
    if (r.row) r.row->OnUIChange(car->FindUpgrade(line), price);
    Hop();
    FirebaseLogger::UpgradeSuccess(PlayerLevel(), car->carId, kByGold, useName);
}

// Repeats the steps of a purchase without the gold check or payment. The row is looked up again
// from useName, as the offer's callback carries only a handle to this view.
void Upgrade::OnUpgradeItem() {
    CarModel* car = carModel;
    if (!car) return;
    car->ProcessUpgradeItem(useName);
    pupGarage* g = pupGarageUI.get();
    if (g) g->OnUpgradeSucces(car);
    FirebaseLogger::UpgradeSuccess(PlayerLevel(), car->carId, kByAds, useName);
    Row r = RowOf(useName);
    if (r.row) {
        r.row->OnUIChange(car->FindUpgrade(useName), Price());
        if (g) g->OnChangeInfoSucces(car, r.power);
    }
    Hop();
}

RectTransform* Upgrade::GetSpeedBtn() {
    UIUpgradeItem* row = speedUpgrade.get();
    return row ? RectTransform::Of(row->transform()) : nullptr;
}

void Upgrade::PlayScaleAnim(UIUpgradeItem* row) {
    if (!row) return;
    Transform* t = row->transform();
    t->SetLocalScale(Vector3(0.0f));
    // Ends a pop still running from an earlier call, so that two tweens do not drive the same
    // scale; the row then grows from 0 to 1.
    DOKill(t);
    DOScale(t, 1.0f, kPopTime).SetEase(Ease::OutBounce).SetUpdate(true);
}

// Starts all four pops together; a row that is not set is skipped by PlayScaleAnim.
void Upgrade::ScaleButtonList() {
    for (UIUpgradeItem* row : {accelUpgrade.get(), speedUpgrade.get(), handlingUpgrade.get(), nitroUpgrade.get()})
        PlayScaleAnim(row);
}
