// The race side of GameManager: starting races, their results, paying, racing again and
// going home with the post-race checks.
#include "foundation/app/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "foundation/app/Helpers.h"
#include "engine/render/Texture.h"
#include "foundation/app/SceneHelper.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/PopupGift.h"
#include "garage/pupGarage.h"
#include "race/camera/CurvedWorld.h"
#include "race/core/LoseType.h"
#include "screens/PlayerResultStats.h"
#include "screens/Utils.h"
#include "services/ads/AdsController.h"
#include "services/analytics/FirebaseLogger.h"
#include "vehicle/audio/AudioListenerTarget.h"
#include "vehicle/audio/MusicManager.h"

#include <algorithm>
#include <cmath>

using engine::Log;
using engine::Sequence;

namespace {

constexpr float kResultPause = 3.0f;        // s before a deferred result screen
constexpr float kStepPause = 0.25f;         // s
constexpr double kEventLockMinutes = 3;
constexpr const char* kFallbackScene = "desert_day";
constexpr const char* kFallbackEventScene = "event_day";
constexpr const char* kCurveTweenId = "SetNewCurvedValue";
constexpr float kCurveGlide = 6.0f;         // s
constexpr float kCurveStep = 1.0f / 25;     // random curvature per step of the draw
constexpr float kFixedCurveDivisor = 10.0f;

// These four prefer the reference held by the manager and fall back to the singleton, so they also
// work before start-up has filled the fields. The result can still be null; callers have to check.
DataManager* Hub(const GameManager& gm) { return gm.dataManager ? gm.dataManager.get() : DataManager::Instance(); }
UIManager* Ui(const GameManager& gm) { return gm._uiManager ? gm._uiManager.get() : UIManager::Instance(); }
UILoading* Loading(const GameManager& gm) { return gm.uILoading ? gm.uILoading.get() : UILoading::Instance(); }
CurvedWorld* Curved(const GameManager& gm) { return gm.curvedWorld ? gm.curvedWorld.get() : CurvedWorld::Instance(); }

LevelResult* MissionResult(DataManager* dm) {
    if (!dm || !dm->levelResultDatas) return nullptr;
    // Bound by reference: the record is created on first use inside levelResultDatas, and the
    // returned pointer writes straight into it. Null means there is no data or no result store,
    // and callers then skip the counting.
    auto& r = dm->levelResultDatas->missionResult;
    if (!r) r = LevelResult{};
    return &*r;
}
UserPlayResult* PlayResult(DataManager* dm, bool event) {
    if (!dm || !dm->levelResultDatas) return nullptr;
    // The flag picks between two separate records, so event and dual streaks do not mix.
    auto& r = event ? dm->levelResultDatas->eventResult : dm->levelResultDatas->dualResult;
    if (!r) r = UserPlayResult{};
    return &*r;
}
void AddStreak(UserPlayResult* r, int delta) {
    // A loss lowers the streak by one and does not clear it: from a streak of 4, a delta of -1
    // hands 3 to SetWinStreak. A null record is ignored.
    if (r) r->SetWinStreak(r->winStreak() + delta);
}

// Truncates, so 83.9 s is logged as 83. NaN and infinity become 0, since converting them to int is
// undefined.
int Seconds(float t) { return std::isfinite(t) ? static_cast<int>(t) : 0; }

// Makes catalogue car `carId` the selected car and the saved choice.
void SelectCar(DataManager* dm, int carId) {
    // Ids count from 1 and must match the catalogue order: id 3 selects index 2. An id outside the
    // list leaves the present choice alone. The data pointer is not checked here, so callers must
    // pass a real one.
    auto& cars = dm->carDatas.listCars;
    if (carId < 1 || carId > static_cast<int>(cars.size())) return;
    dm->SetCurrentCar(&cars[static_cast<size_t>(carId - 1)]);
    dm->SetCurrentCarIndex(carId);
}

// The first car that is not owned, unlocks by player level and whose level is below `level`.
CarModel* LevelCarBelow(DataManager* dm, int level) {
    // For cars unlocked by level, unlockPrice is the level. The comparison is strict: a car with 5
    // comes at level 6, not at 5. Catalogue order decides when several qualify, and the caller
    // gets one per call.
    for (CarModel& car : dm->carDatas.listCars)
        if (!car.isOwner && car.unlockType == UnlockType::Level && car.unlockPrice < level) return &car;
    return nullptr;
}

void HideLoadingScreen(UILoading* loading) {
    if (loading && loading->isShow) loading->HideLoading();
}

// Runs the loading bar to full in `seconds` (game time).
void FillLoadingBar(UILoading* loading, float seconds) {
    if (loading) loading->SetProcess(nullptr, seconds, 1, "");
}

} // namespace

// ---- starting a race ------------------------------------------------------------------------

