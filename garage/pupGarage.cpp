/*
 * Runs the garage screen as a small state machine: SetCurrentUi records the view, hideGarage
 * slides the main panels away, and showGarage or OnBackHomeIngame brings the main view back.
 * Resting places are recorded before the slides start, and the local slides aim at those values,
 * so interrupted moves do not drift. StartGame must run before the screen is used, since it fills
 * the collaborators and binds the back and event buttons. currentShop decides where a purchase
 * goes, while _currentCar feeds the shops, the price line and the info panel.
 */
#include "garage/pupGarage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/CarGarage.h"
#include "garage/CarInfor.h"
#include "garage/GarageControler.h"
#include "garage/InputNumber.h"
#include "garage/Rotation.h"
#include "garage/UIItemPower.h"
#include "garage/UIShopBase.h"
#include "garage/UITopBar.h"
#include "garage/Upgrade.h"
#include "services/ads/AdsController.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;

namespace {
constexpr const char* kTag = "[pupGarage] ";

// Old listeners are cleared first, so a second StartGame leaves one handler per button instead of
// stacking calls on each click. Listeners added elsewhere are dropped too.
void Bind(const Ref<Button>& button, std::function<void()> fn) {
    if (Button* b = button.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
void SetShown(const Ref<Button>& b, bool on) {
    if (Button* g = b.get()) g->gameObject()->SetActive(on);
}
void SetShown(const Ref<Image>& i, bool on) {
    if (Image* g = i.get()) g->gameObject()->SetActive(on);
}

Vector2 LocalXY(const Ref<Transform>& t) {
    Transform* tr = t.get();
    return tr ? Vector2(tr->localPosition().x, tr->localPosition().y) : Vector2(0.0f);
}
// Writes z as 0, so a panel placed this way loses any depth offset it had.
void PlaceAt(Transform* t, Vector2 at) {
    if (t) t->SetLocalPosition(Vector3(at.x, at.y, 0.0f));
}
Transform* TransformOf(const Ref<GameObject>& o) { return o ? o.get()->transform() : nullptr; }

// Borrows the drag flag to hold the car still. Without a Rotation instance the request is dropped,
// not remembered.
void PauseTurntable(bool paused) {
    if (Rotation* r = Rotation::Instance()) r->isDrag = paused;
}
void PoseShowroom(UIGarageList view) {
    if (GarageControler* g = GarageControler::Instance()) g->OnChangeCam(view);
}
} // namespace

void pupGarage::Awake() {
    if (pupGarage* live = instance_.get(); live && live != this) {
        Destroy(gameObject());  // the screen that came first stays the garage screen
    } else {
        instance_ = this;
    }
    popupBase::Awake();
}

void pupGarage::Start() { RecordOrigins(); }

// Later calls do nothing, because a reading taken after hideGarage would store a slid-out place as
// the resting one: a left panel at x -600 would be recorded at -1600.
void pupGarage::RecordOrigins() {
    if (originsRecorded_) return;
    originsRecorded_ = true;
    if (GameObject* up = UiUpgrate.get())
        originUIUpgradePosition = Vector2(up->transform()->localPosition().x, up->transform()->localPosition().y);
    if (CarInfor* info = carInfor.get())
        originRightPosition = Vector2(info->transform()->localPosition().x, info->transform()->localPosition().y);
    originLeftPosition = LocalXY(shop);
    originListCarPosition = LocalXY(carList);
}

// A rejected duplicate is destroyed too, and without this test its end would clear the reference
// to the screen that stays.
void pupGarage::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void pupGarage::StartGame() {
    RecordOrigins();
    currentShop = nullptr;
    // Only empty references are filled, so those already assigned are kept. This comes before the
    // init calls below, which pass some of them on.
    if (!carGarage) carGarage = CarGarage::Instance();
    if (!dataManager) dataManager = DataManager::Instance();
    if (!upgrade) upgrade = FindObjectOfType<Upgrade>(true);
    if (!uiManager) uiManager = UIManager::Instance() ? UIManager::Instance() : FindObjectOfType<UIManager>(true);
    Bind(backCarBtn, [this] { OnBackCarClicked(); });
    Bind(eventBtn, [this] { OnEventBtnClick(); });
    Bind(btnBack, [this] { backShop(); });
    if (UITopBar* bar = topBar.get()) bar->OnStartGame(uiManager.get(), dataManager.get());
    ShowInputPlate(false);
    SetShown(btnBack, false);
    if (Upgrade* up = upgrade.get()) up->OnInit(this);
    if (CarGarage* list = carGarage.get()) list->InitCarList(this, dataManager.get());
    for (auto& s : ListShop)
        if (UIShopBase* shopPanel = s.get()) shopPanel->OnInit(this);
    checkIngame = false;
    SetCurrentUi(UIGarageList::Garage);
    if (CarInfor* info = carInfor.get()) PlaceAt(info->transform(), originRightPosition);
    Log::Info(std::string(kTag) + "StartGame");
}

void pupGarage::StartSetup() {
    if (CarGarage* list = carGarage.get()) list->UpdateCarGara();
}

void pupGarage::_OnShowCompleted() {
    checkIngame = false;
    if (CarGarage* list = carGarage.get()) list->UpdateCarGara();
    if (UITopBar* bar = topBar.get()) bar->OnShowComplete();
    if (UIItemPower* power = iItemPower.get()) power->ShowLastInfor(canShowItemPower);
    UpdateCointUI();
    if (currentShop) {
        // The screen may be gone or the shop closed by the time this runs, so both are looked up
        // again instead of being captured as plain pointers.
        MainThreadDispatcher::Enqueue([self = Ref<pupGarage>(this)] {
            pupGarage* g = self.get();
            UIShopBase* s = g ? g->currentShop.get() : nullptr;
            if (!s) return;
            s->OnResetItemsStatus(g->_currentCar);
            s->OnShop();
        });
    }
}

void pupGarage::PlacePanelsAtRest() {
    PlaceAt(shop.get(), originLeftPosition);
    if (CarInfor* info = carInfor.get()) PlaceAt(info->transform(), originRightPosition);
    // The upgrade panel alone is placed away from its recorded spot: with a recorded y of 100 and
    // offsetY 1000 it goes to -900.
    PlaceAt(TransformOf(UiUpgrate), Vector2(originUIUpgradePosition.x, originUIUpgradePosition.y - offsetY));
    PlaceAt(carList.get(), originListCarPosition);
}

void pupGarage::OnBackHomeIngame() {
    RecordOrigins();
    if (UIShopBase* s = currentShop.get()) s->OnHideShopAfterRace();
    currentShop = nullptr;
    SetCurrentUi(UIGarageList::Garage);
    SetShown(btnBack, false);
    ShowInputPlate(false);
    if (GameObject* n = Nitro.get()) n->transform()->SetLocalScale(Vector3(0.0f));
    // Running slides are stopped before the panels are placed, as a live tween would keep writing
    // positions and pull them off again.
    for (Transform* t : {shop.get(), TransformOf(UiUpgrate), carList.get()})
        if (t) DOKill(t);
    if (CarInfor* info = carInfor.get()) DOKill(info->transform());
    PlacePanelsAtRest();
    checkIngame = false;
}

// Widgets tied to a view are switched here, so change the view through this method and not by
// writing _currentUI. The rim shop passes WheelShop and therefore shows the item power line as
// well.
void pupGarage::SetCurrentUi(UIGarageList value) {
    _currentUI = value;
    if (UIItemPower* power = iItemPower.get())
        power->gameObject()->SetActive(value == UIGarageList::WheelShop || value == UIGarageList::BodyShop);
    SetShown(renInfor, value == UIGarageList::Garage);
    SetShown(eventBtn, value == UIGarageList::Garage);
    SetShown(bottomInfor, value == UIGarageList::Upgrade);
}

void pupGarage::CloseShop() {
    if (UIShopBase* s = currentShop.get()) s->OnHideShop();
}

// The old shop is closed while currentShop still points to it, and the view is set before
// hideGarage, which reads it to decide whether the info panel moves. With poseAfterPanels the
// camera changes after the slides have started, and the turntable pause made by hideGarage is
// lifted again. An index past the end of ListShop, such as 4 with four entries, leaves currentShop
// null, with the panels already sliding away.
void pupGarage::OpenShop(UIGarageList view, size_t index, bool poseAfterPanels) {
    CloseShop();
    SetCurrentUi(view);
    if (!poseAfterPanels) PoseShowroom(view);
    hideGarage();
    if (poseAfterPanels) {
        PoseShowroom(view);
        PauseTurntable(false);  // the car keeps turning while its paint is chosen
    }
    currentShop = index < ListShop.size() ? ListShop[index].get() : nullptr;
    if (UIShopBase* s = currentShop.get()) {
        s->OnResetItemsStatus(_currentCar);
        s->OnShop();
    } else {
        Log::Warning(std::string(kTag) + "no shop panel " + std::to_string(index));
    }
}

void pupGarage::OnColorShop() { OpenShop(UIGarageList::ColorShop, 0, true); }
// Wheels and rims share one view and camera pose, so only the index tells their panels apart.
void pupGarage::OnWheelShop() { OpenShop(UIGarageList::WheelShop, 1, false); }
void pupGarage::OnRimShop() { OpenShop(UIGarageList::WheelShop, 2, false); }
void pupGarage::OnBodyKitShop() { OpenShop(UIGarageList::BodyShop, 3, false); }
void pupGarage::OnPlateShop() {
    OpenShop(UIGarageList::PlateShop, 4, false);
    ShowInputPlate(true);
}

// Targets are the recorded origins plus an offset, not the current positions, so a call in
// mid-slide ends at the same place. With originRightPosition.x 500 and offsetX 1000 the info panel
// goes to 1500; in the upgrade view it stays put.
void pupGarage::hideGarage() {
    RecordOrigins();
    PauseTurntable(true);
    canShowItemPower = false;
    if (Transform* left = shop.get()) DOLocalMoveX(left, originLeftPosition.x - offsetX, testtime);
    if (CarInfor* info = carInfor.get(); info && currentUi() != UIGarageList::Upgrade)
        DOLocalMoveX(info->transform(), originRightPosition.x + offsetX, testtime);
    SetShown(btnBack, true);
    if (Transform* list = carList.get()) DOLocalMoveY(list, originListCarPosition.y - offsetY, testtime);
}

void pupGarage::OnUpgrade(bool hideBtnBack) {
    CloseShop();
    SetCurrentUi(UIGarageList::Upgrade);
    PoseShowroom(UIGarageList::Upgrade);
    hideGarage();
    // With no shop current, OnBuy goes to the car list while the upgrade view is open.
    currentShop = nullptr;
    if (Upgrade* up = upgrade.get()) up->OnCarChange(_currentCar);
    UpdateCountNitro();
    if (GameObject* n = Nitro.get()) DOScale(n->transform(), 1.0f, testtime);
    OnGarage(TransformOf(UiUpgrate));
    // Must follow hideGarage, which has just shown the back button.
    if (hideBtnBack) SetShown(btnBack, false);
}

// Uses world y, unlike the local slides, so the panel lines up with the anchor even when their
// parents differ.
void pupGarage::OnGarage(Transform* obj) {
    Transform* anchor = bottom.get();
    if (!obj || !anchor) return;
    DOMoveY(obj, anchor->position().y, kDockTime);
}

void pupGarage::backShop() {
    CloseShop();
    currentShop = nullptr;
    // Shop items use the same buttons and price text, so the car's own state is put back. The Gold
    // passed here has no effect, because the car branch reads the car's unlockType.
    if (CarModel* car = _currentCar) UpdateUIRaceOrBuyBtn(car->canUse(), car->unlockPrice, true, UnlockType::Gold);
    showGarage();
}

// Looks the turntable up only once the wait is over, so one that has gone by then is simply
// skipped.
Sequence pupGarage::ResumeTurntable(float seconds) {
    co_await Wait(seconds);
    PauseTurntable(false);
}

void pupGarage::showGarage() {
    // The turntable is released after 0.45 s, before the panel slides of 0.7 s (the default
    // testtime) have finished.
    StartSequence(ResumeTurntable(kResumeTurntableDelay));
    SetCurrentUi(UIGarageList::Garage);
    ShowInputPlate(false);
    PoseShowroom(UIGarageList::Garage);
    if (Transform* left = shop.get()) DOLocalMoveX(left, originLeftPosition.x, testtime);
    SetShown(btnBack, false);
    if (CarInfor* info = carInfor.get()) DOLocalMoveX(info->transform(), originRightPosition.x, testtime);
    if (Transform* up = TransformOf(UiUpgrate)) DOLocalMoveY(up, originUIUpgradePosition.y, testtime);
    if (GameObject* n = Nitro.get()) DOScale(n->transform(), 0.0f, testtime);
    OnGarage(carList.get());
    // A fresh car drops every preview that was not bought.
    if (GarageControler* g = GarageControler::Instance(); g && _currentCar) g->OnSelectCar(_currentCar);
}

// The flag is shared by all instances and stops a second press from opening the level choice
// again. StartGame, _OnShowCompleted and OnBackHomeIngame clear it.
void pupGarage::OnRace() {
    if (checkIngame) return;
    checkIngame = true;
    UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance();
    if (ui) ui->SetUIActive(UIGameState::SelectLevel);
}

// An open shop takes the purchase; with none open it is for the car in the list.
void pupGarage::OnBuy() {
    if (UIShopBase* s = currentShop.get()) {
        s->OnBuy();
        return;
    }
    if (CarGarage* list = carGarage.get()) list->OnBuy();
}

// _currentCar is set before the buttons are updated, because UpdateUIRaceOrBuyBtn reads it. A car
// that cannot be used hides the shop panel and offers the way back instead. It also clears
// isCanShowBuy, which keeps item prices hidden until a usable car is selected.
void pupGarage::OnSelectCar(CarModel* _carModel) {
    if (!_carModel) return;
    _currentCar = _carModel;
    bool usable = _carModel->canUse();
    isCanShowBuy = usable;
    UpdateUIRaceOrBuyBtn(usable, _carModel->unlockPrice, true, UnlockType::Gold);
    if (usable) {
        updateUIEvent.Invoke();
        if (Transform* left = shop.get()) left->gameObject()->SetActive(true);
        SetShown(backCarBtn, false);
        SetShown(spoilerShopBtn, _carModel->canUseSpoiler);
        SetShown(rimShopBtn, _carModel->canUseWheel);
        SetShown(wheelShopBtn, _carModel->canUseWheel);
    } else {
        if (Transform* left = shop.get()) left->gameObject()->SetActive(false);
        SetShown(backCarBtn, true);
    }
    if (CarInfor* info = carInfor.get()) info->SetCarInfo(_carModel);
}

// Shows Race or Buy, and with Buy either a number with an icon or a text label. For a car the form
// follows its own unlockType, for an item the _unlockType argument. A price below 1 still switches
// the buttons but leaves the texts as they were.
void pupGarage::UpdateUIRaceOrBuyBtn(bool _showRace, int _price, bool _isForCar, UnlockType _unlockType) {
    CarModel* car = _currentCar;
    if (!car) return;
    Text* price = priceText.get();
    Text* label = priceLevelText.get();
    auto iconFor = [this](UnlockType type) -> SpritePtr {
        switch (type) {
            case UnlockType::Gold: return goldSprite;
            case UnlockType::Diamond: return diamondSprite;
            case UnlockType::Reward: return adSprite;
            default: return nullptr;
        }
    };
    auto showPrice = [&](const std::string& text, const SpritePtr& icon) {
        price->SetText(text);
        if (Image* coin = imageCoin.get()) {
            if (icon) coin->sprite = icon;
            coin->gameObject()->SetActive(true);
        }
        price->gameObject()->SetActive(true);
        label->gameObject()->SetActive(false);
    };
    auto showLabel = [&](const std::string& text) {
        label->SetText(text);
        SetShown(imageCoin, false);
        price->gameObject()->SetActive(false);
        label->gameObject()->SetActive(true);
    };

    if (!_isForCar && !isCanShowBuy) {
        SetShown(btnRace, false);
        SetShown(btnBuy, false);
        return;
    }
    SetShown(btnRace, _showRace);
    SetShown(btnBuy, !_showRace);
    // Has to stay ahead of the showPrice and showLabel calls, which use price and label without a
    // null check.
    if (_showRace || !price || !label || _price < 1) return;
    if (!_isForCar) {
        // Other unlock types give no icon here, and showPrice then keeps the sprite the coin
        // already has.
        SpritePtr icon = _unlockType == UnlockType::Diamond || _unlockType == UnlockType::Gold ? iconFor(_unlockType)
                                                                                                : nullptr;
        showPrice(std::to_string(_price), icon);
        return;
    }
    switch (car->unlockType) {
        case UnlockType::Gold:
        case UnlockType::Diamond: showPrice(std::to_string(_price), iconFor(car->unlockType)); break;
        case UnlockType::Reward:
            // Progress over the target: an adsCount of 2 and a price of 5 read 2/5.
            showPrice(std::to_string(car->adsCount) + "/" + std::to_string(_price), adSprite);
            break;
        // The level is shown one above the stored number, so a price of 4 reads LEVEL UNLOCK 5,
        // while the login day below is shown as stored.
        case UnlockType::Level: showLabel("LEVEL UNLOCK " + std::to_string(_price + 1)); break;
        case UnlockType::DailyLogin: showLabel("UNLOCK AT DAY " + std::to_string(_price)); break;
        case UnlockType::Events: showLabel("CLAIM IN EVENT"); break;
        default: break;  // None and IAP: the label stays as it was
    }
}

// Rewrites the text alone, in the form of the Reward case above; the icon and visibility stay as
// they are.
void pupGarage::UpdateAdsCountProgress() {
    Text* price = priceText.get();
    if (price && _currentCar) price->SetText(std::to_string(_currentCar->adsCount) + "/" + std::to_string(_currentCar->unlockPrice));
}

void pupGarage::UpdateCointUI() {
    if (UITopBar* bar = topBar.get()) bar->UpdateCointUI();
    updateUIEvent.Invoke();
}

void pupGarage::OnBuyCarSuccess() {
    UpdateCointUI();
    // Selecting the same car again rereads canUse, so a car that is now usable gets Race and its
    // shop buttons.
    OnSelectCar(_currentCar);
}

void pupGarage::OnUpgradeSucces(CarModel*) {
    UpdateCointUI();
    if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
    if (GarageControler* g = GarageControler::Instance()) g->OnUpgardeSuccess();
}

void pupGarage::OnChangeInfoSucces(CarModel* _newCar, ExtraPowerType powerType) {
    CarInfor* info = carInfor.get();
    if (!info) return;
    switch (powerType) {
    case ExtraPowerType::Speed: info->ChangeSpeed(_newCar); break;
    case ExtraPowerType::Accel: info->ChangeAccel(_newCar); break;
    case ExtraPowerType::Nitro: info->ChangeNitro(_newCar); break;
    case ExtraPowerType::Hadling: info->ChangeHandling(_newCar); break;
    case ExtraPowerType::None: break;
    }
}

// Grants the permission that hideGarage takes away, so _OnShowCompleted can pass it on when the
// screen comes back.
void pupGarage::SetUItemPower(const ItemDataBase* _itemModel) {
    if (!_itemModel) return;
    canShowItemPower = true;
    if (UIItemPower* power = iItemPower.get()) power->SetStats(_itemModel);
}

void pupGarage::ShowInputPlate(bool isShow) {
    if (InputNumber* input = inputNumber.get()) input->gameObject()->SetActive(isShow);
}

void pupGarage::OnInputNumber(bool _plateIsOwner) {
    if (InputNumber* input = inputNumber.get()) input->OnInputNumber(_plateIsOwner);
}

void pupGarage::UpdateCountNitro() {
    Text* count = coutNitroAds.get();
    // The fallback lets the count refresh even before StartGame has filled dataManager.
    DataManager* dm = dataManager ? dataManager.get() : DataManager::Instance();
    if (count && dm) count->SetText(std::to_string(dm->nitroColection()));
}

void pupGarage::addNitro() {
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    if (!ads) return;
    // The reward is bound to this show, so a reward earned elsewhere cannot pay it.
    ads->ShowReward(Pelko::ADTYPE::BuyNitroGarage, [self = Ref<pupGarage>(this)] {
        if (pupGarage* g = self.get()) g->OnReward(Pelko::ADTYPE::BuyNitroGarage);
    });
}

// With 3 nitro in store and kNitroAdReward at 2, the count becomes 5, is saved and then shown. The
// 2 in the toast is plain text, so change it together with the constant.
void pupGarage::OnReward(Pelko::ADTYPE reward) {
    if (reward != Pelko::ADTYPE::BuyNitroGarage) return;
    if (UIToast* toast = UIToast::Instance()) toast->Toast("GET 2 NITRO!", true, ToastType::Notice, false, true, 3);
    DataManager* dm = dataManager ? dataManager.get() : DataManager::Instance();
    if (!dm) return;
    dm->SetNitroColection(dm->nitroColection() + kNitroAdReward);
    dm->Save();  // a watched ad is paid for good at once
    UpdateCountNitro();
}

void pupGarage::OnEventBtnClick() {
    if (UIManager* ui = uiManager ? uiManager.get() : UIManager::Instance()) ui->ShowEventPopup();
}

// The button for this is shown while the selected car cannot be used, and the car list picks the
// replacement.
void pupGarage::OnBackCarClicked() {
    if (CarGarage* list = carGarage.get()) list->OnSelectLastOwnerCar();
}

Transform* pupGarage::GetSpoilerBtnTransform() { return TransformOf(spoilerShopBtn); }

RectTransform* pupGarage::GetUpradeBtnTransform() { return upgradeBtn.get(); }
