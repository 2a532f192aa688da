/*
 * Routes screens' requests for full-screen ads to the matching unit and handles the sound, time
 * and bookkeeping around them. A request passes the configuration switches, then for interstitials
 * the interval test, then the choice by Mediation, and ends at a unit found by name. Units call
 * back into the hub to mute and restore the game, to report load results and to raise reward
 * events. lastAdTime, currentAdType and ShowAds are the state these paths share. Delayed callbacks
 * hold a handle to the hub and check it before use.
 */
#include "services/ads/AdsController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "foundation/data/DataManager.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/bridge/HostMessages.h"
#include "services/analytics/FirebaseLogger.h"

namespace Pelko {
namespace {

const GameConfig* Config() {
    DataManager* dm = DataManager::Instance();
    // The pointer leads into the data manager's own configuration, so callers read it at once and
    // do not keep it.
    return dm ? &dm->_gameConfig : nullptr;
}

double Now() { return engine::Clock::MonotonicSeconds(); }

constexpr const char* kVolumeFadeId = "SetVolumeFade";
constexpr const char* kOpenAdsListenId = "OpenAdsListen";

} // namespace

void AdsController::Awake() {
    if (instance_ && instance_.get() != this) {
        // A later hub removes itself and leaves instance_ pointing at the first.
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    // The main scene's hub is a root object; one nested in a test's tree stays where it is.
    if (!transform()->parent()) engine::DontDestroyOnLoad(gameObject());
}

void AdsController::OnDestroy() {
    // A duplicate hub is destroyed too, and it must not stop the network or the subscriptions of
    // the real one.
    if (instance_.get() != this) return;
    instance_ = nullptr;
    // Zero means no subscription, so a hub that never subscribed skips this.
    if (appStateSubscription_) sdk::ads::AppStateEventNotifier::Unsubscribe(appStateSubscription_);
    appStateSubscription_ = 0;
    if (pluginMessages_) sdk::bridge::HostMessages::Stop(pluginMessages_);
    pluginMessages_ = 0;
    engine::TweenManager::Kill(kOpenAdsListenId);
    // Nothing the network queued may reach a gone hub; the network itself stops with it.
    sdk::ads::MobileAds::Shutdown();
}

void AdsController::OnApplicationQuit() {
    if (instance_.get() == this) sdk::ads::MobileAds::Shutdown();
}

void AdsController::Debug(const std::string& message) const {
    if (logDebug) engine::Log::Debug(logPrefix + message);
}

// ---- switches ---------------------------------------------------------------------------

bool AdsController::DisabledAds() const {
    const GameConfig* c = Config();
    // Without a configuration ads are not disabled here, yet the Admob switches below are false,
    // so no Admob unit is used.
    return c && !c->ShowInter;
}
bool AdsController::UseAdmobInter() const { return Config() && Config()->UseAdmobInter; }
bool AdsController::UseAdmobInterSplash() const { return Config() && Config()->UseAdmobInterSplash; }
bool AdsController::UseAdmobReward() const { return Config() && Config()->UseAdmobReward; }
bool AdsController::UseAdmobBanner() const { return Config() && Config()->UseAdmobBanner; }
bool AdsController::UseAdmobMrec() const { return Config() && Config()->UseAdmobMrec; }
bool AdsController::UseNative() const { return Config() && Config()->UseNative; }
// Unlike its neighbours, this switch falls back to the scene setting.
bool AdsController::UseOpenAd() const { return Config() ? Config()->UseOpenAd : useAppOpen; }
bool AdsController::UseInterOpen() const { return UseAdmobInter() && UseAdmobInterSplash() && !DisabledAds(); }
float AdsController::DurationBetweenAds() const { return Config() ? Config()->DurationBetweenAds : defaultDuration; }
float AdsController::TimeFirstInter() const { return Config() ? Config()->TimeFirstInter : 1; }
int AdsController::CurrentLevel() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameData.currentLevel : 0;
}

// ---- interstitials ------------------------------------------------------------------------

bool AdsController::IsDuration() {
    double s = Now() - lastAdTime;
    if (firstStart) {
        // The first test uses up firstStart even when it fails, so the next call already uses
        // DurationBetweenAds.
        firstStart = false;
        return TimeFirstInter() < s;
    }
    // The comparison is strict: with a duration of 30, exactly 30 seconds is still too early and
    // 30.1 passes.
    return DurationBetweenAds() < s;
}

void AdsController::ShowInter(const std::string& place, std::function<void()> onSuccess) {
    interPlacement = place;
    std::string reason;
    // Tested before IsDuration, so that a request made with ads disabled does not use up the first
    // interval test.
    if (DisabledAds()) {
        reason = "Remote config not show interstitial";
    } else if (!IsDuration()) {
        reason = "Time less than duration config";
    } else {
        switch (Mediation) {
        // onSuccess is moved away only in branches that return, so the call at the end of the
        // method still holds it.
        case AD_MEDIATION::ADMOB: ShowAdmobInter(std::move(onSuccess), InterName::Inter_Default); return;
        case AD_MEDIATION::IRON:
            // This path logs a show and a not-ready event, then hands over to the Admob unit when
            // that is allowed.
            FirebaseLogger::InterShow(ironsrc, place, CurrentLevel(), CurrentMode);
            FirebaseLogger::InterShowNotReady(ironsrc, place, CurrentLevel(), CurrentMode);
            if (UseAdmobInter()) {
                ShowAdmobInter(std::move(onSuccess), InterName::Inter_Default);
                return;
            }
            reason = "Don't have interstitial, don't use admob inter";
            break;
        case AD_MEDIATION::NONE:
        case AD_MEDIATION::MAX:
            if (onSuccess) onSuccess();
            return;
        }
    }
    Debug(reason);
    if (onSuccess) onSuccess();
}

void AdsController::ShowAdmobInter(std::function<void()> onSuccess, InterName name) {
    AdmobInter* unit = DisabledAds() || !UseAdmobInter() ? nullptr : FindInter(name);
    if (!unit) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Ref<AdsController> self(this);
    unit->ShowAdmobInter(
        [self, onSuccess = std::move(onSuccess)] {
            // The interval starts from the completion, and is set before onSuccess so that a new
            // request made inside it is already measured from now.
            if (AdsController* h = self.get()) h->lastAdTime = Now();
            if (onSuccess) onSuccess();
        },
        interPlacement);
}

AdmobInter* AdsController::FindInter(InterName name) const {
    // Empty entries are skipped and the first match wins. The list keeps ownership; the caller
    // only borrows the pointer.
    for (auto& u : InterAds)
        if (u && u->interName == name) return u.get();
    return nullptr;
}

AdmobReward* AdsController::FindReward(RewardName name) const {
    for (auto& u : RewardAds)
        if (u && u->rewardName == name) return u.get();
    return nullptr;
}

void AdsController::LoadAdmobInter(InterName name) {
    if (DisabledAds() || !UseAdmobInter()) return;
    for (auto& u : InterAds) {
        // A unit that is already loading is passed over, so a second unit with the same name may
        // be started instead. At most one load starts per call.
        if (!u || u->interName != name || u->isLoading) continue;
        if (u->UsesNative()) u->LoadAndroidInter();
        else u->LoadAdmobInter(true);
        return;
    }
}

void AdsController::PreloadAdmobInter(InterName name) {
    if (DisabledAds() || !UseAdmobInter()) return;
    for (auto& u : InterAds) {
        // Same search as LoadAdmobInter, but only units marked preload qualify.
        if (!u || u->interName != name || u->isLoading || !u->preload) continue;
        if (u->UsesNative()) u->LoadAndroidInter();
        else u->LoadAdmobInter(true);
        return;
    }
}

void AdsController::LoadInterSuccess(InterName name) {
    // Success and failure both finish the splash slot, so a failed load does not hold up the
    // splash count.
    if (name == InterName::Inter_Open) SplashSlotDone(SplashSlot::Inter);
    if (OnInterLoaded) OnInterLoaded();
}

void AdsController::LoadInterFail(InterName name) {
    if (name == InterName::Inter_Open) SplashSlotDone(SplashSlot::Inter);
    if (OnInterFailed) OnInterFailed();
}

bool AdsController::IsInterReady() const {
    // IRON counts as a path only with Admob interstitials on, since ShowInter falls back to them.
    bool path = Mediation == AD_MEDIATION::ADMOB || (Mediation == AD_MEDIATION::IRON && UseAdmobInter());
    return path && AdmobInterReady(InterName::Inter_Default);
}

bool AdsController::AdmobInterReady(InterName name) const {
    AdmobInter* u = FindInter(name);
    return u && u->IsReady();
}

bool AdsController::PreloadInterDefault() const {
    AdmobInter* u = FindInter(InterName::Inter_Default);
    return u && u->preload;
}

// ---- rewarded ads ---------------------------------------------------------------------------

void AdsController::ShowReward(ADTYPE adtype, std::function<void()> OnSuccess) {
    for (auto& u : RewardAds) {
        if (u && u->isShowing()) {
            Debug(std::string("a rewarded ad is on screen; ignored the request for ") + ToString(adtype));
            // Returning before currentAdType changes keeps the running show's reason intact. The
            // ignored request gets neither OnSuccess nor a not-earned event.
            return;
        }
    }
    // Set before the dispatch, because the unit reads currentAdType to bind the reward to its
    // reason.
    currentAdType = adtype;
    rewardPlacement = ToString(adtype);
    switch (Mediation) {
    case AD_MEDIATION::MAX:
        if (OnSuccess) OnSuccess();
        break;
    case AD_MEDIATION::ADMOB: ShowAdmobReward(std::move(OnSuccess), RewardName::Reward_Default); break;
    case AD_MEDIATION::NONE:
    case AD_MEDIATION::IRON: OnRewardNotEarned.Invoke(adtype); break;
    }
}

void AdsController::ShowAdmobReward(std::function<void()> OnSuccess, RewardName name) {
    AdmobReward* unit = DisabledAds() || !UseAdmobReward() ? nullptr : FindReward(name);
    if (!unit) {
        // With ads off, rewarded ads off or no such unit, the request still ends with an event, so
        // the asker is not left waiting.
        OnRewardNotEarned.Invoke(currentAdType);
        return;
    }
    unit->ShowAdmobReward(
        [OnSuccess = std::move(OnSuccess)] {
            if (OnSuccess) OnSuccess();
        },
        rewardPlacement);
}

void AdsController::LoadAdmobReward(RewardName name) {
    if (DisabledAds() || !UseAdmobReward()) return;
    for (auto& u : RewardAds) {
        // As with interstitials, a loading unit is skipped and the first free one with this name
        // is loaded afresh.
        if (!u || u->rewardName != name || u->isLoading) continue;
        u->LoadAdmobReward(true);
        return;
    }
}

void AdsController::PreloadAdmobReward(RewardName name) {
    if (DisabledAds() || !UseAdmobReward()) return;
    for (auto& u : RewardAds) {
        if (!u || u->rewardName != name || u->isLoading || !u->preload) continue;
        u->LoadAdmobReward(true);
        return;
    }
}

bool AdsController::IsRewardReady() const {
    bool path = Mediation == AD_MEDIATION::ADMOB || (Mediation == AD_MEDIATION::IRON && UseAdmobReward());
    return path && AdmobRewardReady(RewardName::Reward_Default);
}

bool AdsController::AdmobRewardReady(RewardName name) const {
    AdmobReward* u = FindReward(name);
    return u && u->IsReady();
}

bool AdsController::PreloadRewardDefault() const {
    AdmobReward* u = FindReward(RewardName::Reward_Default);
    return u && u->preload;
}

// ---- sound and time ---------------------------------------------------------------------------

void AdsController::MuteGameSound() {
    ShowAds = true;
    // A return of the sound still pending from the last ad must not end this one's quiet.
    engine::TweenManager::Kill(kOpenAdsListenId);
    // The fade runs on unscaled time, so stopping game time on the next line does not freeze it.
    SetVolumeFade(0, 0.25f);
    engine::Time::SetTimeScale(0);
}

void AdsController::OpenGameSound() {
    SetVolumeFade(1, 1);
    // Only the latest return counts. If one ad closes at 10 s and another at 10.5 s, the first
    // call is dropped and ShowAds clears about a second after the second close.
    engine::TweenManager::Kill(kOpenAdsListenId);
    engine::Ref<AdsController> self(this);
    engine::Tween::DelayedCall(
        1,
        [self] {
            if (AdsController* h = self.get()) h->OpenAdsListen();
        },
        false)
        .SetId(kOpenAdsListenId);
    engine::Time::SetTimeScale(1);
}

void AdsController::OpenAdsListen() { ShowAds = false; }

void AdsController::SetVolumeFade(float endValue, float duration) {
    Debug("SetVolumeFade: " + engine::FormatNumber(endValue));
    // The shared id keeps a single fade alive; two at once would both write the listener's volume.
    engine::TweenManager::Kill(kVolumeFadeId, true);
    engine::Tween::To([] { return engine::AudioListener::volume(); },
                      [](float v) { engine::AudioListener::SetVolume(v); }, endValue, duration)
        .SetId(kVolumeFadeId)
        .SetUpdate(engine::TweenUpdate::Unscaled);
}

void AdsController::ExecuteAction(std::function<void()> action) {
    if (!action) return;
    // Without ExecuteInUpdate the action runs inside this call, before it returns.
    if (!ExecuteInUpdate) {
        action();
        return;
    }
    engine::Ref<AdsController> self(this);
    sdk::ads::MobileAdsEventExecutor::ExecuteInUpdate([self, action = std::move(action)] {
        // The hub may be destroyed before the next frame, and then the action is dropped.
        if (self) action();
    });
}

void AdsController::OnAdPaid(const sdk::ads::AdValue& value, const std::string& adType) {
    // Both arguments are references that may be gone by the next frame, so the action captures
    // copies.
    ExecuteAction([value, adType] { FirebaseLogger::OnImpressAds(value, adType); });
}

void AdsController::InitIronSource(std::function<void()> onInit) {
    // An empty onInit replaces the completion kept earlier, and then nothing runs.
    IrsInitSuccess = std::move(onInit);
    if (IrsInitSuccess) IrsInitSuccess();
}

} // namespace Pelko
