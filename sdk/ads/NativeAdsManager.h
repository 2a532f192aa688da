#pragma once
// The stand-in for the maker's native-ads plug-in (Java class
// com.pelko.kestrelbridge.Core.NativeAdsManager), on the stand-in Java bridge.
//
// Static getInstance gives the one manager. Its Java methods:
//   initializeSdk(activity)     starts it; every other call before it is refused (logged)
//   LoadNativeBanner(id)        loads a native banner strip along the bottom of the screen
//                               (the plug-in's own view, drawn with the network's banners);
//                               a newly loaded strip replaces the one shown
//   HideNativeBanner()          removes the strip
//   CreateNativeAdFullScreen(id, AdCallbackListener, AdCloseListener, int timeLeft,
//                            int timeVisibleClose, int timeEnableClose)
//                               a NativeFullScreenAd, not loaded yet
// What a unit id serves comes from the ads section of the services settings, as for the
// network's ads. The strip answers through the host's message facility on the game
// object kCallbackObject, with one string each:
//   OnAndroidNativeAdLoaded(id), OnAndroidNativeAdImpression(id) when it shows,
//   OnImpressAds({"adUnit", "adValue" (millionths), "currencyCode"}) for its paid value,
//   OnAndroidFailedToLoad({"adUnit", "message" (the error code)}),
//   OnAndroidNativeAdClicked(id) on a click, and OnAndroidNativeAdClickClosed(id) when
//   what the click opened is closed (a second later).
// Java calls: main thread.
#include "sdk/bridge/JavaBridge.h"

#include <memory>
#include <string>

namespace sdk::ads {

class BannerView;

class NativeAdsManager : public bridge::JavaObject {
public:
    static constexpr const char* kClassName = "com.pelko.kestrelbridge.Core.NativeAdsManager";
    static constexpr const char* kAdCallbackListener = "com.pelko.kestrelbridge.Adapter.AdCallbackListener";
    static constexpr const char* kAdCloseListener = "com.pelko.kestrelbridge.Adapter.AdCloseListener";
    static constexpr const char* kCallbackObject = "AdsController";

    static bridge::JavaRef ClassObject();
    static std::shared_ptr<NativeAdsManager> Instance();
    // Back to a plug-in that never started, with no strip (shutdown, between tests).
    static void Reset();

    bool initialized() const { return initialized_; }
    // The strip on screen, or null.
    std::shared_ptr<BannerView> banner() const { return shown_; }
    // A click on the strip (its panel's button, tests).
    void ClickBanner();

    NativeAdsManager();

private:
    bool Ready(const char* method) const;
    void LoadNativeBanner(const std::string& unitId);
    void HideNativeBanner();
    bridge::JavaRef CreateNativeAdFullScreen(const bridge::JavaArgs& args, bool& ok);

    bool initialized_ = false;
    std::shared_ptr<BannerView> shown_, loading_;
};

} // namespace sdk::ads
