#pragma once
// The app-flow manager of the main scene: the start-up sequence, the first-run choices
// and daily-login check, and the per-frame event window, event-loss cooldown, consent
// retry and native-banner refresh. The race and result side lives in the race-flow
// part of this class. Persistent; main thread only.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "foundation/app/StaticInstance.h"
#include "foundation/data/ModeOption.h"
#include "foundation/data/ThemeOption.h"
#include "foundation/ui/UIGameState.h"

#include <functional>
#include <string>
#include <vector>

class CurvedWorld;
class DataManager;
class UIManager;
class UILoading;
class Tracking;
class pupGarage;
class CarModel;
struct PlayerResultStats;
enum class ChallangeType : int;
enum class LoseType : int;

struct FakeInfor {
    std::string aiPlayerName;
    engine::SpritePtr aiPlayerFlag;  // none: the screens keep their own picture
};

class GameManager : public PersistentSingleton<GameManager> {
public:
    // Scene data.
    std::string garaScene = "gara";
    engine::Ref<CurvedWorld> curvedWorld;
    engine::Ref<DataManager> dataManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<Tracking> tracking;
    engine::Ref<UILoading> uILoading;
    float timeLoading = 7;      // s, the start-up loading bar
    float adsOpenWaitTime = 4;  // s, waiting for an app-open ad after returning
    bool isTrySupperCar = false;
    int _currentSceneIndex = -1;
    engine::Ref<pupGarage> Garage;
    std::string defaultScene = "city";
    std::vector<std::string> sceneList;
    std::vector<std::string> eventSceneList;
    std::vector<std::string> _sceneRaceList;
    ModeOption currentMode = ModeOption::Mission;
    ThemeOption currentTheme = ThemeOption::Day;
    CarModel* playingCar = nullptr;
    bool useSuggestion = true;
    bool _isOnRace = false;
    int currentPlayerLevel = 1;
    bool isAcceptUMP = false;
    bool completeInit = false;
    bool loadMrec = false;
    float _startTime = 0;
    engine::TimeSpan timeRemaining;
    engine::TimeSpan timeLoseRemaining;
    engine::Event<bool, engine::TimeSpan> _onUpdateEventTimer;
    engine::Event<bool, engine::TimeSpan> _onUpdateEventLoseTimer;
    std::vector<std::string> aiFakeFlag;  // resource paths of the opponents' flags
    std::string aiFakeSprite;             // the flag when that list is empty
    FakeInfor aiFakeInfor;
    bool isOneWay = false;

    bool UseNativeBanner() const;
    bool DisabledAds() const;
    bool UseAdmobBanner() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Sequence DOInitSDK();
    void StartUIStup();
    void CheckDailyLogin();
    void ShowNativeDefault();
    void IdleGarage();
    void WaitAdsOpen();
    void ShowAdsOpenDone();
    // The post-garage checks after the daily-login popup closes (race-flow side).
    void TutorialFunc();

private:
    void UpdateEventWindow();

    // ---- Race and result flow (GameManagerRace.cpp) ------------------------------------
    // Every race passes through here: a screen starts it, the race controller hands in
    // its result, the result screens pay and then race again or go home. Each race has a
    // serial number; whatever was scheduled for a race (its delayed result screen) does
    // nothing once that race has been left.
public:
    void OnRace();
    void OnRaceEvent(CarModel* _car);
    // The name of the next race scene; advances the rotation, so it is read once per load.
    std::string NextRaceScene();
    void PickNewFakePlayer();

    // Curved-world feed from the race controller; nothing without a curved world.
    void SetUseCurved(bool isUse);
    void SetFixedCurvedValue(engine::Vector2 _newValue, float _distance);
    void SetRandomCurvedValue(bool smooth, float _distance);

    // Results from the race controller (distances in km, times in s).
    void OnCompleteMission(float distance, float _timeRemain, float timePlay, float _point, CarModel* carModel);
    void OnCompleteChallenge(float distance, float _timeRemain, float timePlay, float _point, CarModel* carModel,
                             ChallangeType _challangeType, int _target);
    void OnCompleteSpecialLevel(float distance, float _point, int goldCollected, int diamondCollected,
                                CarModel* carModel);
    void OnCompleteEndless(float distance, float _point, int goldCollected, int diamondCollected, CarModel* carModel,
                           float _timePlay);
    void OnCompleteEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer, CarModel* carModel,
                         bool delayShow);
    void OnCompleteDual(bool _canWin, CarModel* carModel, bool isCrash, float distance, float _point, float timeRace);
    void OnLoseMision(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree);
    void OnLoseChallenge(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree);
    void OnLoseEndless(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree);
    void OnLoseEvent(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree);
    void OnLoseDual(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree);

    // Paying, from the result screens.
    void SaveDataComlete(int _gold, int _diamond, bool nextLevel);
    void SaveDataComleteDual(int _gold, int _diamond, bool nextLevel, bool isCrash);
    void OnX3Gold(int _gold);
    void LogRevive(LoseType loseType);
    void OnBuyCar(CarModel* _car);

    // Racing again and going home.
    void OnRestart(bool _playMission);
    void OnReset(bool _playMission);
    void TrySupperCar();
    void LoadCarGarage();
    void OnLoseEventAction();
    void UpdateGaraStatus();
    void CheckRentCar();
    void CheckClaimCar(int _level);

    // The race being started or run; a new race, a restart and going home advance it.
    unsigned raceSerial() const { return raceSerial_; }

private:
    engine::Sequence LoadRaceScene(unsigned serial);
    engine::Sequence DeleyShowMissionComplete(unsigned serial);
    engine::Sequence DeleyShowEventResult(unsigned serial);
    engine::Sequence DoLoadGarage();
    void ShowResultLater(UIGameState state);
    void HandleLoss(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree, ModeOption mode, int level,
                    bool logTimeup, bool timeupAsTilt);
    void CheckAfterRace();
    engine::Sequence CheckToShowTutorial(float timeDelayCall);
    bool CheckCarReward(int _level);
    void OnNextLevel();
    int ModeLevel(ModeOption mode) const;
    int CurrentCarId() const;

    unsigned raceSerial_ = 0;
};
