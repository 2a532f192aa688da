#pragma once
// The native-ads plug-in's full-screen ad (Java class
// com.pelko.kestrelbridge.Core.NativeAdFullScreen), made by NativeAdsManager's
// CreateNativeAdFullScreen with its unit id, an AdCallbackListener and an AdCloseListener
// proxy and three times in seconds:
//   timeLeft          how long the ad runs (its countdown); 0: the unit's "showSeconds"
//   timeVisibleClose  when the close button appears; 0: at once
//   timeEnableClose   when it can be pressed; 0: when the run ends (at once with the
//                     unit's "closeEarly")
// What it serves comes from the ads section of the services settings, as for the
// network's own ads (fill, errorCode, showErrorCode, loadSeconds, paidMicros, currency).
//
// Java methods: loadNativeAds, showNativeAds, loadNativeAdsEndCard, closeNative,
// setIsUsingEndCardNativeAds(bool), setShowingFakeNextView(bool),
// setNativeAdsLayout(string), SetDPI(float). The listeners are called on the plug-in's
// worker thread (the stand-in network's), in the order things happen: onAdLoaded or
// onAdFailedToLoad for a load; onAdOpened, onAdDisplayed and onPaidAdImpression for a
// show, then onAdClosed on the close listener, or onAdDisplayedFailed. After a close
// the object can load again. Java calls: main thread.
#include "sdk/ads/AdNetwork.h"
#include "sdk/bridge/JavaBridge.h"

#include <mutex>
#include <string>

namespace sdk::ads {

class NativeFullScreenAd : public bridge::JavaObject {
public:
    static constexpr const char* kClassName = "com.pelko.kestrelbridge.Core.NativeAdFullScreen";

    NativeFullScreenAd(std::string unitId, bridge::ProxyRef adListener, bridge::ProxyRef closeListener, int timeLeft,
                       int timeVisibleClose, int timeEnableClose);

    const std::string& unitId() const { return unitId_; }
    // The shown ad's timing, in seconds from its start.
    float runSeconds() const;
    float closeVisibleAt() const;
    float closeUsableAt() const;
    const std::string& layout() const { return layout_; }

    // The card reports what happened on screen (main thread).
    void ReportClicked();
    void ReportClosed();

private:
    void Load();
    void Show();
    void Close();
    // Calls a listener method on the plug-in's worker.
    void Notify(const bridge::ProxyRef& listener, std::string method, bridge::JavaArgs args);

    std::string unitId_;
    bridge::ProxyRef adListener_, closeListener_;
    int timeLeft_, timeVisibleClose_, timeEnableClose_;
    std::string layout_ = "default";
    bool endCard_ = false, fakeNextView_ = false;
    float dpi_ = 160;
    mutable std::mutex mutex_;  // the load answer lands on the worker
    bool loaded_ = false;
    UnitBehaviour behaviour_;
};

} // namespace sdk::ads