void GameManager::OnRace() {
    // The flag stays up from here through the whole race. OnReset and LoadCarGarage lower it, so a
    // second press on a race button during loading ends here and does not load two scenes.
    if (_isOnRace) {
        Log::Warning("[GameManager] OnRace while a race is being started; ignored");
        return;
    }
    _isOnRace = true;
    // Work scheduled for an earlier race holds the old number and drops out. A restart advances it
    // twice, in OnReset and here, which is harmless because numbers are compared for equality and
    // not counted.
    ++raceSerial_;
    // A garage gift still up goes with the garage: it must not stand over the race.
    if (PopupGift* gift = PopupGift::instance(); gift && gift->isShow) gift->OnHideGift();
    DataManager* dm = Hub(*this);
    UILoading* loading = Loading(*this);
    if (currentMode == ModeOption::Dual || currentMode == ModeOption::Event) {
        if (dm) {
            if (currentMode == ModeOption::Dual) dm->PickNewCarAiModel();
            else dm->PickNewCarAiModelForEvent();
        }
        // A new opponent is drawn before the loading screen is set up for these two modes. Other
        // modes keep the previous one untouched.
        PickNewFakePlayer();
        if (loading) loading->UseLoadingEvent(true, currentMode);
    } else if (loading) {
        loading->UseLoadingEvent(false, ModeOption::None);
    }
    // LoadRaceScene fills this screen's bar and hides it once the race scene is up.
    if (UIManager* ui = Ui(*this)) ui->ShowLoading(nullptr, 10, 0.8f, false);

    unsigned serial = raceSerial_;
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    // With InterStartFromLevel at 3, a level 2 player loads at once, while at level 3 the load
    // waits for the ad's callback. The callback holds a Ref and the serial, because the manager
    // may be gone or the race left by the time it runs.
    if (ads && dm && dm->_gameData.playerLevel >= dm->_gameConfig.InterStartFromLevel) {
        engine::Ref<GameManager> self(this);
        ads->ShowInter("Start_Level", [self, serial] {
            if (GameManager* gm = self.get()) gm->StartSequence(gm->LoadRaceScene(serial));
        });
    } else {
        StartSequence(LoadRaceScene(serial));
    }
    // The flag stays set after the first race, so later races do not request this ad again.
    if (ads && !loadMrec) {
        loadMrec = true;
        ads->LoadMrec(Pelko::MrecName::Mrec_End_Level);
    }
}

void GameManager::OnRaceEvent(CarModel* _car) {
    isOneWay = false;
    if (DataManager* dm = Hub(*this)) dm->SetCurrentCarEvent(_car);
    // The mode and the car must be set before OnRace, which chooses the opponent's car and the
    // loading screen by currentMode.
    currentMode = ModeOption::Event;
    OnRace();
}

void GameManager::PickNewFakePlayer() {
    // PickRandom's result is dereferenced, so the empty list has to be handled first. An empty
    // path or a texture that does not load leaves the flag null.
    const std::string flag = aiFakeFlag.empty() ? aiFakeSprite : *Helpers::PickRandom(aiFakeFlag);
    engine::TexturePtr texture = flag.empty() ? nullptr : engine::Texture::LoadResource(flag);
    aiFakeInfor.aiPlayerFlag = texture ? engine::Sprite::Create(texture) : nullptr;
    std::optional<std::string> name = Utils::GetRandomName();
    aiFakeInfor.aiPlayerName = name && !name->empty() ? *name : "Player123";
}

std::string GameManager::NextRaceScene() {
    // Event scenes are drawn at random and do not move the rotation, so the next ordinary race
    // continues where the list stood.
    if (currentMode == ModeOption::Event) {
        if (eventSceneList.empty()) return kFallbackEventScene;
        return AsciiLower(*Helpers::PickRandom(eventSceneList));
    }
    if (_sceneRaceList.empty()) return kFallbackScene;
    int n = static_cast<int>(_sceneRaceList.size());
    // Starting from -1 with three scenes the index runs 0, 1, 2, 0. The max covers an index below
    // -1, since the remainder of a negative number is negative in C++: (-5 + 1) % 3 is -1 and
    // becomes 0.
    _currentSceneIndex = std::max(0, (_currentSceneIndex + 1) % n);
    return RaceSceneName(_sceneRaceList[static_cast<size_t>(_currentSceneIndex)], currentTheme);
}

