#pragma once
// The game's handle of one full-screen ad of the native-ads plug-in: the plug-in's Java
// object and the two listener proxies given to it, tagged with a number that tells its
// events from those of the handle that replaces it. Main thread.
#include "services/ads/AdCallbackProxy.h"
#include "services/ads/AdCloseProxy.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Pelko {

class NativeAdFullScreen {
public:
    sdk::bridge::JavaRef NativeAdFullScreenObject;
    std::shared_ptr<Pelko::AdCloseProxy> AdCloseProxy;
    std::shared_ptr<Pelko::AdCallbackProxy> NativeAdAdCallback;
    std::shared_ptr<Pelko::AdCallbackProxy> NativeAdEndCardAdCallback;  // no end cards: never set
    uint64_t tag = 0;

    void loadNativeAds();
    void showNativeAds();
    void LoadNativeAdsEndCard();
    void CloseNative();
    void setIsUsingEndCardNativeAds(bool value);
    void setShowingFakeNextView(bool value);
    void setNativeAdsLayout(const std::string& layout);
    // The screen's DPI; 160 when the screen reports none.
    void SetDPI(float dpi);
};

} // namespace Pelko
