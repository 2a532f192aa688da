#pragma once
// The in-race HUD on the in-race screen of the main scene: level, clock with its low-time
// warning, distance and progress bars, speed text and gauge, nitro button and its charges
// or the watch-ad button, the death fade, the countdown, the lent-car popup, the level-hard
// offer, pause and camera buttons, the steering layout and the tutorial overlay.
//
// It outlives every race scene: the race controller resets it at each race start
// (OnResetStatus) and drives it; the HUD calls back into the race for the pause, the
// camera, the rewards and the start of the race. The race controller is held weakly, so
// anything arriving after its scene unloaded (a fade end, a foreground notice) finds none.
// Every widget is optional: a missing one skips only its own effect, and a crash still
// settles on its 2 s timer without the death picture.
//
// Main thread only; the ads SDK's app-state notice (OnAppStateChanged) may come from any
// thread and is handed to the main thread first. The first HUD created wins.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "foundation/app/StaticInstance.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"
#include "services/ads/ADTYPE.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
} // namespace engine
namespace KRT {
class InputManager;
}
class CarModel;
class ChallengeInfor;
class GameRaceController;
class SelectControl;
class TutorialIngameManager;
class UICombo;
class UICurrency;
class popupBase;
class pupIngame;

class UIIngameController : public Singleton<UIIngameController> {
public:
    // -- companions -----------------------------------------------------------------------
    engine::Ref<ChallengeInfor> challengeInfor;
    engine::Ref<SelectControl> selectControlUI;
    engine::Ref<KRT::InputManager> inputManager;  // found at creation when unset
    engine::Ref<UICombo> uiCombo;
    engine::Ref<UICurrency> currency;
    engine::Ref<TutorialIngameManager> tutorialManager;
    engine::Ref<pupIngame> uIController;  // the in-race screen on the same object

    // -- progress -------------------------------------------------------------------------
    engine::Ref<engine::GameObject> nitroObject;
    engine::Ref<engine::GameObject> distanceProgress;
    engine::Ref<engine::Slider> aiProgressSlider;
    engine::Ref<engine::Image> aiHandleSliderThumb;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> distanceText;

    // -- speed ----------------------------------------------------------------------------
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Image> speedSlider;  // the gauge, a filled image
    engine::Ref<engine::RectTransform> needleSpeedometer;
    float needleMaxAngle = -240;     // degrees at full speed
    float gearRatioAngleMin = 0.12f;  // gauge fill at standstill
    float gearRatioAngleMax = 0.815f;  // gauge fill at full speed

    // -- nitro ----------------------------------------------------------------------------
    engine::Ref<engine::Button> nitroBtn;       // its scene binding drives the boost input
    engine::Ref<engine::Button> nitroAdReward;  // its scene binding calls WatchAdNitro
    engine::Ref<engine::Text> nitroCountText;
    engine::Ref<engine::Image> nitroSlider;  // the charge bar, a filled image
    engine::Ref<engine::Button> handFocusAnim;

    // -- timer warning ----------------------------------------------------------------------
    float timeWarning = 5;  // s left when the warning starts
    engine::Ref<engine::Image> clockImage;
    engine::Ref<engine::Animator> timerAnim;  // states "Default" and "Warning"
    engine::Ref<engine::AudioSource> _tiktak;

    // -- death --------------------------------------------------------------------------------
    engine::Ref<engine::Image> onDeathFx;
    engine::AnimationCurve onDeathFxAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<engine::SpritePtr> deadSprites;
    engine::Ref<engine::Image> brokenImage;

    // -- start ------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> inputPannel;
    engine::Ref<engine::GameObject> countDownPannel;
    engine::Ref<engine::Text> countDownText;
    engine::Ref<popupBase> supperCarInfor;
    engine::Ref<engine::Text> supperCarName;
    engine::Ref<engine::Image> supperCarThumb;
    engine::Ref<engine::GameObject> levelHardObj;

