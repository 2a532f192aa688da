#pragma once
// The race-complete screen (UIGameState Complete), after every won Mission, Challenge,
// Endless and Special race and every Dual race. The race flow calls one fill operation
// before the screen shows: it computes the race's gold (CompleteReward), pays the base
// at once through the game manager (so a player who quits here keeps the win) and
// writes the texts of the mode. Once slid in, the screen shows its medium rectangle,
// runs the gift box, counts the reward lines up, pops the title, vibrates, shows Home,
// Next (or Replay) and the X3Gold offer, shakes the panel and lets the level panel
// animate. X3Gold pays the multiplier - 1 times the base on top, once per fill; the
// screen leaves once per fill. Subscribed to OnRewardComplete while active.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"
#include "services/ads/ADTYPE.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class CompleteReward;
class DataManager;
class PopupLevelUp;
class UIGiftBox;
class UIManager;
class UIScaleAnimBase;

class pupComplete : public popupBase {
public:
    // -- scene data (each may be absent) ------------------------------------------------
    engine::Ref<engine::Button> homeBtn, watchAdsBtn, nextBtn;
    engine::Ref<engine::Text> missionGold;      // value of the first line
    engine::Ref<engine::Text> timeRemain;       // value of the third line
    engine::Ref<engine::Text> resultInforText;  // headline value
    engine::Ref<engine::Text> resultTitleText;  // headline label
    engine::Ref<engine::Text> timeGold;
    engine::Ref<engine::Text> distanceText, distanceGoldText;
    engine::Ref<engine::Text> point, pointGold;
    engine::Ref<engine::Text> toltalGold;
    engine::Ref<engine::Text> scaleNumber;  // "X3 COIN"
    engine::Ref<engine::Text> line1Text;
    engine::Ref<engine::Image> line1Image;
    engine::Ref<engine::Text> line3Text;
    engine::SpritePtr goldSprite, diamondSprite;
    engine::Ref<engine::Text> titleTextAnim;
    engine::Ref<engine::GameObject> timeGroup;
    engine::Ref<UIGiftBox> uIGiftBox;
    engine::Ref<engine::GameObject> content;  // the result panel
    engine::Ref<engine::Image> nextBtnImage;
    engine::Ref<engine::Text> nextBtnText;  // optional caption beside the face: "NEXT" or "REPLAY"
    engine::SpritePtr nextSprite, replaySpite;
    engine::Ref<engine::Image> dualCupImage;
    engine::SpritePtr dualWinSprite, dualFailSprite;
    engine::Ref<UIScaleAnimBase> animTransform;  // the title's pop-in
    engine::Ref<PopupLevelUp> popupLevelUp;

    // -- state: the values of the last fill ---------------------------------------------
    bool showGift = true;
    int distacneGoldValue = 0;
    int timeRemainGoldValue = 0;
    int pointGoldValue = 0;
    int missGoldValue = 0;
    int scaleAdsValue = 3;
    int totalBaseValue = 0;
    int totalGoldScaleValue = 0;
    int currentLevel = 1;
    engine::Ref<DataManager> dataManager;
    engine::Ref<UIManager> uIManager;
    ModeOption currentMode = ModeOption::Mission;
    bool backGara = true;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnStartGame(DataManager* _dataManager, UIManager* _uIManager);
    void PrepareDataMission(float distance, float _timeRemain, float _point, int _level);
    void PrepareCompleteChallenge(float distance, float _timeRemain, float _point, int _level,
                                  ChallangeType _challangeType, int _target);
    void OnPrepareCompleteEndless(float distance, float _point, int _gold, int _diamond);
    void OnPrepareCompleteSpeacialLevel(float distance, float _point, int _gold, int _diamond);
    void OnPrepareCompleteDual(bool _canWin, int _level, float distance, float _point, bool _isCrash);

    void OnHomeClick();
    void OnNextClick();
    void OnWatchAds();
    void OnReward(Pelko::ADTYPE type);

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    void OnPrepareShow();
    // Resets the value texts, takes the mode and the reward, writes the common lines.
    void Fill(ModeOption mode, const CompleteReward& reward, float distance, float _point);
    // The base, paid and saved once per fill.
    void Pay(int diamond, bool nextLevel, bool dual, bool crash);
    void SetNextFace(bool next);
    void CountUp(unsigned show);
    void ShowTitle(unsigned show);
    void ShowButtons(unsigned show);
    void BackToGara();

    engine::Subscription rewardToken_;
    unsigned show_ = 0;       // a callback of an earlier show does nothing
    bool x3Paid_ = true;      // nothing to multiply before the first fill
    bool left_ = true;        // the screen has left for this fill
};
