/*
 * Shows a lost race, offers one second chance and otherwise takes the player out. SetLostType
 * opens a round by choosing texts, pictures and ad type and clearing granted_ and left_; then
 * _OnShowCompleted grows the buttons or starts the timed leave. A pressed offer runs from WatchAds
 * through OnReward to Grant, or ends in OnRewardNotEarned, which can start the timer again.
 * Replay, Home and the timer leave through an interstitial. These paths check the two flags first,
 * so one grant or way out closes the round for the others.
 */
#include "screens/pupFail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "race/core/GameController.h"
#include "services/ads/AdsController.h"

#include <cmath>

using namespace engine;
using Pelko::ADTYPE;
using Pelko::AdsController;

namespace {

void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

template <typename T>
void ShowOf(const Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}

// The interstitial before a way out; without an ads layer the way out is taken at once.
void ThroughInter(const char* place, std::function<void()> next) {
    if (AdsController* ads = AdsController::instance()) ads->ShowInter(place, std::move(next));
    else next();
}

} // namespace

pupFail::pupFail() {
    animationIn = UIAnimType::SlideIn;
    positionStart = MoveDirection::BottomScreenEdge;
    timeAnimationIn = 0.4f;
    easeIn = Ease::OutCubic;
    animationOut = UIAnimType::SlideOut;
    positionOut = MoveDirection::BottomScreenEdge;
    timeAnimationOut = 1;
    easeOut = Ease::InCubic;
}

// Fractions are dropped and the amount is capped at an hour: 15.7 gives 15, 5000 gives 3600, and
// -3, NaN or infinity gives 0. The limits come before the cast because converting an out-of-range
// float to int is undefined.
int pupFail::timeBuy() const {
    DataManager* dm = DataManager::Instance();
    float t = dm ? dm->_gameConfig.timeUpBuy : GameConfig{}.timeUpBuy;
    // A configuration can hold anything; no NaN or absurd amount reaches the race clock.
    if (!std::isfinite(t) || t < 0) return 0;
    return static_cast<int>(std::fmin(t, 3600.0f));
}

void pupFail::Awake() { popupBase::Awake(); }

void pupFail::Start() {
    Ref<pupFail> self(this);
    auto bind = [&self](const Ref<Button>& b, void (pupFail::*fn)()) {
        if (Button* button = b.get()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self, fn] {
                if (pupFail* p = self.get()) (p->*fn)();
            });
        }
    };
    bind(homeBtn, &pupFail::BackToHome);
    bind(reviveBtn, &pupFail::WatchAds);
    bind(replayBtn, &pupFail::OnReplay);
}

void pupFail::OnEnable() {
    AdsController* ads = AdsController::instance();
    if (!ads) return;
    Ref<pupFail> self(this);
    rewardToken_ = ads->OnRewardComplete.Subscribe([self](ADTYPE r) {
        if (pupFail* p = self.get()) p->OnReward(r);
    });
    notEarnedToken_ = ads->OnRewardNotEarned.Subscribe([self](ADTYPE r) {
        if (pupFail* p = self.get()) p->OnRewardNotEarned(r);
    });
}

void pupFail::OnDisable() {
    rewardToken_.Reset();
    notEarnedToken_.Reset();
    // A popup that has been closed must not go home on its own.
    StopAutoLeave();
}

void pupFail::SetLostType(LoseType _loseType, ModeOption mode, bool _reviveFree) {
    const char* head = "CRASH!";
    std::string line = "REVIVE";
    switch (_loseType) {
    case LoseType::Timeup:
        head = "TIME UP!";
        // Grant uses timeBuy as well, so the seconds promised are the seconds added.
        line = Format("+{0:00} s", timeBuy());
        break;
    case LoseType::Crash: break;
    case LoseType::TrySupperCar:
        head = "TOO SLOW!";
        line = "Supercar";
        break;
    }
    if (Text* t = title.get()) t->SetText(head);
    if (Text* t = description.get()) t->SetText(line);
    SetShown(timeObj, _loseType == LoseType::Timeup);
    SetShown(riveObj, _loseType == LoseType::Crash);
    SetShown(tryCarObj, _loseType == LoseType::TrySupperCar);

    // Has to name the same modes as LeavesByItself, which cannot be called here because
    // currentMode still holds the last round's mode.
    bool waits = !(mode == ModeOption::Endless || mode == ModeOption::Special || mode == ModeOption::Dual);
    if (Image* img = homeImage.get()) img->sprite = waits ? homeSprite : nextSprite;
    ShowOf(homeBtn, waits);
    ShowOf(replayBtn, waits);
    if (waits) {
        for (const Ref<Button>& b : {homeBtn, replayBtn})
            if (Button* button = b.get()) {
                // A tween left from an earlier show would scale the button up again during the
                // slide-in, so it is killed before the size goes to zero.
                DOKill(button->transform());
                button->transform()->SetLocalScale(Vector3(0.0f));
            }
    }

    // The free revive counts for a crash only; other losses take an ad even when _reviveFree is
    // true.
    reviveFree = _reviveFree && _loseType == LoseType::Crash;
    SetShown(adsIcon, !reviveFree);
    currentMode = mode;
    // The supercar offer shares ReviveTimeUp with the time-up, so Grant tells them apart by
    // _currentLoseType.
    currentType = _loseType == LoseType::Crash ? ADTYPE::ReviveCrash : ADTYPE::ReviveTimeUp;
    _currentLoseType = _loseType;
    granted_ = false;
    left_ = false;
}