    // -- control layout ---------------------------------------------------------------------
    engine::Ref<engine::Transform> Control;
    engine::Ref<engine::Transform> Distance;
    engine::Ref<engine::Transform> DirectControl;
    std::vector<engine::Ref<engine::Transform>> ControlPos, DirectControlPos, DistancePos;
    std::vector<engine::Ref<engine::Transform>> btnPos;
    engine::Ref<engine::RectTransform> leftSteerBtn, rightSteerBtn, thothtleBtn;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::Button> switchCameraBtn;

    // -- state ------------------------------------------------------------------------------
    bool isRacing = false;
    engine::Ref<GameRaceController> raceController;
    ModeOption currentRaceMode = ModeOption::Mission;
    bool appPause = false;
    bool canPressAdsBtn = true;
    Pelko::ADTYPE currentRewardState = Pelko::ADTYPE::MoreNitro;
    bool isUSeTutorial = false;

    void Awake() override;
    // While the HUD is up it hears the app going to the background and back (the
    // window's focus and minimise notices stand in for the ads SDK's app-state notice).
    void OnEnable() override;
    void OnDisable() override;

    // -- the race controller's calls ---------------------------------------------------------
    engine::Sequence OnResetStatus(GameRaceController* _raceController, ModeOption modeOption);
    void ClearCached();
    void SetLevelText(const std::string& text);
    void SetTimerText(float time);
    void SetDistanceText(const std::string& text);
    void SetProgressBar(float value);
    void UpdateAiProgress(float value);
    void UpdateGoldValue(int value);
    void UpdateDiamondValue(int value);
    // The whole-number speed as text; shown with at least three digits.
    void SetSpeedText(const std::string& text);
    void SetSpeedBar(float value);
    void UpdateNitro(int _addValue);
    void UpdateNitroProcess(float value);
    // true: no warning showing.
    bool timeChecker() const { return _timeChecker; }
    void SetTimeChecker(bool value);
    void OnDead();
    void OnStartRace(int targetPoint, ChallangeType type);
    void ShowChallengeInfor(ChallangeType type, float _targetPoint, float _targetSecond);
    void ShowCompleteInfor(bool _isComplete);
    engine::Sequence CountDownAnim();
    engine::Sequence ShowSupperCarInfor(bool _canShow, CarModel* carModel);
    engine::Sequence ShowSelectControlUI();
    engine::Sequence ShowLevelHard();
    void ForcusNitroBtn();
    void ShowTutorialDestroyBot(bool isLeft, engine::Transform* target);
    void ShowTutorialUseNitro(engine::Transform* target);
    void ShowTutorialPlayerDead(engine::Transform* target);
    void OnFinishTutorial();

    // -- others' calls ------------------------------------------------------------------------
    void OnReward(Pelko::ADTYPE _reward);
    void OnResumeGame();
    void SelectControlDone();
    // The ads SDK's app-state notice; any thread.
    void OnAppStateChanged(bool foreground);
    void OnApplicationPause(bool paused) override { OnAppStateChanged(!paused); }

    // -- buttons ------------------------------------------------------------------------------
    void WatchAdNitro();
    void OnExtraTime();
    void OnExtraNitro();
    void OnExtraSpeed();
    void OnContinueGame();
    void OnPauseClick();
    void OnSwtichCameraClick();

    // The steering layout for the saved control (also after a resume).
    void LoadInGameControler();
    // The level-hard offer is up and waiting for its answer.
    bool levelHardOpen() const { return levelHardOpen_; }

private:
    void SaveAdPaidProgress();
    void PauseAction();
    void AppStateOnMainThread(bool foreground);
    void HideLevelHard();
    engine::Sequence ResumeSequence();
    engine::Sequence CountDownTexts();
    void SettleCrash();

    bool _timeChecker = true;
    bool levelHardOpen_ = false;
    // The speed last shown and its text: asked every frame, changed every few.
    int shownSpeed_ = -1;
    std::string shownSpeedText_;
    engine::Subscription focusToken_, pauseToken_;
};
