#pragma once
// The lose screen of a race lost by time-up or by a crash the race does not revive for
// free. It names the loss and offers a second chance by rewarded ad: more time, a revive,
// or a restart in the super car (a free crash revive takes no ad). Mission, Challenge and
// Event races then wait for Home or Replay, which grow in; Endless, Special and Dual
// races have neither and leave by themselves 4 s after the popup is up, which the offer
// stops and an offer that ends without a reward starts again. Replay and Home go through
// their interstitial, then Home goes the mode's way out.
//
// Each SetLostType opens one round: at most one grant and one way out, so taps during the
// slide-out cannot revive twice or pay a finished run twice. Subscribed to the ads hub's
// reward broadcasts while active. Main thread only.
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"
#include "race/core/LoseType.h"
#include "services/ads/ADTYPE.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class pupFail : public popupBase {
public:
    static constexpr float kAutoLeaveDelay = 4;  // s, unscaled
    static constexpr float kGrowDelay = 1;       // s before Home and Replay grow in
    static constexpr float kGrowTime = 2;        // s

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::GameObject> timeObj, riveObj, tryCarObj;  // the offer pictures
    engine::Ref<engine::GameObject> adsIcon;                      // the ad mark on the offer
    engine::Ref<engine::Button> homeBtn, replayBtn, reviveBtn;
    engine::Ref<engine::Image> homeImage;
    engine::SpritePtr homeSprite, nextSprite;

    pupFail();

    LoseType _currentLoseType = LoseType::Crash;
    ModeOption currentMode = ModeOption::Mission;
    Pelko::ADTYPE currentType = Pelko::ADTYPE::ReviveCrash;
    bool reviveFree = false;

    // Seconds the offer adds on a time-up: the configured amount, whole seconds.
    int timeBuy() const;

    void SetLostType(LoseType _loseType, ModeOption mode, bool _reviveFree);

    // The buttons.
    void WatchAds();
    void OnReplay();
    void BackToHome();

    // The hub's broadcasts: a reward earned, and a rewarded request that ended without one.
    void OnReward(Pelko::ADTYPE reason);
    void OnRewardNotEarned(Pelko::ADTYPE reason);

    // The self-leave is waiting (Endless, Special and Dual).
    bool autoLeavePending() const { return !autoLeave_.IsDone(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    bool LeavesByItself() const;
    void StartAutoLeave();
    void StopAutoLeave();
    engine::Sequence AutoLeave();
    void GrowButtons();
    bool Grant();  // false when there was nothing to grant it to

    engine::SequenceHandle autoLeave_;
    engine::Subscription rewardToken_, notEarnedToken_;
    bool granted_ = false;  // this round's offer has paid
    bool left_ = false;     // this round's Home or Replay has been taken
};
