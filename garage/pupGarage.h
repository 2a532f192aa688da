#pragma once
// The garage screen, the game's home screen (the popup of UIGameState::Garage) drawn over
// the showroom. It owns the garage views (the main view, the five shops, the upgrade
// view) and slides its panels when the view changes, shows Race or Buy with the selected
// car's unlock price, opens the race set-up once per visit, and wires the top bar.
//
// It lives in the main scene for the whole run; the showroom (GarageControler) and the
// turntable live in the garage scene and are reached through their instances, so every
// call into them is skipped while a race scene is loaded. Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"
#include "foundation/data/ExtraPowerType.h"
#include "foundation/data/UnlockType.h"
#include "foundation/ui/popupBase.h"
#include "garage/UIGarageList.h"
#include "services/ads/ADTYPE.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

class CarGarage;
class CarInfor;
class CarModel;
class InputNumber;
struct ItemDataBase;
class UIItemPower;
class DataManager;
class UIManager;
class UIShopBase;
class UITopBar;
class Upgrade;

class pupGarage : public popupBase {
public:
    static pupGarage* instance() { return instance_.get(); }
    static constexpr float kResumeTurntableDelay = 0.45f;  // s after Back
    static constexpr float kDockTime = 0.8f;               // s, OnGarage
    static constexpr int kNitroAdReward = 2;

    // -- collaborators and scene data ---------------------------------------------------------
    engine::Ref<DataManager> dataManager;
    engine::Ref<CarGarage> carGarage;
    engine::Ref<UIManager> uiManager;
    engine::Ref<Upgrade> upgrade;
    engine::UiEvent<> updateUIEvent;  // after every currency refresh and a usable car's selection
    bool canShowItemPower = false;
    float offsetY = 1000, offsetX = 1000;  // canvas units the panels slide out by
    CarModel* _currentCar = nullptr;       // the selected car (an entry of the data hub)
    bool isCanShowBuy = true;
    engine::Ref<engine::Text> priceText, priceLevelText;
    engine::Ref<CarInfor> carInfor;
    engine::Ref<engine::GameObject> btnRace, btnBuy;
    float testtime = 0.7f;  // s, panel slides
    engine::Vector2 originUIUpgradePosition{0.0f}, originRightPosition{0.0f}, originLeftPosition{0.0f};
    engine::Ref<engine::Transform> shop;  // the left panel with the shop buttons
    engine::Ref<engine::Button> btnBack;
    // Its local y (in the panels' parent) is the resting y of the car list and the
    // upgrade panel.
    engine::Ref<engine::Transform> bottom;
    engine::Ref<engine::GameObject> UiUpgrate;
    engine::Ref<InputNumber> inputNumber;  // the plate-number input, plate shop only
    std::vector<engine::Ref<UIShopBase>> ListShop;  // colour, wheel, rim, body kit, plate
    engine::Ref<UIShopBase> currentShop;
    engine::Ref<engine::GameObject> Nitro;  // scale 0 hidden, 1 shown (upgrade view)
    static inline bool checkIngame = false;  // Race was taken in this garage visit
    engine::Ref<engine::Image> imageCoin;
    engine::Ref<engine::Text> coutNitroAds;
    engine::SpritePtr goldSprite, diamondSprite, adSprite;
    engine::Ref<engine::Button> backCarBtn, eventBtn;
    engine::Ref<engine::RectTransform> upgradeBtn;  // pointer target of the upgrade walkthrough
    engine::Ref<UIItemPower> iItemPower;
    engine::Ref<engine::GameObject> renInfor;
    engine::Ref<UITopBar> topBar;
    engine::Ref<engine::GameObject> spoilerShopBtn, rimShopBtn, wheelShopBtn, bottomInfor;
    engine::Ref<engine::Transform> carList;  // the car strip at the bottom
    engine::Vector2 originListCarPosition{0.0f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGame();
    void StartSetup();
    void OnBackHomeIngame();

    UIGarageList currentUi() const { return _currentUI; }
    void SetCurrentUi(UIGarageList value);

    void OnColorShop();
    void OnWheelShop();
    void OnRimShop();
    void OnBodyKitShop();
    void OnPlateShop();
    void OnUpgrade(bool hideBtnBack);
    void backShop();
    void hideGarage();
    void showGarage();
    void OnGarage(engine::Transform* obj);

    void OnRaceButton() { OnRace(); }
    void OnRace();
    void OnBuy();
    void OnSelectCar(CarModel* _carModel);
    void UpdateUIRaceOrBuyBtn(bool _showRace, int _price, bool _isForCar, UnlockType _unlockType);
    void UpdateAdsCountProgress();
    void UpdateCointUI();
    void OnBuyCarSuccess();
    void OnUpgradeSucces(CarModel* _newCar);
    void OnChangeInfoSucces(CarModel* _newCar, ExtraPowerType powerType);
    // The item power line shows the item's bonus (and may show again with the screen).
    void SetUItemPower(const ItemDataBase* _itemModel);
    void ShowInputPlate(bool isShow);
    void OnInputNumber(bool _plateIsOwner);
    void UpdateCountNitro();
    void addNitro();
    void OnReward(Pelko::ADTYPE reward);
    void OnEventBtnClick();
    void OnBackCarClicked();
    engine::RectTransform* GetUpradeBtnTransform();
    engine::Transform* GetSpoilerBtnTransform();

protected:
    void _OnShowCompleted() override;

private:
    void OpenShop(UIGarageList view, size_t index, bool poseAfterPanels);
    void CloseShop();
    void PlacePanelsAtRest();
    // The panels' resting places, taken once, when the screen first starts or is first
    // set up (whichever comes first: the set-up runs while the screen is still hidden).
    void RecordOrigins();
    bool originsRecorded_ = false;
    engine::Sequence ResumeTurntable(float seconds);

    UIGarageList _currentUI = UIGarageList::Garage;
    static inline engine::Ref<pupGarage> instance_;
};