Sequence GameManager::LoadRaceScene(unsigned serial) {
    co_await engine::Wait(kStepPause);
    if (serial != raceSerial_) co_return;  // the race was left before it loaded
    if (UIManager* ui = Ui(*this)) ui->SetUIActive(UIGameState::Ingame);
    MusicManager::ScaleVolume(0.1f, 1.5f);

    DataManager* dm = Hub(*this);
    if (dm) {
        GameData& g = dm->_gameData;
        int car = CurrentCarId();
        switch (currentMode) {
        case ModeOption::Mission:
            // Counted at the start of loading, so abandoned and lost missions are included, and so
            // are restarts.
            if (dm->levelResultDatas) ++dm->levelResultDatas->totalMissionPlay;
            FirebaseLogger::LevelStart(ModeOption::Mission, g.currentLevel, car);
            // Mission levels divisible by five, such as 10, are played as Special. The switch
            // follows the log call, so the start is recorded as Mission. OnReset turns Special
            // back into Mission, and the next load decides again from the level.
            if (g.currentLevel % 5 == 0) currentMode = ModeOption::Special;
            break;
        case ModeOption::Event:
            // Event races use their own car; the selected garage car is logged when no event car
            // is set.
            FirebaseLogger::LevelStart(ModeOption::Event, dm->_currentLevelEventIndex,
                                       dm->currentCarEvent() ? dm->currentCarEvent()->carId : car);
            break;
        case ModeOption::Endless:
        case ModeOption::Challenge:
        case ModeOption::Dual: FirebaseLogger::LevelStart(currentMode, ModeLevel(currentMode), car); break;
        default: break;
        }
    }

    std::string scene = NextRaceScene();
    bool loaded = false;
    // Capturing by reference works because loaded lives in this coroutine's frame, which stays
    // alive while the load is awaited.
    auto report = [&loaded](bool ok) { loaded = ok; };
    co_await SceneHelper::DOLoadScene(scene, report);
    // No second try when the scene that failed was already the fallback.
    if (!loaded && scene != kFallbackScene) {
        Log::Error("[GameManager] race scene " + scene + " did not load; trying " + kFallbackScene);
        co_await SceneHelper::DOLoadScene(kFallbackScene, report);
    }
    if (!loaded) {
        // Neither scene came up: go home instead of sitting in an empty race.
        Log::Error("[GameManager] no race scene could be loaded; back to the garage");
        if (UIToast* toast = UIToast::Instance())
            toast->Toast("Could not load the race", false, ToastType::Error, false, true, 3);
        // This relies on _isOnRace still being true, since LoadCarGarage ignores calls outside a
        // race.
        LoadCarGarage();
        co_return;
    }
    // The race can also be left during the load. The loading screen then belongs to whatever came
    // next, so it must not be filled or hidden from here.
    if (serial != raceSerial_) co_return;

    // Races against an opponent hold the loading screen for about 3 s, one before the versus
    // display and two while the bar fills. Other modes take half a second.
    if (currentMode == ModeOption::Event || currentMode == ModeOption::Dual) {
        co_await engine::Wait(1.0f);
        // Looked up after the wait: a loading screen taken before it may have gone.
        UILoading* loading = Loading(*this);
        if (loading) loading->FakePvp();
        FillLoadingBar(loading, 2.0f);
        co_await engine::Wait(2.0f);
    } else {
        FillLoadingBar(Loading(*this), 0.5f);
        co_await engine::Wait(0.5f);
    }
    HideLoadingScreen(Loading(*this));
}

// ---- curved world ---------------------------------------------------------------------------

void GameManager::SetUseCurved(bool isUse) {
    if (CurvedWorld* cw = Curved(*this)) cw->UseCurvedWorld(isUse);
}

void GameManager::SetFixedCurvedValue(engine::Vector2 _newValue, float _distance) {
    CurvedWorld* cw = Curved(*this);
    if (!cw) return;
    // Inputs are ten times the curvature applied: (5, -3) becomes (0.5, -0.3).
    cw->SetCurvedValue(_newValue / kFixedCurveDivisor);
    cw->SetDistanceValue(_distance);
}

void GameManager::SetRandomCurvedValue(bool smooth, float _distance) {
    CurvedWorld* cw = Curved(*this);
    if (!cw) return;
    // A distance of 0 means keep the present one, unlike in SetFixedCurvedValue, which applies
    // whatever it is given.
    if (_distance != 0) cw->SetDistanceValue(_distance);
    auto& rng = engine::Random::Global();
    int a = rng.Range(0, 5), b = rng.Range(0, 5);
    // Subtracting 2 centres the draw: 0 gives -0.08, 2 gives no bend and 4 gives 0.08. Both axes
    // are drawn separately.
    engine::Vector2 target((a - 2) * kCurveStep, (b - 2) * kCurveStep);
    if (!smooth) {
        cw->SetCurvedValue(target);
        return;
    }
    // A glide still running would write the curvature in the same frames as the new one, so it is
    // stopped by its id first.
    engine::TweenManager::Kill(kCurveTweenId);
    // The tween may outlive the curved world on a scene change; through the Ref its getter then
    // returns zero and its setter does nothing.
    engine::Ref<CurvedWorld> ref(cw);
    engine::Tween::To([ref] { return ref ? ref->Curvature : engine::Vector2(0.0f); },
                      [ref](engine::Vector2 v) {
                          if (CurvedWorld* c = ref.get()) c->SetCurvedValue(v);
                      },
                      target, kCurveGlide)
        .SetEase(engine::Ease::Linear)
        .SetTarget(cw)
        .SetId(kCurveTweenId);
}

// ---- results --------------------------------------------------------------------------------

int GameManager::CurrentCarId() const {
    DataManager* dm = Hub(*this);
    CarModel* car = dm ? dm->CurrentCar() : nullptr;
    // Falls back to id 1, the first catalogue car, so logging has an id without a selected car.
    return car ? car->carId : 1;
}

