/*
 * Takes one ad from its load request to its last event. Load posts a job that builds either an ad
 * or an error; Show uses the ad up and hands it to AdOverlay, which calls back through the Report
 * methods. Those and the failures go through Deliver, so handlers do not run inside the call that
 * caused them. Queued events hold a shared pointer to the ad, which must therefore be owned by a
 * shared_ptr.
 */
#include "sdk/ads/FullScreenAd.h"

#include "engine/core/DateTime.h"
#include "engine/core/MainThreadDispatcher.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MobileAds.h"

namespace sdk::ads {
namespace {

// Where the network raises its callbacks: its worker, or the main thread when asked.
void Raise(std::function<void()> event) {
    // The setting is read when the event is raised, so changing it also affects events already
    // queued.
    if (MobileAds::raiseAdEventsOnMainThread()) engine::MainThreadDispatcher::Enqueue(std::move(event));
    else event();
}

} // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, UnitBehaviour behaviour)
    : format_(format), unitId_(std::move(unitId)), behaviour_(std::move(behaviour)),
      loadedAt_(engine::Clock::MonotonicSeconds()) {}

void FullScreenAd::Load(AdFormat format, const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
    AdNetwork::CountLoad(unitId);
    // The behaviour is taken at request time and travels with the job into the ad.
    UnitBehaviour b = AdNetwork::BehaviourFor(unitId);
    AdNetwork::Post(b.loadSeconds, [format, unitId, b, onLoaded = std::move(onLoaded)] {
        std::optional<AdError> error;
        // An error code outranks a missing fill, and 0 counts as an error. The callback gets
        // either an ad or an error, not both.
        if (b.errorCode >= 0) error = MakeAdError(b.errorCode);
        else if (!b.fill) error = MakeAdError(kNoFill);
        std::shared_ptr<FullScreenAd> ad;
        if (!error) ad = std::make_shared<FullScreenAd>(format, unitId, b);
        Raise([onLoaded, ad, error] {
            if (onLoaded) onLoaded(ad, error);
        });
    });
}

bool FullScreenAd::CanShowAd() const {
    // The limit is exclusive: at exactly 3600 s the ad is no longer showable.
    return !shown_ && !destroyed_ && engine::Clock::MonotonicSeconds() - loadedAt_ < kExpirySeconds;
}

void FullScreenAd::Show(std::function<void(Reward)> onEarned) {
    auto self = shared_from_this();
    if (!CanShowAd()) {
        Deliver([self] {
            if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed({kInternalError, "The ad cannot be shown."});
        });
        return;
    }
    // Set before the outcome is known, so a failed show also uses up the ad; a second Show reports
    // that it cannot be shown.
    shown_ = true;
    if (behaviour_.showErrorCode >= 0) {
        AdError e = MakeAdError(behaviour_.showErrorCode);
        Deliver([self, e] {
            if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed(e);
        });
        return;
    }
    // On success Present itself calls ReportOpened, so nothing more is queued here. On refusal
    // onEarned is dropped uncalled.
    if (!AdOverlay::Present(self, std::move(onEarned))) {
        Deliver([self] {
            if (self->OnAdFullScreenContentFailed)
                self->OnAdFullScreenContentFailed({kInternalError, "Another full-screen ad is showing."});
        });
    }
}

// Only bars later shows; an ad already on the overlay runs on and still reports its events.
void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::ReportOpened() {
    auto self = shared_from_this();
    // Opened and paid share one job, which fixes their order. The handlers are looked up when the
    // job runs, not when it is queued.
    Deliver([self] {
        if (self->OnAdFullScreenContentOpened) self->OnAdFullScreenContentOpened();
        if (self->behaviour_.paidMicros > 0 && self->OnAdPaid)
            self->OnAdPaid({self->behaviour_.paidMicros, self->behaviour_.currency, 0});
    });
}

void FullScreenAd::ReportEarned(std::function<void(Reward)> onEarned) {
    if (!onEarned) return;
    // The reward is the default one: an amount of 1 of type "coins".
    Deliver([onEarned = std::move(onEarned)] { onEarned(Reward{}); });
}

void FullScreenAd::ReportClosed() {
    auto self = shared_from_this();
    Deliver([self] {
        if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
    });
}

// Events go through the network's worker, in order, like a real network's.
void FullScreenAd::Deliver(std::function<void()> event) {
    AdNetwork::Post(0, [event = std::move(event)] { Raise(event); });
}

} // namespace sdk::ads
