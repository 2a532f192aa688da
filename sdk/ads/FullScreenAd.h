#pragma once
// One full-screen ad of the stand-in network: interstitial, rewarded or app-open.
//
// Load answers on the network's worker thread (or through the main-thread dispatcher
// when MobileAds::SetRaiseAdEventsOnMainThread is on), after the unit's load delay, with
// an ad or an error. Show puts the ad on the stand-in's overlay above every screen; its
// events (opened, paid, earned, closed, failed to show) arrive the same way as the load
// answer. Set the event handlers before Show, on the main thread; Show, Destroy and
// CanShowAd are main-thread calls.
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk::ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
    // An ad stays showable this long after its load (s, monotonic).
    static constexpr double kExpirySeconds = 3600;

    static void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    const UnitBehaviour& behaviour() const { return behaviour_; }
    const std::string& placement() const { return placement_; }

    // Loaded, not yet shown, not destroyed, not expired.
    bool CanShowAd() const;
    // What the stand-in's ad shows as its placement (the real networks take it as custom data).
    void SetPlacement(std::string placement) { placement_ = std::move(placement); }
    // Puts the ad on screen; a rewarded ad calls onEarned when its countdown ends.
    void Show(std::function<void(Reward)> onEarned = nullptr);
    void Destroy();

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(AdError)> OnAdFullScreenContentFailed;
    std::function<void(AdValue)> OnAdPaid;

    // The overlay reports what happened on screen (main thread).
    void ReportOpened();
    void ReportEarned(std::function<void(Reward)> onEarned);
    void ReportClosed();

    FullScreenAd(AdFormat format, std::string unitId, UnitBehaviour behaviour);

private:
    void Deliver(std::function<void()> event);

    AdFormat format_;
    std::string unitId_;
    UnitBehaviour behaviour_;
    std::string placement_;
    double loadedAt_ = 0;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};

} // namespace sdk::ads
