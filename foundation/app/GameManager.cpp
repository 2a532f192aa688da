/*
 * Brings the game up in one coroutine, then runs per-frame checks on what it loaded. Start
 * launches DOInitSDK, which needs its order: data before the screens that receive it, the garage
 * scene before consent, and completeInit near the end. StartUIStup opens a first-run popup or the
 * garage, and each path leads to CheckDailyLogin, whose popups continue into TutorialFunc. Update
 * waits for the data's isLoaded, then moves the event status, retries consent once and refreshes
 * the native banner. The app-open ad pair, WaitAdsOpen and ShowAdsOpenDone, stops and restores the
 * time scale.
 */
#include "foundation/app/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/io/Application.h"
#include "foundation/app/DebugManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/app/SceneHelper.h"
#include "foundation/app/SplashLoading.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIManager.h"
#include "garage/pupGarage.h"
#include "race/camera/CurvedWorld.h"
#include "race/core/UIIngameController.h"
#include "screens/PlayerHelper.h"
#include "services/ads/AdsController.h"
#include "services/analytics/Tracking.h"
#include "services/consent/UMP.h"
#include "vehicle/audio/AudioListenerTarget.h"
#include "vehicle/audio/MusicManager.h"

using engine::Log;
using engine::Sequence;

namespace {
bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }
} // namespace

bool GameManager::UseNativeBanner() const {
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    return ads && !ads->useSmallBanner;
}

// Missing data counts as disabled, so ShowNativeDefault requests nothing without it.
bool GameManager::DisabledAds() const {
    DataManager* dm = dataManager.get();
    return !dm || !dm->_gameConfig.ShowInter;
}

bool GameManager::UseAdmobBanner() const {
    DataManager* dm = dataManager.get();
    return dm && dm->_gameConfig.UseAdmobBanner;
}

void GameManager::Awake() {
    if (engine::Engine* e = engine::Engine::Current()) e->targetFrameRate = 60;
    PersistentSingleton<GameManager>::Awake();
}

void GameManager::Start() {
    if (IsDuplicate()) return;
    StartSequence(DOInitSDK());
}

Sequence GameManager::DOInitSDK() {
    // 1. Collaborators and the outside services.
    Garage = pupGarage::instance() ? pupGarage::instance() : engine::FindObjectOfType<pupGarage>(true);
    // References already set in the scene win; these lookups fill the gaps. A collaborator that is
    // still null has its step skipped below.
    if (!curvedWorld) curvedWorld = engine::FindObjectOfType<CurvedWorld>(true);
    if (!dataManager) dataManager = DataManager::Instance();
    if (!_uiManager) _uiManager = UIManager::Instance();
    if (!uILoading) uILoading = UILoading::Instance();
    if (!tracking) tracking = engine::FindObjectOfType<Tracking>(true);
    Log::Info("[GameManager] DOInitSDK: services");
    if (tracking) co_await tracking->OnStartGame();

    // 2. Tables, save file, migration.
    Log::Info("[GameManager] DOInitSDK: data");
    if (dataManager) co_await dataManager->DOLoad();

    // 3. Screens.
    Log::Info("[GameManager] DOInitSDK: UI");
    if (_uiManager) co_await _uiManager->OnStartGame(dataManager.get(), this);

    // 4. Race rotation and the garage scene.
    if (DebugManager* debug = DebugManager::Instance()) debug->SetIsOn(false);
    currentMode = ModeOption::Mission;
    currentTheme = ThemeOption::Day;
    isOneWay = false;
    _sceneRaceList.clear();
    // The default scene leads and the rest follow in an order shuffled once per start. With
    // _currentSceneIndex at -1, the first NextRaceScene call lands on index 0: "city", then the
    // shuffled scenes, then "city" again.
    if (!defaultScene.empty()) _sceneRaceList.push_back(defaultScene);
    if (!sceneList.empty())
        for (auto& s : Helpers::Shuffle(sceneList)) _sceneRaceList.push_back(s);
    useSuggestion = true;
    if (CurvedWorld* cw = curvedWorld.get()) cw->UseCurvedWorld(false);
    Log::Info("[GameManager] DOInitSDK: loading " + garaScene);
    co_await SceneHelper::DOLoadScene(garaScene, nullptr);

    // 5. Consent.
    if (Pelko::UMP* ump = Pelko::UMP::instance()) co_await ump->DOGatherConsent();

    // 6. Splash ads and the garage screen.
    if (Pelko::UMP* ump = Pelko::UMP::instance(); ump && ump->CanRequestAds()) {
        isAcceptUMP = true;
        if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->InitSplashInter();
    }
    if (Garage) Garage->StartGame();

    // 7. Loading bar, flag, music, listener.
    if (UILoading* loading = uILoading.get()) loading->UseLoadingEvent(false, ModeOption::None);
    if (_uiManager) _uiManager->ShowLoading(nullptr, timeLoading, 1, true);
    StartSequence(PlayerHelper::DoLoadPlayerFlag("FlagSave"));
    IdleGarage();
    _currentSceneIndex = -1;
    AudioListenerTarget::LookTarget(transform());
    isTrySupperCar = false;
    _isOnRace = false;
    // Set after the consent step above: Update retries consent when this is true and isAcceptUMP
    // is false, so setting it earlier could start a second gathering alongside the first.
    completeInit = true;
    if (dataManager) currentPlayerLevel = dataManager->_gameData.playerLevel;
    Log::Info("[GameManager] DOInitSDK: done");
}

