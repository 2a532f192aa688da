#pragma once
// One interstitial unit of the ads hub: its waterfall of unit ids (tried in order on
// failure), its failure capping, the ad it holds and the completion of a shown ad.
// Held by the hub through shared_ptr; the network's answers hold weak handles and a
// request number, so an answer for a gone unit or a superseded request is dropped.
// Main thread.
#include "engine/core/Ref.h"
#include "sdk/ads/FullScreenAd.h"
#include "services/ads/AdsNames.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Pelko {

class AdsController;

class AdmobInter : public std::enable_shared_from_this<AdmobInter> {
public:
    InterName interName = InterName::None;
    bool preload = false;    // reload after every show and keep one ready
    bool useNative = false;  // served by the native-ads plug-in (not in this build)
    std::vector<std::string> inter_android;  // the waterfall, in tier order
    std::vector<std::string> inter_ios;      // never read
    bool cappingFail = false;
    float cappingTime = 30;  // s
    int failCount = 0;
    std::string logPrefix = "[AdsController] ";
    std::string currentPlacement = "start";
    double timeLoad = -std::numeric_limits<double>::infinity();  // monotonic s of the last request
    std::function<void()> OnInterComplete;  // the completion of the shown ad
    std::shared_ptr<sdk::ads::FullScreenAd> inter;
    int interRetry = 0;
    bool isLoading = false;
    bool isReady = false;  // the plug-in path's readiness

    engine::Ref<AdsController> hub;  // set by the hub when it takes the unit

    std::string Inter_name() const { return ToString(interName); }
    bool IsReady() const;
    void ShowAdmobInter(std::function<void()> onSuccess, const std::string& place);
    void LoadAdmobInter(bool reset);
    void RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad);
    // Replaces the id at index, or appends it when index is past the end.
    void SetAdUnit(const std::string& adUnit, int index);

private:
    void OnLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                  std::optional<sdk::ads::AdError> error);
    void Completed();  // runs and clears OnInterComplete
    uint64_t request_ = 0;
};

} // namespace Pelko
