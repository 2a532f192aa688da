#pragma once
// The gift popup, in two modes. As a gift notice it presents what the game has just
// given (a car, an item, two nitro charges) and its main button continues the caller's
// flow. As the "get it free" offer (a shop item or an upgrade level the player cannot
// afford) its main button plays a GiftReward rewarded ad, and the reward runs the
// caller's grant. Either way the grant runs on the next main-thread update, followed by
// a save. Every show replaces the stored actions, and the main action is taken when it
// is queued, so one show grants at most once (a second tap during the slide-out or a
// repeated reward finds nothing left). The close button runs only the cancel action.
//
// instance() is the first popup created; every caller uses it. It listens for rewards
// only while active and shows the Mrec_Default medium rectangle while shown. Main
// thread only.
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/popupBase.h"
#include "services/ads/ADTYPE.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class CarModel;
struct ItemDataBase;
struct UpgradeItem;

class PopupGift : public popupBase {
public:
    static constexpr float kToastSeconds = 3;

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Text> title, description, BtnTitle;
    engine::Ref<engine::Image> giftIcon;  // the car or item picture
    engine::Ref<engine::Image> IconUp;    // the upgrade picture group
    engine::Ref<engine::Image> upgradeIcon;
    engine::Ref<engine::Button> closeBtn, mainBtn, raceBtn;  // mainBtn: offer mode, raceBtn: gift mode
    engine::Ref<engine::GameObject> btnRace, Onbtn;           // gift-mode and offer-mode button groups
    engine::Ref<engine::Text> nextText;                       // gift-mode button label
    engine::SpritePtr nitroSprite;
    engine::Ref<engine::Text> giftTextCount;  // shown only for the nitro gift

    // -- state ----------------------------------------------------------------------------
    std::function<void()> onMain, onCancel;
    bool useAdReward = true;  // the main button needs a rewarded ad first

    // The first one created. A popup built hidden has not woken yet, so until one has
    // been shown it is looked up among the inactive objects.
    static PopupGift* instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowCarGift(CarModel* car, std::function<void()> onAction, std::function<void()> onCancel,
                     const std::string& title);
    void ShowItemGift(const ItemDataBase* item, std::function<void()> onAction, const std::string& title,
                      std::function<void()> onCancel);
    void ShowItemReward(const ItemDataBase* item, std::function<void()> callbackAction,
                        std::function<void()> onCancel);
    void ShowUpgradeItemReward(const UpgradeItem* item, engine::SpritePtr upgradeIcon,
                               std::function<void()> callbackAction, std::function<void()> onCancel);
    void ShowNitroGift(std::function<void()> onAction, std::function<void()> onCancel);

    void OnShowGift(bool showTextCount);
    void OnHideGift();
    void OnMainAction();
    void OnReward(Pelko::ADTYPE reward);
    void OnCloseAction();
    void OnCloseClick() { OnCloseAction(); }  // the name the race flow's callers use
    // Offer mode: the offer buttons instead of the gift button.
    void hideBtnRace();

private:
    void SetActions(std::function<void()> main, std::function<void()> cancel);
    void GiftMode(const std::string& buttonTitle);
    void ShowPicture(const engine::SpritePtr& sprite, float scale);
    void SetTexts(const std::string& heading, const std::string& body);
    static void Toast(const std::string& text, bool notice);

    engine::Subscription rewardToken_;
    static inline engine::Ref<PopupGift> instance_;
};
