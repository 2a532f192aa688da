#pragma once
// The in-race HUD. For now a stand-in with the flag the ad flow reads; the HUD issue
// builds the HUD itself.
#include "foundation/app/StaticInstance.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"
#include "services/ads/ADTYPE.h"

class CarModel;
class GameRaceController;
class UICombo;
namespace engine {
class Transform;
}

class UIIngameController : public Singleton<UIIngameController> {
public:
    bool isUSeTutorial = false;  // an in-race lesson owns the time scale
    bool isRacing = false;
    void OnResumeGame() { isRacing = true; }  // stand-in: the race goes on at once

    // ---- what the race controller calls. For now stand-ins: they keep the values a widget
    // would show (read by the tests) and draw nothing; the HUD issue builds the widgets. --
    engine::Ref<GameRaceController> raceController;
    ModeOption currentRaceMode = ModeOption::Mission;
    engine::Ref<UICombo> uiCombo;
    std::string levelText, timerText, distanceText, speedText, countDownText;
    float progressBar = 0, aiProgressBar = 0, speedBar = 0, nitroBar = 1;
    int goldShown = 0, diamondShown = 0;
    bool completeBannerShown = false;

    bool timeChecker() const { return _timeChecker; }
    void SetTimeChecker(bool on) { _timeChecker = on; }
    bool _timeChecker = true;

    // Keeps the race and the mode; waits one frame.
    engine::Sequence OnResetStatus(GameRaceController* _raceController, ModeOption modeOption);
    // Releases every race button.
    void ClearCached();
    void SetLevelText(std::string text) { levelText = std::move(text); }
    // The timer warning switches on below 5 s in the timed modes.
    void SetTimerText(float time);
    void SetDistanceText(std::string text) { distanceText = std::move(text); }
    void SetProgressBar(float value) { progressBar = value; }
    void UpdateAiProgress(float value) { aiProgressBar = value; }
    void UpdateGoldValue(int value) { goldShown = value; }
    void UpdateDiamondValue(int value) { diamondShown = value; }
    void SetSpeedText(std::string text) { speedText = std::move(text); }
    void SetSpeedBar(float value) { speedBar = value; }
    // Adds `_addValue` nitro charges (none in Special) and releases the boost button.
    void UpdateNitro(int _addValue);
    void UpdateNitroProcess(float value);
    // No death picture yet: the race's crash outcome runs 2 s after the crash.
    void OnDead();
    void OnStartRace(int targetPoint, ChallangeType type);
    void ShowChallengeInfor(ChallangeType, float, float) {}
    void ShowCompleteInfor(bool) { completeBannerShown = true; }
    // "Ready", "3", "2", "1", a second each (scaled time).
    engine::Sequence CountDownAnim();
    // The lent car is shown for 3 s; ends one physics step after.
    engine::Sequence ShowSupperCarInfor(bool _canShow, CarModel* carModel);
    // No steering choice panel yet: the saved choice stays and the race starts.
    engine::Sequence ShowSelectControlUI();
    // No offer panel yet: the race starts as the offer's Continue does.
    engine::Sequence ShowLevelHard();
    void ForcusNitroBtn() {}
    void ShowTutorialDestroyBot(bool /*isLeft*/, engine::Transform* /*target*/) {}
    void OnFinishTutorial() {}
    void OnReward(Pelko::ADTYPE) {}
};
