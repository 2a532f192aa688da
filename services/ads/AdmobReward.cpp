/*
 * Takes one rewarded unit through loading, showing and settling the reward. A load asks the
 * waterfall for an id and numbers its request, and OnLoaded accepts only the answer to the newest
 * number. An accepted ad gets event handlers that restore sound, reload when preload is set, and
 * settle the show. Each show has one shared paid flag, set by the reward callback and read by
 * ReportUnpaid, which decides between an earned and an unearned outcome. The unit must be owned by
 * a shared_ptr, because its callbacks are built from weak_from_this.
 */
#include "services/ads/AdmobReward.h"

#include "engine/core/DateTime.h"
#include "services/ads/AdWaterfall.h"
#include "services/ads/AdsBinding.h"
#include "services/ads/AdsController.h"
#include "services/ads/AdsUnitIds.h"
#include "services/analytics/FirebaseLogger.h"

#include <atomic>

namespace Pelko {

bool AdmobReward::IsReady() const { return rewardedAd && rewardedAd->CanShowAd(); }

void AdmobReward::ShowAdmobReward(std::function<void()> OnSuccess, const std::string& place) {
    AdsController* h = hub.get();
    if (!h) return;
    if (h->DisabledAds() || !h->UseAdmobReward()) {
        h->OnRewardNotEarned.Invoke(h->currentAdType);
        return;
    }
    currentPlacement = place.empty() ? Reward_name() : place;
    FirebaseLogger::RewardShow(Reward_name(), currentPlacement, h->CurrentLevel(), AdsController::CurrentMode);
    if (!IsReady()) {
        FirebaseLogger::RewardShowNotReady(Reward_name(), currentPlacement, h->CurrentLevel(),
                                           AdsController::CurrentMode);
        if (rewardName == RewardName::Reward_Default && h->OnRewardNotReady) h->OnRewardNotReady();
        // A reset load starts now so that a later request may find an ad; this request still ends
        // as not earned.
        if (preload) LoadAdmobReward(true);
        h->OnRewardNotEarned.Invoke(h->currentAdType);
        return;
    }
    h->MuteGameSound();
    showing_ = true;
    // The reward belongs to this show's reason, and is paid at most once.
    ADTYPE reason = h->currentAdType;
    // Each show gets its own flag, so a late callback from an earlier show cannot mark this one as
    // paid.
    auto paid = std::make_shared<std::atomic<bool>>(false);
    showReason_ = reason;
    showPaid_ = paid;
    std::weak_ptr<AdmobReward> weak = weak_from_this();
    rewardedAd->SetPlacement(currentPlacement);
    rewardedAd->Show([weak, reason, paid, OnSuccess = std::move(OnSuccess)](sdk::ads::Reward) {
        AdsBinding::OnMain([weak, reason, paid, OnSuccess] {
            // exchange returns the old value: the first callback sees false and pays, a repeated
            // one sees true and stops.
            if (paid->exchange(true)) return;
            if (auto self = weak.lock()) self->Earned(reason, OnSuccess);
        });
    });
}

void AdmobReward::Earned(ADTYPE reason, std::function<void()> OnSuccess) {
    AdsController* h = hub.get();
    if (!h) return;
    // The reason comes from the show itself, since the hub's currentAdType may have changed by
    // now. OnSuccess runs before the broadcast, and only Reward_Default broadcasts.
    h->Debug("Admob " + Reward_name() + " earned: " + ToString(reason));
    if (OnSuccess) OnSuccess();
    if (rewardName == RewardName::Reward_Default) h->OnRewardComplete.Invoke(reason);
}

void AdmobReward::LoadAdmobReward(bool reset) {
    AdsController* h = hub.get();
    if (!h || h->DisabledAds() || !h->UseAdmobReward()) return;
    std::optional<std::string> id = AdWaterfall::NextId(Tiers(), reset);
    // With no id to ask for, the held ad and isLoading stay as they were.
    if (!id) return;
    isLoading = true;
    // The held ad goes before the new one arrives, so IsReady is false until the request succeeds.
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    h->Debug("Admob " + Reward_name() + " load");
    FirebaseLogger::RewardCall(Reward_name());
    // Raising request_ makes every earlier answer stale.
    AdWaterfall::Request(sdk::ads::AdFormat::Rewarded, *id, AdWaterfall::AnswerTo(weak_from_this(), ++request_));
}

AdWaterfall::Tiers AdmobReward::Tiers() {
    return {rw_android, rewardRetry, failCount, cappingFail, cappingTime, timeLoad};
}

void AdmobReward::OnLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                           std::optional<sdk::ads::AdError> error) {
    AdsController* h = hub.get();
    // If request 1 is pending and a new load raises request_ to 2, answer 1 is dropped here. Its
    // ad has no other owner in this unit, so it is destroyed.
    if (request != request_ || !h) {
        if (ad) ad->Destroy();
        return;
    }
    if (!ad) {
        // An answer with neither ad nor error counts as no fill.
        sdk::ads::AdError e = error.value_or(sdk::ads::MakeAdError(sdk::ads::kNoFill));
        h->Debug("Admob " + Reward_name() + " load fail, message: " + e.message);
        FirebaseLogger::RewardCallFail(Reward_name(), e.code);
        if (AdWaterfall::NextTier(Tiers())) {
            LoadAdmobReward(false);
            // A retry that sent a request has raised request_, and that request will report the
            // outcome. One that sent nothing leaves the number equal, so the failure is reported
            // below.
            if (isLoading && request_ != request) return;
        }
        isLoading = false;
        if (rewardName == RewardName::Reward_Default && h->OnRewardLoadFail) h->OnRewardLoadFail();
        return;
    }
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = ad;
    isLoading = false;
    failCount = 0;
    h->Debug("Admob " + Reward_name() + " load success");
    if (rewardName == RewardName::Reward_Default && h->OnRewardLoaded) h->OnRewardLoaded();
    FirebaseLogger::RewardReady(Reward_name());
    RegisterEventHandlers(ad);
}