void GameManager::StartUIStup() {
    if (Garage) Garage->StartSetup();
    UIManager* ui = _uiManager.get();
    DataManager* dm = dataManager.get();
    if (!ui || !dm) {
        Log::Warning("[GameManager] StartUIStup without UI or data");
        return;
    }
    auto garageThenLogin = [this] {
        if (UIManager* u = _uiManager.get()) u->SetUIActive(UIGameState::Garage);
        CheckDailyLogin();
    };
    // One popup at most opens per call, language before age. Both get the same continuation as the
    // direct path, so the garage screen is set before the daily-login check in each case.
    if (!dm->_gameData.chooseLang) {
        ui->ShowLanguePopup(garageThenLogin);
    } else if (!dm->_gameData.chooseAge) {
        ui->ShowChooseAgePopup(garageThenLogin);
    } else {
        ui->SetUIActive(UIGameState::Garage);
        CheckDailyLogin();
    }
}

void GameManager::CheckDailyLogin() {
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) {
        ads->gameLoaded = true;
        if (UseNativeBanner()) ShowNativeDefault();
        else ads->ShowSmallBanner();
    }
    DataManager* dm = dataManager.get();
    UIManager* ui = _uiManager.get();
    if (!dm || !ui) return;
    GameData& data = dm->_gameData;
    auto then = [this] { TutorialFunc(); };
    if (data.dayLogin == 0) {
        useSuggestion = false;
        data.dayLogin = 1;
        ui->ShowDailyLogin(dm, then);
        return;
    }
    engine::DateTime today = engine::DateTime::UtcNow().Date();
    engine::DateTime nextDay = data.lastLogin.Date().AddDays(1);
    // Compares whole UTC days, not 24 hours: after a last login on Monday at 23:50, nextDay is
    // Tuesday 00:00, so Tuesday 00:10 counts as new. A clock set back also lands here and gets the
    // spin popup.
    if (today < nextDay) {
        ui->ShowSpinPopup(then);
        return;
    }
    // Assigned, not added, so unused free spins do not pile up over days.
    data.freeSpin = 1;
    // dayLogin counts from 1, so with seven rewards day 7 still gets the login popup and day 8
    // goes to the spin.
    if (static_cast<int>(dm->dailyRewardData.rewards.size()) < data.dayLogin) ui->ShowSpinPopup(then);
    else ui->ShowDailyLogin(dm, then);
}

void GameManager::ShowNativeDefault() {
    // The timer restarts before the ad checks. Otherwise, with ads disabled, Update would call
    // this on every frame once the interval had passed.
    _startTime = engine::Time::time();
    if (!DisabledAds() && UseAdmobBanner())
        if (Pelko::AdsController* ads = Pelko::AdsController::instance())
            ads->RequestNative(Pelko::NativeName::Native_Banner);
}

void GameManager::IdleGarage() {
    if (MusicManager* m = MusicManager::instance()) m->ScaleVolume(1, 1.5f);
}

