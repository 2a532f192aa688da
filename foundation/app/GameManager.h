#pragma once
// The app-flow manager of the main scene: the start-up sequence, the first-run choices
// and daily-login check, and the per-frame event window, event-loss cooldown, consent
// retry and native-banner refresh. The race and result side lives in the race-flow
// part of this class. Persistent; main thread only.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "foundation/app/StaticInstance.h"
#include "foundation/data/ModeOption.h"
#include "foundation/data/ThemeOption.h"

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

struct FakeInfor {
    std::string aiPlayerName;
    std::string aiPlayerFlag;  // flag image name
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
    std::vector<std::string> aiFakeFlag;
    std::string aiFakeSprite;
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
};