void AdmobReward::RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad) {
    // The unit owns the ad, so a strong handle to the unit inside the ad's handlers would keep
    // both alive.
    auto on = AdWaterfall::EventRunner(weak_from_this());
    ad->OnAdFullScreenContentOpened = [on] {
        on([](AdmobReward& u, AdsController& h) {
            FirebaseLogger::RewardShowSuccess(u.Reward_name(), u.currentPlacement, h.CurrentLevel(),
                                              AdsController::CurrentMode);
            h.Debug("Admob " + u.Reward_name() + " open: " + u.currentPlacement);
            h.MuteGameSound();
        });
    };
    ad->OnAdFullScreenContentClosed = [on] {
        on([](AdmobReward& u, AdsController& h) {
            h.Debug("Admob " + u.Reward_name() + " close: " + u.currentPlacement);
            // Cleared before listeners hear of the result, because the hub ignores new reward
            // requests while a unit is showing.
            u.showing_ = false;
            h.OpenGameSound();
            if (u.preload) u.LoadAdmobReward(true);
            u.ReportUnpaid(h);
        });
    };
    ad->OnAdFullScreenContentFailed = [on](sdk::ads::AdError e) {
        on([e](AdmobReward& u, AdsController& h) {
            h.Debug("Admob reward show fail, message: " + e.message);
            FirebaseLogger::RewardShowFail(u.Reward_name(), u.currentPlacement, h.CurrentLevel(),
                                           AdsController::CurrentMode, e.code);
            u.showing_ = false;
            h.OpenGameSound();
            if (u.preload) u.LoadAdmobReward(true);
            u.ReportUnpaid(h);
        });
    };
    ad->OnAdPaid = [on](sdk::ads::AdValue v) {
        on([v](AdmobReward&, AdsController& h) { h.OnAdPaid(v); });
    };
}

void AdmobReward::ReportUnpaid(AdsController& h) {
    // The earned callback comes before the closed event's queued body, so a show still
    // unpaid here paid nothing.
    auto paid = std::move(showPaid_);
    showPaid_.reset();
    if (paid && !paid->load()) h.OnRewardNotEarned.Invoke(showReason_);
}

void AdmobReward::SetAdUnit(const std::string& adUnit, int index) { AdsUnitIds::Set(rw_android, adUnit, index); }

} // namespace Pelko