bool pupFail::LeavesByItself() const {
    return currentMode == ModeOption::Endless || currentMode == ModeOption::Special || currentMode == ModeOption::Dual;
}

void pupFail::_OnShowCompleted() {
    if (LeavesByItself()) StartAutoLeave();
    else GrowButtons();
    if (AdsController* ads = AdsController::instance()) ads->ShowMrec(Pelko::MrecName::Mrec_End_Level, true);
}

void pupFail::_OnHideStart() {
    if (AdsController* ads = AdsController::instance()) ads->HideMrec(Pelko::MrecName::Mrec_End_Level);
}

// Unscaled time lets the buttons grow even while the game's time scale is 0. They start 1 s after
// the popup is up and reach full size at 3 s.
void pupFail::GrowButtons() {
    for (const Ref<Button>& b : {homeBtn, replayBtn})
        if (Button* button = b.get()) {
            Transform* t = button->transform();
            DOKill(t);
            t->SetLocalScale(Vector3(0.0f));
            DOScale(t, 1.0f, kGrowTime).SetDelay(kGrowDelay).SetUpdate(TweenUpdate::Unscaled);
        }
}

// Cancels a waiting leave first, so at most one countdown runs and a restart waits the full delay
// again.
void pupFail::StartAutoLeave() {
    StopAutoLeave();
    if (gameObject()->activeInHierarchy()) autoLeave_ = StartSequence(AutoLeave());
}

void pupFail::StopAutoLeave() {
    if (!autoLeave_.IsDone()) StopSequence(autoLeave_);
    autoLeave_ = {};
}

Sequence pupFail::AutoLeave() {
    co_await WaitRealtime(kAutoLeaveDelay);
    BackToHome();
}

// The countdown stops before the ad, or the popup could leave underneath it. A free revive calls
// OnReward directly with the current type and so passes the same checks as a paid one.
void pupFail::WatchAds() {
    if (granted_ || left_) return;
    StopAutoLeave();
    if (reviveFree) {
        OnReward(currentType);
        return;
    }
    if (AdsController* ads = AdsController::instance()) {
        ads->ShowReward(currentType, nullptr);
    } else {
        Log::Warning("[pupFail] no ads layer for the offer");
        // No broadcast can come without the hub, so the refusal is delivered here and the timed
        // modes get their countdown back.
        OnRewardNotEarned(currentType);
    }
}

void pupFail::OnReward(ADTYPE reason) {
    if (reason != currentType || granted_ || left_) return;
    // When Grant finds no race to go on with, granted_ stays false and Home and Replay still work.
    granted_ = Grant();
}

void pupFail::OnRewardNotEarned(ADTYPE reason) {
    if (reason != currentType || granted_ || left_) return;
    // No way out is left once the offer has been pressed, unless the popup leaves again.
    if (LeavesByItself() && isShow) StartAutoLeave();
}

bool pupFail::Grant() {
    GameManager* gm = GameManager::Instance();
    GameController* race = GameController::Instance();
    // Extra time and a revive act on the running race and need one; the supercar goes through the
    // game manager instead.
    if (_currentLoseType != LoseType::TrySupperCar && !race) {
        Log::Warning("[pupFail] reward without a race to go on with");
        return false;
    }
    if (gm) gm->LogRevive(_currentLoseType);
    UIManager* ui = UIManager::Instance();
    switch (_currentLoseType) {
    case LoseType::Timeup:
        if (ui) ui->SetUIActive(UIGameState::Ingame);
        race->OnBuyTime(static_cast<float>(timeBuy()));
        break;
    case LoseType::Crash:
        if (ui) ui->SetUIActive(UIGameState::Ingame);
        race->OnRevive();
        break;
    case LoseType::TrySupperCar:
        if (gm) gm->TrySupperCar();
        break;
    }
    return true;
}

void pupFail::OnReplay() {
    if (left_ || granted_) return;
    // Set before the interstitial, so a second tap or a late reward during the ad finds the round
    // closed.
    left_ = true;
    StopAutoLeave();
    ThroughInter("Fail_Replay", [] {
        if (GameManager* gm = GameManager::Instance()) gm->OnRestart(false);
    });
}

void pupFail::BackToHome() {
    if (left_ || granted_) return;
    left_ = true;
    StopAutoLeave();
    // Copied because the popup may be gone or hold another round when the ad ends; the callback
    // touches no member.
    ModeOption mode = currentMode;
    ThroughInter("back_home_fail", [mode] {
        GameManager* gm = GameManager::Instance();
        GameController* race = GameController::Instance();
        if (mode == ModeOption::Dual && race) race->CompleteDual();
        else if (mode == ModeOption::Endless && race) race->CompleteEndless();
        else if (mode == ModeOption::Event && gm) gm->OnLoseEventAction();
        // Every other mode, and a duel or run whose race is gone, goes home.
        else if (gm) gm->LoadCarGarage();
    });
}