int GameManager::ModeLevel(ModeOption mode) const {
    DataManager* dm = Hub(*this);
    if (!dm) return 0;
    const GameData& g = dm->_gameData;
    // Special shares the mission level because it is a mission played differently. Endless has no
    // levels and gives -1; 0 stands for missing data or a mode not listed.
    switch (mode) {
    case ModeOption::Mission:
    case ModeOption::Special: return g.currentLevel;
    case ModeOption::Challenge: return g.currentLevelChallenge;
    case ModeOption::Event: return dm->_currentLevelEventIndex;
    case ModeOption::Dual: return g.currentLevelDual;
    case ModeOption::Endless: return -1;
    default: return 0;
    }
}

void GameManager::ShowResultLater(UIGameState state) {
    // The serial is taken now, while this race is the current one. States other than EventResult
    // go to the Complete screen.
    unsigned serial = raceSerial_;
    StartSequence(state == UIGameState::EventResult ? DeleyShowEventResult(serial) : DeleyShowMissionComplete(serial));
}

namespace {

// The pause, the interstitial, then the screen; a race left meanwhile shows nothing.
Sequence DeferredResult(GameManager* gm, unsigned serial, UIGameState state, const char* place) {
    // After this line the raw pointer is not used again: the manager may be destroyed during the
    // pause, and the Ref shows that.
    engine::Ref<GameManager> self(gm);
    co_await engine::Wait(kResultPause);
    if (!self || serial != self->raceSerial()) co_return;
    // The serial is checked a second time because the ad can stay up for long, and the player may
    // have restarted or gone home before its callback runs.
    auto show = [self, serial, state] {
        GameManager* g = self.get();
        if (!g || serial != g->raceSerial()) return;
        if (UIManager* ui = Ui(*g)) ui->SetUIActive(state);
    };
    if (Pelko::AdsController* ads = Pelko::AdsController::instance()) ads->ShowInter(place, show);
    else show();
}

} // namespace

Sequence GameManager::DeleyShowMissionComplete(unsigned serial) {
    co_await DeferredResult(this, serial, UIGameState::Complete, "complete_Level");
}

Sequence GameManager::DeleyShowEventResult(unsigned serial) {
    co_await DeferredResult(this, serial, UIGameState::EventResult, "complete_Event");
}

void GameManager::OnCompleteMission(float distance, float _timeRemain, float timePlay, float _point,
                                    CarModel* carModel) {
    // Kept for the later log calls in OnX3Gold and LogRevive, which are not given a car.
    playingCar = carModel;
    DataManager* dm = Hub(*this);
    if (LevelResult* r = MissionResult(dm)) r->ResetLoseStatus();
    // Read before anything is paid: SaveDataComlete can move on to the next level, and both the
    // log and the result screen need the level just played.
    int level = ModeLevel(ModeOption::Mission);
    FirebaseLogger::LevelSuccess(ModeOption::Mission, level, carModel ? carModel->carId : CurrentCarId(),
                                 Seconds(timePlay));
    if (UIManager* ui = Ui(*this)) ui->OnPrepareCompleteMission(distance, _timeRemain, _point, level);
    ShowResultLater(UIGameState::Complete);
}

void GameManager::OnCompleteChallenge(float distance, float _timeRemain, float timePlay, float _point,
                                      CarModel* carModel, ChallangeType _challangeType, int _target) {
    playingCar = carModel;
    int level = ModeLevel(ModeOption::Challenge);
    FirebaseLogger::LevelSuccess(ModeOption::Challenge, level, carModel ? carModel->carId : CurrentCarId(),
                                 Seconds(timePlay));
    if (UIManager* ui = Ui(*this))
        ui->OnPrepareCompleteChallenge(distance, _timeRemain, _point, level, _challangeType, _target);
    ShowResultLater(UIGameState::Complete);
}

void GameManager::OnCompleteSpecialLevel(float distance, float _point, int goldCollected, int diamondCollected,
                                         CarModel* carModel) {
    playingCar = carModel;
    // Special levels belong to the mission line, so a win here resets the losses on the same
    // record that OnLoseMision counts into.
    if (LevelResult* r = MissionResult(Hub(*this))) r->ResetLoseStatus();
    // No play time reaches this method; a fixed 100 is logged in its place.
    FirebaseLogger::LevelSuccess(currentMode, ModeLevel(ModeOption::Special),
                                 carModel ? carModel->carId : CurrentCarId(), 100);
    if (UIManager* ui = Ui(*this)) ui->OnPrepareCompleteSpeacialLevel(distance, _point, goldCollected, diamondCollected);
    ShowResultLater(UIGameState::Complete);
}

