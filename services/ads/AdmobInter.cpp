/*
 * Runs one interstitial unit through loading, showing and reloading. LoadAdmobInter requests an
 * id, and OnLoaded either keeps the ad and hooks up its events or moves to the next tier, telling
 * the hub once the load has succeeded or no further request went out. ShowAdmobInter stores the
 * caller's completion, and the closed or failed event runs it through Completed. A set
 * OnInterComplete therefore also marks a show in progress.
 */
#include "services/ads/AdmobInter.h"

#include "engine/core/DateTime.h"
#include "services/ads/AdWaterfall.h"
#include "services/ads/AdsController.h"
#include "services/ads/AdsUnitIds.h"
#include "services/analytics/FirebaseLogger.h"

namespace Pelko {

bool AdmobInter::IsReady() const { return UsesNative() ? isReady && _naAd : inter && inter->CanShowAd(); }

void AdmobInter::ShowAdmobInter(std::function<void()> onSuccess, const std::string& place) {
    AdsController* h = hub.get();
    // Each path that shows no ad still runs onSuccess, so the caller's flow never waits on an ad
    // that will not come.
    if (!h || h->DisabledAds() || !h->UseAdmobInter()) {
        if (onSuccess) onSuccess();
        return;
    }
    if (OnInterComplete) {
        // One interstitial at a time: the caller's flow goes on, the shown ad keeps its own.
        h->Debug("Admob " + Inter_name() + " already showing; " + place + " goes on without an ad");
        if (onSuccess) onSuccess();
        return;
    }
    // Set only after the check for a running show, because that show's close and failure reports
    // still read currentPlacement.
    currentPlacement = place.empty() ? Inter_name() : place;
    FirebaseLogger::InterShow(Inter_name(), currentPlacement, h->CurrentLevel(), AdsController::CurrentMode);
    // Branches off before the readiness test, as ShowNative makes its own and reloads through the
    // plug-in.
    if (UsesNative()) return ShowNative(std::move(onSuccess));
    if (!IsReady()) {
        h->Debug("Don't have interstitial, use admob - don't use reward");
        FirebaseLogger::InterShowNotReady(Inter_name(), currentPlacement, h->CurrentLevel(), AdsController::CurrentMode);
        if (onSuccess) onSuccess();
        if (preload) LoadAdmobInter(true);
        return;
    }
    h->MuteGameSound();
    // An empty callback is replaced by one that does nothing, since an empty OnInterComplete would
    // read as no ad showing.
    OnInterComplete = onSuccess ? std::move(onSuccess) : [] {};
    inter->SetPlacement(currentPlacement);
    inter->Show();
}

void AdmobInter::Completed() {
    // The slot is emptied before the callback runs, so a callback that asks for another
    // interstitial is not turned away as already showing.
    std::function<void()> done = std::move(OnInterComplete);
    OnInterComplete = nullptr;
    if (done) done();
}

void AdmobInter::LoadAdmobInter(bool reset) {
    AdsController* h = hub.get();
    if (!h || h->DisabledAds() || !h->UseAdmobInter()) return;
    std::optional<std::string> id = AdWaterfall::NextId(Tiers(), reset);
    if (!id) return;
    isLoading = true;
    // The held ad goes before the new request is made, so the unit is not ready until an answer
    // brings another.
    if (inter) inter->Destroy();
    inter.reset();
    h->Debug("Admob " + Inter_name() + " load: " + *id);
    FirebaseLogger::InterCall(Inter_name());
    // Raising the number makes the answer to any earlier request stale; OnLoaded compares the two.
    AdWaterfall::Request(sdk::ads::AdFormat::Interstitial, *id, AdWaterfall::AnswerTo(weak_from_this(), ++request_));
}

AdWaterfall::Tiers AdmobInter::Tiers() {
    return {inter_android, interRetry, failCount, cappingFail, cappingTime, timeLoad};
}

void AdmobInter::OnLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                          std::optional<sdk::ads::AdError> error) {
    AdsController* h = hub.get();
    if (request != request_ || !h) {
        if (ad) ad->Destroy();  // a newer request, or the hub is gone: this answer is stale
        return;
    }
    if (!ad) {
        // An answer with neither ad nor error is reported as no fill, so the log and the analytics
        // have a code.
        sdk::ads::AdError e = error.value_or(sdk::ads::MakeAdError(sdk::ads::kNoFill));
        h->Debug("Admob " + Inter_name() + " load fail: " + e.message);
        FirebaseLogger::InterCallFail(Inter_name(), e.code);
        if (AdWaterfall::NextTier(Tiers())) {
            LoadAdmobInter(false);
            // LoadAdmobInter can return without a request, for example when ads have been disabled
            // meanwhile. request_ is then unchanged, and the failure is reported to the hub below.
            if (isLoading && request_ != request) return;  // the next tier is on its way
        }
        isLoading = false;
        h->LoadInterFail(interName);
        return;
    }
    if (inter) inter->Destroy();
    inter = ad;
    // One success clears the count, so capping looks only at failures since the last loaded ad.
    failCount = 0;
    int seconds = static_cast<int>(engine::Clock::MonotonicSeconds() - timeLoad) % 60;
    h->Debug("Admob " + Inter_name() + " load success: " + std::to_string(seconds));
    FirebaseLogger::InterReady(Inter_name());
    RegisterEventHandlers(ad);
    isLoading = false;
    h->LoadInterSuccess(interName);
}

void AdmobInter::RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad) {
    // The ad's handlers hold the unit weakly: the unit owns the ad, and a strong handle would keep
    // both alive in a cycle.
    auto on = AdWaterfall::EventRunner(weak_from_this());
    ad->OnAdFullScreenContentOpened = [on] {
        on([](AdmobInter& u, AdsController& h) {
            h.Debug("Admob " + u.Inter_name() + " open");
            h.MuteGameSound();
        });
    };
    ad->OnAdFullScreenContentClosed = [on] {
        on([](AdmobInter& u, AdsController& h) {
            h.Debug("Admob " + u.Inter_name() + " close");
            FirebaseLogger::InterShowSuccess(u.Inter_name(), u.currentPlacement, h.CurrentLevel(),
                                             AdsController::CurrentMode);
            u.Completed();
            h.OpenGameSound();
            // The reload starts again from the first tier, whichever tier supplied the ad just
            // shown.
            if (u.preload) u.LoadAdmobInter(true);
        });
    };
    ad->OnAdFullScreenContentFailed = [on](sdk::ads::AdError e) {
        on([e](AdmobInter& u, AdsController& h) {
            h.Debug("Admob " + u.Inter_name() + " show fail, error: " + e.message);
            FirebaseLogger::InterShowFail(u.Inter_name(), u.currentPlacement, h.CurrentLevel(),
                                          AdsController::CurrentMode, e.code);
            h.OpenGameSound();
            u.Completed();
            if (u.preload) u.LoadAdmobInter(true);
        });
    };
    ad->OnAdPaid = [on](sdk::ads::AdValue v) {
        on([v](AdmobInter&, AdsController& h) { h.OnAdPaid(v); });
    };
}

void AdmobInter::SetAdUnit(const std::string& adUnit, int index) { AdsUnitIds::Set(inter_android, adUnit, index); }

} // namespace Pelko