void GameManager::Update() {
    DataManager* dm = dataManager.get();
    if (!dm || !dm->isLoaded) return;
    UpdateEventWindow();

    if (completeInit && !isAcceptUMP && Reachable()) {
        // Raised before the work is queued, so the next frame does not queue it again. It marks
        // that the retry was started, not that consent was given.
        isAcceptUMP = true;
        engine::EnqueueSequence(this, [] {
            return Helpers::ActionWrapper([] {
                // Consent gathered again now that the network is back; ads start after it.
                if (Pelko::UMP* ump = Pelko::UMP::instance())
                    ump->StartSequence(ump->DOGatherConsent([] {
                        if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->InitGoogleAds();
                    }));
            });
        });
    }

    if (Pelko::AdsController::instance() && UseNativeBanner() && Reachable() &&
        engine::Time::time() - _startTime >= dm->_gameConfig.TimeLoadNative)
        ShowNativeDefault();
}

void GameManager::UpdateEventWindow() {
    DataManager* dm = dataManager.get();
    engine::DateTime now = engine::DateTime::Now();
    const GameConfig& cfg = dm->_gameConfig;
    // The bool sent to the timer listeners is true on the frame a phase changes and false on
    // ordinary ticks. With 30 s left they get (false, 30 s); at zero they get (true, 0) and the
    // status becomes Ended, after which nothing more is sent.
    switch (dm->currentEventStatus) {
    case EventStatus::Happenning:
        timeRemaining = cfg.eventEndTimer - now;
        if (timeRemaining <= engine::TimeSpan::Zero) {
            dm->currentEventStatus = EventStatus::Ended;
            _onUpdateEventTimer.Invoke(true, engine::TimeSpan::Zero);
            break;
        }
        dm->CheckEventPlayEnd();
        _onUpdateEventTimer.Invoke(false, timeRemaining);
        if (!dm->canPlayEvent) {
            // lastLoseEvent holds the moment the lock ends, not the moment of the loss: the race
            // side stores now plus three minutes. The difference is therefore the time left.
            timeLoseRemaining = dm->_gameData.lastLoseEvent - now;
            if (timeLoseRemaining > engine::TimeSpan::Zero) {
                _onUpdateEventLoseTimer.Invoke(false, timeLoseRemaining);
            } else {
                dm->canPlayEvent = true;
                _onUpdateEventLoseTimer.Invoke(true, engine::TimeSpan::Zero);
            }
        }
        break;
    case EventStatus::Coming:
        timeRemaining = cfg.startEventTimer - now;
        if (timeRemaining <= engine::TimeSpan::Zero) {
            dm->currentEventStatus = EventStatus::Happenning;
            // Listeners get the full length of the window here; from the next frame the time left
            // is measured from now. If the end has passed too, that frame moves on to Ended.
            timeRemaining = cfg.eventEndTimer - cfg.startEventTimer;
            _onUpdateEventTimer.Invoke(true, timeRemaining);
        } else {
            _onUpdateEventTimer.Invoke(false, timeRemaining);
        }
        break;
    case EventStatus::Ended: break;
    }
}

void GameManager::WaitAdsOpen() {
    // The cover is asked for two seconds longer than the wait below, 6 s with the default of 4.
    if (SplashLoading::instance()) SplashLoading::ShowLoading("Loading... please wait!", adsOpenWaitTime + 2, true);
    // Unscaled: a return during an in-race lesson (time scale 0) must still give up in time.
    StartSequence(engine::Seq([]() -> Sequence {
        float left = GameManager::Instance() ? GameManager::Instance()->adsOpenWaitTime : 4;
        while (left > 0) {
            Pelko::AdsController* ads = Pelko::AdsController::instance();
            if (ads && ads->loadOpenAd && ads->OpenAdsReady()) {
                // The loop runs on after showing an ad, so clearing this flag is what prevents a
                // second show. Time is stopped until ShowAdsOpenDone.
                ads->loadOpenAd = false;
                engine::Time::SetTimeScale(0);
                ads->ShowAdmobOpenAds();
            }
            co_await engine::NextFrame();
            left -= engine::Time::unscaledDeltaTime();
        }
        // Too late: an ad that arrives now waits for the next return instead of popping up.
        if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->loadOpenAd = false;
    }));
}

void GameManager::ShowAdsOpenDone() {
    UIIngameController* hud = UIIngameController::Instance();
    // A running lesson may hold the time scale at 0 itself, so it is left alone.
    if (hud && hud->isUSeTutorial) return;
    engine::Time::SetTimeScale(1);
}
