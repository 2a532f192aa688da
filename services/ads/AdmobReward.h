#pragma once
// One rewarded unit of the ads hub: its waterfall, failure capping and held ad, as
// AdmobInter's. A shown ad's reward is bound to the reason it was asked for, and is paid
// once. Main thread.
#include "engine/core/Ref.h"
#include "sdk/ads/FullScreenAd.h"
#include "services/ads/ADTYPE.h"
#include "services/ads/AdsNames.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Pelko {

class AdsController;
namespace AdWaterfall {
struct Tiers;
}

class AdmobReward : public std::enable_shared_from_this<AdmobReward> {
public:
    RewardName rewardName = RewardName::None;
    bool preload = false;
    std::vector<std::string> rw_android;  // the waterfall, in tier order
    std::vector<std::string> rw_ios;      // never read
    bool cappingFail = false;
    float cappingTime = 30;  // s
    int failCount = 0;
    std::string logPrefix = "[AdsController] ";
    std::string currentPlacement = "start";
    std::shared_ptr<sdk::ads::FullScreenAd> rewardedAd;
    double timeLoad = -std::numeric_limits<double>::infinity();  // monotonic s of the last request
    int rewardRetry = 0;
    bool isLoading = false;

    engine::Ref<AdsController> hub;

    std::string Reward_name() const { return ToString(rewardName); }
    bool IsReady() const;
    // True from the show until the ad closes or fails.
    bool isShowing() const { return showing_; }
    void ShowAdmobReward(std::function<void()> OnSuccess, const std::string& place);
    void LoadAdmobReward(bool reset);
    void RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad);
    void SetAdUnit(const std::string& adUnit, int index);

    // The network's answer to a load request (AdWaterfall).
    void OnLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                  std::optional<sdk::ads::AdError> error);

private:
    AdWaterfall::Tiers Tiers();
    void Earned(ADTYPE reason, std::function<void()> OnSuccess);
    // Once per show, when it closed or failed: the hub hears of a show that paid nothing.
    void ReportUnpaid(AdsController& h);
    uint64_t request_ = 0;
    bool showing_ = false;
    ADTYPE showReason_ = ADTYPE::None;
    std::shared_ptr<std::atomic<bool>> showPaid_;  // the running show's paid flag
};

} // namespace Pelko