void GameManager::OnCompleteEndless(float distance, float _point, int goldCollected, int diamondCollected,
                                    CarModel* carModel, float _timePlay) {
    playingCar = carModel;
    if (DataManager* dm = Hub(*this)) {
        // Half the distance, to one decimal, midpoints to even.
        double exp = std::nearbyint(static_cast<double>(distance) * 0.5 * 10) / 10;
        // For 4.5 km, half is 2.25, or 22.5 tenths, which rounds to the even 22 and claims 2.2
        // EXP. A distance that is not finite claims nothing.
        if (std::isfinite(exp)) dm->ClaimEXP(static_cast<float>(exp));
    }
    FirebaseLogger::LevelSuccess(ModeOption::Endless, -1, carModel ? carModel->carId : CurrentCarId(),
                                 Seconds(_timePlay));
    UIManager* ui = Ui(*this);
    if (!ui) return;
    ui->OnPrepareCompleteEndless(distance, _point, goldCollected, diamondCollected);
    // Endless shows its result at once, without the pause and the interstitial that
    // ShowResultLater adds.
    ui->SetUIActive(UIGameState::Complete);
}

void GameManager::OnCompleteEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer,
                                  CarModel* carModel, bool delayShow) {
    playingCar = carModel;
    DataManager* dm = Hub(*this);
    UIManager* ui = Ui(*this);
    // Taken before NextLevelEvent runs below, so the screen and the log both get the level that
    // was raced.
    int level = ModeLevel(ModeOption::Event);
    if (ui) ui->OnPrepareCompleteEvent(_canWin, _player, _aiPlayer, level);
    int car = carModel ? carModel->carId : CurrentCarId();
    if (_canWin) {
        AddStreak(PlayResult(dm, true), 1);
        FirebaseLogger::LevelSuccess(ModeOption::Event, level, car, Seconds(_player._timeRace));
        if (dm) dm->NextLevelEvent();
    } else {
        // A loss shown without delay leaves the streak alone here. OnLoseEventAction is the other
        // place that lowers it.
        if (delayShow) AddStreak(PlayResult(dm, true), -1);
        if (dm) {
            dm->canPlayEvent = false;
            // Stores the end of the lock: a loss at 12:00 writes 12:03.
            // GameManager::UpdateEventWindow counts down to it and sets canPlayEvent again, so the
            // two fields must be written together.
            dm->_gameData.lastLoseEvent = engine::DateTime::Now().AddMinutes(kEventLockMinutes);
        }
        FirebaseLogger::LevelFailTimeup(ModeOption::Event, level, car, ControlVihecle::TiltSteering);
    }
    if (delayShow) ShowResultLater(UIGameState::EventResult);
    else if (ui) ui->SetUIActive(UIGameState::EventResult);
}

void GameManager::OnCompleteDual(bool _canWin, CarModel* carModel, bool isCrash, float distance, float _point,
                                 float timeRace) {
    playingCar = carModel;
    UserPlayResult* dual = PlayResult(Hub(*this), false);
    int level = ModeLevel(ModeOption::Dual);
    int car = carModel ? carModel->carId : CurrentCarId();
    if (_canWin) {
        if (dual) ++dual->totalWin;
        AddStreak(dual, 1);
        FirebaseLogger::LevelSuccess(ModeOption::Dual, level, car, Seconds(timeRace));
    } else {
        // A crash costs neither streak nor a counted loss, and its screen opens at once below.
        // Losing by time or position lowers the streak, adds to totalLose and waits for the
        // deferred screen.
        if (!isCrash) {
            AddStreak(dual, -1);
            if (dual) ++dual->totalLose;
        }
        FirebaseLogger::LevelFailTimeup(ModeOption::Dual, level, car, ControlVihecle::TiltSteering);
    }
    UIManager* ui = Ui(*this);
    if (ui) ui->OnPrepareCompleteDual(_canWin, level, distance, _point, isCrash);
    if (!isCrash) ShowResultLater(UIGameState::Complete);
    else if (ui) ui->SetUIActive(UIGameState::Complete);
}

// One loss: log by its type, then the lose screen unless the race revives the player.
void GameManager::HandleLoss(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree, ModeOption mode,
                             int level, bool logTimeup, bool timeupAsTilt) {
    playingCar = car;
    DataManager* dm = Hub(*this);
    // Right is what gets logged as the control scheme when there is no data.
    ControlVihecle control = dm ? dm->_gameData.controlVihecle : ControlVihecle::Right;
    int carId = car ? car->carId : CurrentCarId();
    if (loseType == LoseType::Timeup && logTimeup)
        FirebaseLogger::LevelFailTimeup(mode, level, carId, timeupAsTilt ? ControlVihecle::TiltSteering : control);
    // The free revive skips the lose screen for crashes alone. A time-out goes on to the screen
    // even with _reviveFree set, and the screen is told about it. Loss types other than these two
    // log nothing.
    if (loseType == LoseType::Crash) {
        FirebaseLogger::LevelFailCrashed(mode, level, carId, botIndex, control);
        if (_reviveFree) return;  // the race revives the player itself
    }
    if (UIManager* ui = Ui(*this)) {
        // The log gets the mode passed in, while the screen gets currentMode; for a mission level
        // played as Special the two differ. The type is set before the screen becomes active.
        ui->SetLostType(loseType, currentMode, _reviveFree);
        ui->SetUIActive(UIGameState::Lose);
    }
}

