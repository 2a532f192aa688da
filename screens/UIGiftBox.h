#pragma once
// The gift box inside the race-complete screen. Each show adds extraValue (20) to the
// progress kept in the preference "gift_box_process" and animates the box's fill and
// number; below 100 the panel hides itself after a short pause of real time, at 100 it
// shakes and offers one unowned tyre, rim, plate or body kit of the current car (or 2
// nitro when nothing is left), claimed by a rewarded ad (ClaimGiftBox). Claiming and
// "No thanks" both start the box again from 0. The hide callback given to
// OnShowGiftBox runs exactly once, when the panel hides; a panel deactivated before
// that (its screen going away) completes its pop-in, kills its other tweens without
// completing them and calls nothing. Subscribed to OnRewardComplete while active.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "foundation/ui/UIAnimBase.h"
#include "screens/GiftBoxPicker.h"
#include "screens/GiftBoxType.h"
#include "services/ads/ADTYPE.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine
class CarModel;

class UIGiftBox : public UIAnimBase {
public:
    static constexpr std::string_view kProcessKey = "gift_box_process";

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<UIAnimBase> btnGroupAnim;
    engine::Ref<engine::Image> giftImage;
    engine::Ref<engine::Transform> processTransform;  // the progress box
    engine::Ref<engine::Image> boxFill;               // filled 0..1
    engine::Ref<engine::Button> claimBtn, nothanksBtn;
    engine::Ref<engine::Text> processText;
    engine::Ref<engine::Text> giftNameText;  // optional: names the offer under its picture
    float timeAutoHide = 2;                  // s; the hide comes 0.5 s earlier than this
    int extraValue = 20;
    int nitroReward = 2;  // unused: the nitro gift is GiftBoxPicker::kNitroGift
    engine::SpritePtr nitroSprite;
    engine::SpritePtr itemSprite;  // an item gift whose own picture does not load shows this

    // -- state --------------------------------------------------------------------------
    std::function<void()> onHideComplete;
    engine::Tween autoHideTween;
    int process = 0;
    int newProcess = 0;
    const ItemDataBase* _giftModel = nullptr;
    int _giftBoxIndex = 0;
    GiftBoxType _giftBoxType = GiftBoxType::Tire;
    std::vector<int> modelIndexConfig;
    CarModel* carModel = nullptr;
    // The draws of the gift choice (tests replace it).
    GiftBoxPicker::Draw draw = GiftBoxPicker::RandomDraw;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Called after the complete screen has activated the panel.
    void OnShowGiftBox(std::function<void()> _onHide);
    void OnClaimClick();
    void OnNoThankClick();
    void OnReward(Pelko::ADTYPE type);

    bool GetItemGift();
    void ShowItem();
    void ShowNitroItem();
    void ClaimGift();
    void OnHide();

    // True while an offer waits for Claim or No thanks.
    bool offering() const { return offering_; }

private:
    void OnPopInDone(unsigned show);
    void OnFillArrived(unsigned show);
    void OnShakeDone(unsigned show);
    void ShowOffer(const engine::SpritePtr& picture, const std::string& name);
    void KillTweens();

    engine::Subscription rewardToken_;
    unsigned showSerial_ = 0;  // a callback of an earlier show does nothing
    bool offering_ = false;
};
