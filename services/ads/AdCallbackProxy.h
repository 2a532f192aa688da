#pragma once
// The game's AdCallbackListener for the native-ads plug-in's full-screen ads. The plug-in
// calls its Java methods on its own worker thread; each call is handed to the main thread
// (in the order the plug-in made them) and there raises the game event of the same
// meaning, when it has a handler. Handlers: set and read on the main thread.
#include "sdk/bridge/JavaBridge.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Pelko {

// A paid impression as the plug-in reports it.
struct NativeAdsInfo {
    std::string adUnit;
    int64_t adValue = 0;  // millionths of the currency unit
    std::string currencyCode;
    int precisionType = 0;
    std::string mediationAdapterName;
};

class AdCallbackProxy : public sdk::bridge::JavaProxy {
public:
    AdCallbackProxy();

    std::function<void(const std::string& adUnit)> OnAdLoadedEvent;
    std::function<void(const NativeAdsInfo& info)> OnPaidAdImpressionEvent;
    std::function<void(const std::string& adUnit, const std::string& error)> OnAdFailedToLoadEvent;
    std::function<void(const std::string& adUnit)> OnAdClickedEvent;
    std::function<void(const std::string& adUnit)> OnAdDisplayedEvent;
    std::function<void(const std::string& adUnit)> OnAdOpenedEvent;
    std::function<void(const std::string& adUnit, const std::string& error)> OnAdDisplayFailedEvent;
    std::function<void(const std::string& adUnit)> OnAdSwipeGestureClickedEvent;

    // The plug-in's thread.
    void Invoke(std::string_view method, const sdk::bridge::JavaArgs& args) override;
};

} // namespace Pelko