void GameManager::OnLoseMision(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree) {
    // Counted before HandleLoss, which returns early on a free revive, so a crash that is revived
    // still adds to loseCrash.
    if (LevelResult* r = MissionResult(Hub(*this))) {
        if (loseType == LoseType::Timeup) ++r->loseTimeout;
        if (loseType == LoseType::Crash) ++r->loseCrash;
    }
    HandleLoss(loseType, car, botIndex, _reviveFree, ModeOption::Mission, ModeLevel(ModeOption::Mission), true, false);
}

void GameManager::OnLoseChallenge(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree) {
    HandleLoss(loseType, car, botIndex, _reviveFree, ModeOption::Challenge, ModeLevel(ModeOption::Challenge), true,
               false);
}

void GameManager::OnLoseEndless(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree) {
    // A time-out logs nothing here.
    HandleLoss(loseType, car, botIndex, _reviveFree, currentMode, -1, false, false);
}

void GameManager::OnLoseEvent(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree) {
    // The two true flags log a time-out and record it as TiltSteering, whatever control the player
    // uses; OnLoseDual does the same.
    HandleLoss(loseType, car, botIndex, _reviveFree, currentMode, ModeLevel(ModeOption::Event), true, true);
}

void GameManager::OnLoseDual(LoseType loseType, CarModel* car, int botIndex, bool _reviveFree) {
    HandleLoss(loseType, car, botIndex, _reviveFree, currentMode, ModeLevel(ModeOption::Dual), true, true);
}

// ---- paying ---------------------------------------------------------------------------------

void GameManager::OnNextLevel() {
    DataManager* dm = Hub(*this);
    if (!dm) return;
    // Event and Dual are absent because they advance elsewhere: the event in OnCompleteEvent, the
    // duel in SaveDataComleteDual.
    switch (currentMode) {
    case ModeOption::Mission:
    case ModeOption::Special: dm->NextLevelMission(); break;
    case ModeOption::Challenge: dm->NextLevelChallenge(); break;
    default: break;
    }
}

void GameManager::SaveDataComlete(int _gold, int _diamond, bool nextLevel) {
    // OnNextLevel chooses the level line from currentMode, so paying has to come before OnReset,
    // which may change a Challenge back to Mission.
    if (nextLevel) OnNextLevel();
    if (DataManager* dm = Hub(*this)) {
        dm->OnGoldChange(_gold);
        dm->OnDiamondChange(_diamond, false);
    }
}

void GameManager::SaveDataComleteDual(int _gold, int _diamond, bool nextLevel, bool isCrash) {
    DataManager* dm = Hub(*this);
    if (!dm) return;
    // A win advances the duel level, a loss without a crash claims 0.5 EXP, and a crash claims
    // none. Gold and diamonds are booked in all three cases.
    if (nextLevel) dm->NextLevelDual(1.5f);
    else if (!isCrash) dm->ClaimEXP(0.5f);
    dm->OnGoldChange(_gold);
    dm->OnDiamondChange(_diamond, false);
}

void GameManager::OnX3Gold(int _gold) {
    DataManager* dm = Hub(*this);
    FirebaseLogger::ScreenWinX3(currentMode, dm ? dm->_gameData.playerLevel : 0, playingCar ? playingCar->carId : 1);
    // The amount is booked as given; nothing is multiplied here, so the caller passes the exact
    // sum to add.
    if (dm) dm->OnGoldChange(_gold);
}

void GameManager::LogRevive(LoseType loseType) {
    int mode = static_cast<int>(currentMode);
    // Mode numbers outside 1 to 6 are not logged.
    if (mode < 1 || mode > 6) return;
    FirebaseLogger::LevelRevive(currentMode, ModeLevel(currentMode), playingCar ? playingCar->carId : 1,
                                ToString(loseType));
}

void GameManager::OnBuyCar(CarModel* _car) {
    DataManager* dm = Hub(*this);
    if (!_car || !dm) return;
    FirebaseLogger::BuyCar(currentMode, dm->_gameData.playerLevel, _car->carId, ToString(_car->unlockType));
    // Buying ends with the car selected. This method neither takes the price nor sets isOwner.
    SelectCar(dm, _car->carId);
}

// ---- racing again ---------------------------------------------------------------------------

void GameManager::OnRestart(bool _playMission) {
    // The finished race uses up one rental here, before OnReset starts the next, so an expired
    // rental is already replaced by car 1 when that race loads.
    CheckRentCar();
    if (DataManager* dm = Hub(*this)) CheckClaimCar(dm->_gameData.playerLevel);
    OnReset(_playMission);
}

void GameManager::CheckClaimCar(int _level) {
    DataManager* dm = Hub(*this);
    if (!dm) return;
    // Grants at most one car per call and leaves the selection alone, with no popup;
    // CheckCarReward is the garage counterpart that selects the car and shows a gift.
    if (CarModel* car = LevelCarBelow(dm, _level)) car->isOwner = true;
    dm->Save();
}

