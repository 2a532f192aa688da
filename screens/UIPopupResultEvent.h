#pragma once
// The event result (state EventResult): the player's and the rival's rows in finishing
// order, the title and the cup, shown with chained scale-ins, shakes and vibrations.
// Race goes on to the next event race while the event runs, Back returns to the garage
// (and on to the event screen), and Skip lifts the loss lock by a rewarded ad. Main
// thread only.
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/popupBase.h"
#include "screens/PlayerResultStats.h"
#include "services/ads/ADTYPE.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine
class UILoseEventListener;
class UIPlayerResultItem;
class UIScaleAnimBase;

class UIPopupResultEvent : public popupBase {
public:
    static constexpr int kVibrateMs = 200;
    static constexpr float kFirstShakeSeconds = 0.5f;
    static constexpr float kSecondShakeSeconds = 0.2f;

    engine::Ref<UIPlayerResultItem> firstPlayer, secondPlayer;
    engine::Ref<engine::Text> title, eventLevelText;
    engine::Ref<engine::Button> skipBtn, raceBtn, backBtn;
    engine::Ref<UILoseEventListener> loseEventListener;
    engine::Ref<engine::Image> raceBtnImage;
    engine::SpritePtr nextSprite, replaySpite;
    engine::Ref<engine::Transform> contentTransform;  // what the shakes move
    engine::Ref<engine::Image> dualCupImage;
    engine::SpritePtr dualWinSprite, dualFailSprite;
    engine::Ref<UIScaleAnimBase> cupAnim, titleAnim;
    bool canWin = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PrepareDataEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer, int level);
    void OnSkipClick();
    void OnRaceClick();
    void OnBackClick();
    void OnReward(Pelko::ADTYPE type);
    void AnimFunc();

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    void Jolt(float seconds, std::function<void()> onDone);
    engine::Subscription rewardToken_;
};
