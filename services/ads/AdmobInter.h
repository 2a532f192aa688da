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
class NativeAdFullScreen;
struct NativeAdsInfo;
namespace AdWaterfall {
struct Tiers;
}

class AdmobInter : public std::enable_shared_from_this<AdmobInter> {
public:
    InterName interName = InterName::None;
    bool preload = false;    // reload after every show and keep one ready
    bool useNative = false;  // served by the native-ads plug-in's full-screen ad (with GameConfig.UseNative)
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
    std::shared_ptr<NativeAdFullScreen> _naAd;  // the plug-in path's ad

    engine::Ref<AdsController> hub;  // set by the hub when it takes the unit

    std::string Inter_name() const { return ToString(interName); }
    bool IsReady() const;
    void ShowAdmobInter(std::function<void()> onSuccess, const std::string& place);
    void LoadAdmobInter(bool reset);
    void RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad);
    // Replaces the id at index, or appends it when index is past the end.
    void SetAdUnit(const std::string& adUnit, int index);

    // The network's answer to a load request (AdWaterfall).
    void OnLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                  std::optional<sdk::ads::AdError> error);

    // ---- the plug-in path (AdmobInterNative.cpp) ----------------------------------------
    // GameConfig.UseNative and this unit's useNative.
    bool UsesNative() const;
    // A new plug-in ad for the first id, loading; without an id or a plug-in the unit
    // ends not ready and the hub hears of a failed load.
    void LoadAndroidInter();
    std::shared_ptr<NativeAdFullScreen> CreateNativeAdFullScreenWithOutEndCard(const std::string& adUnitId,
                                                                               int timeLeftNativeAds,
                                                                               int timeVisibleClose,
                                                                               int timeEnableClose);
    void OnAdLoadedEvent(const std::string& adUnit);
    void OnPaidAdImpressionEvent(const NativeAdsInfo& info);
    void OnAdFailedToLoadEvent(const std::string& adUnit, const std::string& error);
    void OnAdClickedEvent(const std::string& adUnit);
    void OnAdDisplayedEvent(const std::string& adUnit);
    void OnAdOpenedEvent(const std::string& adUnit);
    void OnAdDisplayFailedEvent(const std::string& adUnit, const std::string& error);
    void OnAdSwipeGestureClickedEvent(const std::string& adUnit);
    void OnAdClosedEvent();

private:
    AdWaterfall::Tiers Tiers();
    void Completed();  // runs and clears OnInterComplete
    void ShowNative(std::function<void()> onSuccess);
    void ConnectNative(const std::shared_ptr<NativeAdFullScreen>& ad);
    // Ends the running plug-in show of a replaced ad (sound, time, the completion).
    void EndReplacedShow(const char* why);
    uint64_t request_ = 0;
    uint64_t naAdTag_ = 0;     // the tag of the last plug-in ad made
    uint64_t shownNaAdTag_ = 0;  // the plug-in ad on screen, 0: none
};

} // namespace Pelko