void GameManager::OnReset(bool _playMission) {
    // Lowered so that OnRace at the end is not rejected. The serial moves as well, which cancels a
    // result screen still waiting for the old race.
    _isOnRace = false;
    ++raceSerial_;
    if (_playMission || currentMode == ModeOption::Special) currentMode = ModeOption::Mission;
    // Steps through the four themes as 1, 2, 3, 4, 1: for 4, 4 % 4 + 1 gives 1.
    currentTheme = static_cast<ThemeOption>(static_cast<int>(currentTheme) % 4 + 1);
    SetUseCurved(false);
    AudioListenerTarget::LookTarget(transform());
    OnRace();
}

void GameManager::TrySupperCar() {
    isTrySupperCar = true;
    // Goes straight to OnReset, so trying the car does not count against a rental or grant a level
    // car, as OnRestart would.
    OnReset(true);
}

// ---- going home -----------------------------------------------------------------------------

void GameManager::LoadCarGarage() {
    // Stops a second press from loading the garage twice and from using up two rentals.
    if (!_isOnRace) {
        Log::Warning("[GameManager] LoadCarGarage outside a race; ignored");
        return;
    }
    _isOnRace = false;
    ++raceSerial_;
    if (UILoading* loading = Loading(*this)) loading->UseLoadingEvent(false, ModeOption::None);
    if (UIManager* ui = Ui(*this)) ui->ShowLoading(nullptr, 2, 1, false);
    AudioListenerTarget::LookTarget(transform());
    CheckRentCar();
    // Suggestions are allowed again on each return home; the checks in CheckAfterRace and after it
    // turn them off once another popup has been chosen.
    useSuggestion = true;
    StartSequence(DoLoadGarage());
}

void GameManager::CheckRentCar() {
    DataManager* dm = Hub(*this);
    CarModel* car = dm ? dm->CurrentCar() : nullptr;
    // An owned car is left out even if it is still marked as rented, so buying a rented car ends
    // the countdown.
    if (!car || !car->isRented || car->isOwner) return;
    // With two races left the count becomes 1 and the car stays; from 1 it reaches 0, the rental
    // ends and car 1 is selected.
    --car->rentCount;
    if (car->rentCount > 0) return;
    car->rentCount = 0;
    car->isRented = false;
    SelectCar(dm, 1);
}

void GameManager::OnLoseEventAction() {
    if (DataManager* dm = Hub(*this)) {
        dm->canPlayEvent = false;
        // The three minutes are counted from this call, replacing a lock time set earlier.
        dm->_gameData.lastLoseEvent = engine::DateTime::Now().AddMinutes(kEventLockMinutes);
        AddStreak(PlayResult(dm, true), -1);
    }
    LoadCarGarage();
}

Sequence GameManager::DoLoadGarage() {
    SetUseCurved(false);
    co_await SceneHelper::DOLoadScene(garaScene, nullptr);
    HideLoadingScreen(Loading(*this));
    if (UIManager* ui = Ui(*this)) {
        // currentMode still holds the mode just raced, so an event race returns to the event
        // popup.
        if (currentMode == ModeOption::Event) ui->ShowEventPopup();
        else ui->SetUIActive(UIGameState::Garage);
    }
    co_await engine::EndOfFrame();
    if (pupGarage* g = Garage ? Garage.get() : pupGarage::instance()) g->OnBackHomeIngame();
    IdleGarage();
    // Comes last because it may open popups, which need the garage screen and the garage itself in
    // place.
    CheckAfterRace();
}

void GameManager::UpdateGaraStatus() {
    if (pupGarage* g = Garage ? Garage.get() : pupGarage::instance()) g->StartSetup();
}

void GameManager::CheckAfterRace() {
    DataManager* dm = Hub(*this);
    if (!dm) return;
    GameData& g = dm->_gameData;
    currentPlayerLevel = g.playerLevel;
    UIManager* ui = Ui(*this);
    if (ui && g.canShowRate && g.playerLevel >= dm->_gameConfig.levelToShowRate) {
        useSuggestion = false;
        // Cleared before the popup opens, so the rating is asked for once. The remaining checks go
        // on through TutorialFunc as the popup's continuation, with the rental offer switched off.
        g.canShowRate = false;
        ui->ShowRate([this] { TutorialFunc(); });
        return;
    }
    StartSequence(CheckToShowTutorial(kStepPause));
}

void GameManager::TutorialFunc() { StartSequence(CheckToShowTutorial(kStepPause)); }

bool GameManager::CheckCarReward(int _level) {
    DataManager* dm = Hub(*this);
    CarModel* car = dm ? LevelCarBelow(dm, _level) : nullptr;
    if (!car) return false;
    // Ownership, selection and the save come before the gift is shown, so closing the game during
    // the popup does not lose the car. Owning it also lets the next call find the next car.
    car->isOwner = true;
    SelectCar(dm, car->carId);
    dm->Save();
    useSuggestion = false;
    if (PopupGift* gift = PopupGift::instance())
        gift->ShowCarGift(car, [this] { OnReset(false); }, [this] { UpdateGaraStatus(); }, "");
    return true;
}

