#pragma once
// What the interstitial and rewarded units share: the waterfall of unit ids tried in
// tier order on failure, failure capping on the monotonic clock, the load request to the
// network with its answer handed to the main thread, and the runner of ad-event bodies
// (main thread, through the hub's ExecuteAction, and not at all once the unit or its hub
// is gone). The unit keeps its own fields; Tiers points at them. Main thread; include
// from .cpp files only.
#include "engine/core/DateTime.h"
#include "sdk/ads/FullScreenAd.h"
#include "services/ads/AdsBinding.h"
#include "services/ads/AdsController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pelko::AdWaterfall {

struct Tiers {
    const std::vector<std::string>& ids;
    int& retry;
    int& failCount;
    bool cappingFail;
    float cappingTime;  // s
    double& timeLoad;   // monotonic s of the last request
};

// The id to request now (resetting to the first tier when asked), or none: the tiers are
// used up, or every tier failed within the capping time. Stamps timeLoad when it gives one.
std::optional<std::string> NextId(Tiers t, bool reset);
// Counts a failed load; true when a next tier is left, and moves to it.
bool NextTier(Tiers t);

using LoadAnswer = std::function<void(std::shared_ptr<sdk::ads::FullScreenAd>, std::optional<sdk::ads::AdError>)>;
// Loads the id (blanks trimmed); the answer reaches `onLoaded` on the main thread.
void Request(sdk::ads::AdFormat format, const std::string& id, LoadAnswer onLoaded);

// Binds a unit's load answer: stale answers (a gone unit) destroy their ad.
template <class Unit>
LoadAnswer AnswerTo(std::weak_ptr<Unit> weak, uint64_t request) {
    return [weak, request](std::shared_ptr<sdk::ads::FullScreenAd> ad, std::optional<sdk::ads::AdError> error) {
        if (auto self = weak.lock()) self->OnLoaded(request, ad, error);
        else if (ad) ad->Destroy();
    };
}

template <class Unit>
using EventBody = std::function<void(Unit&, AdsController&)>;

// Runs each event body on the main thread at the next frame (ExecuteAction).
template <class Unit>
std::function<void(EventBody<Unit>)> EventRunner(std::weak_ptr<Unit> weak) {
    return [weak](EventBody<Unit> body) {
        AdsBinding::OnMain([weak, body] {
            auto self = weak.lock();
            AdsController* h = self ? self->hub.get() : nullptr;
            if (!h) return;
            h->ExecuteAction([weak, body] {
                auto again = weak.lock();
                AdsController* hh = again ? again->hub.get() : nullptr;
                if (hh) body(*again, *hh);
            });
        });
    };
}

} // namespace Pelko::AdWaterfall