Sequence GameManager::CheckToShowTutorial(float timeDelayCall) {
    DataManager* dm = Hub(*this);
    if (!dm) co_return;
    if (CheckCarReward(dm->_gameData.playerLevel)) {
        // The gift leads on (race with the new car, or stay in the garage); the level's
        // own step waits for it, or a set-up screen and then a race would open under a
        // gift left standing. Its actions are queued, so one frame more tells whether it
        // started a race, and then the garage's checks end.
        co_await engine::WaitUntil([] {
            PopupGift* gift = PopupGift::instance();
            return !gift || !gift->isShow;
        });
        co_await engine::NextFrame();
        if (_isOnRace) co_return;
    }
    co_await engine::Wait(timeDelayCall);
    // Fetched again because the data may have gone during the waits above.
    dm = Hub(*this);
    if (!dm) co_return;

    GameData& g = dm->_gameData;
    const GameConfig& cfg = dm->_gameConfig;
    const int level = g.playerLevel;
    UIManager* ui = Ui(*this);
    CarModel* car = dm->CurrentCar();
    // Levels 5, 3 and 2 have fixed steps; the unlock table further down is read at other levels.
    // The tutorial status keeps each fixed step from repeating.
    if (level == 5) {
        if (!dm->GetTutorialStatus(TutorialID::ClaimSpoiler) && car && car->canUseSpoiler) {
            useSuggestion = false;
            // Marked done before a kit is looked for, so a car whose kits are all owned does not
            // bring the step back.
            dm->SetTutorialDone(TutorialID::ClaimSpoiler);
            auto kit = std::find_if(car->bodyKit.begin(), car->bodyKit.end(), [](auto& k) { return !k.isOwner; });
            // Two lists are involved: the car's bodyKit records ownership, and this catalogue
            // holds the item to show. They are joined by id, and the kit is granted when both
            // sides are found.
            auto& spoilers = dm->bodyKitList.listBody;
            auto item = kit == car->bodyKit.end()
                            ? spoilers.end()
                            : std::find_if(spoilers.begin(), spoilers.end(), [&](auto& s) { return s.itemId == kit->id; });
            if (kit != car->bodyKit.end() && item != spoilers.end()) {
                kit->isOwner = true;
                if (PopupGift* gift = PopupGift::instance()) gift->ShowItemGift(&*item, nullptr, "claim", nullptr);
                if (ui) ui->ShowClaimSpoilerTut(kit->id);
            }
        }
    } else if (level == 3) {
        if (!dm->GetTutorialStatus(TutorialID::UseNitro)) {
            useSuggestion = false;
            dm->SetNitroColection(dm->nitroColection() + 2);
            dm->SetTutorialDone(TutorialID::UseNitro);
            if (PopupGift* gift = PopupGift::instance()) gift->ShowNitroGift([this] { OnReset(true); }, nullptr);
        }
    } else if (level == 2) {
        if (!dm->GetTutorialStatus(TutorialID::Upgrade) && dm->canUpgrade()) {
            useSuggestion = false;
            dm->SetTutorialDone(TutorialID::Upgrade);
            if (ui) ui->ShowUpgradeTut();
        }
    } else {
        const std::pair<int, TutorialID> unlocks[] = {{cfg.levelUnlockChallenge, TutorialID::UnlockChallenge},
                                                      {cfg.levelUnlockEndless, TutorialID::UnlockEndless},
                                                      {cfg.levelUnlockDual, TutorialID::UnlockDual}};
        for (auto [unlockLevel, tutorial] : unlocks) {
            // The first matching row ends the loop, so if two modes unlock at the same level, the
            // earlier row in the table decides.
            if (level != unlockLevel) continue;
            if (!dm->GetTutorialStatus(tutorial)) {
                useSuggestion = false;
                if (pupGarage* garage = Garage ? Garage.get() : pupGarage::instance()) garage->OnRace();
            }
            break;
        }
    }

    // From here on it is about the rental offer. A step that cleared useSuggestion has already
    // taken this visit, so two popups do not compete.
    if (!useSuggestion || level <= 2) co_return;
    // A random draw other than 1 ends the visit without an offer.
    if (engine::Random::Global().Range(1, 11) != 1) co_return;
    auto& cars = dm->carDatas.listCars;
    // One rental at a time: while a car is rented, no other is offered.
    if (std::any_of(cars.begin(), cars.end(), [](const CarModel& c) { return c.isRented; })) co_return;
    std::vector<CarModel*> candidates;
    for (CarModel& c : cars) {
        // Cars earned by level, reward, daily login or events are not offered for rent.
        bool offered = c.unlockType != UnlockType::Level && c.unlockType != UnlockType::Reward &&
                       c.unlockType != UnlockType::DailyLogin && c.unlockType != UnlockType::Events;
        if (!c.isOwner && !c.isRented && offered) candidates.push_back(&c);
    }
    // The empty check also protects the dereference of PickRandom below. The candidates point into
    // the data's own car list, so the popup works on the real car, not a copy.
    if (candidates.empty() || !ui) co_return;
    ui->ShowRentCar(*Helpers::PickRandom(candidates), Pelko::ADTYPE::RentCarSuggestion, [this] { UpdateGaraStatus(); });
}
