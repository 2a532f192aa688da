#pragma once
// The game's AdCloseListener for the native-ads plug-in's full-screen ads: onAdClosed,
// called on the plug-in's worker thread, raises OnAdClosedEvent on the main thread after
// whatever the proxy's listener calls before it. Handler: main thread.
#include "sdk/bridge/JavaBridge.h"

#include <functional>

namespace Pelko {

class AdCloseProxy : public sdk::bridge::JavaProxy {
public:
    AdCloseProxy();
    std::function<void()> OnAdClosedEvent;
    void Invoke(std::string_view method, const sdk::bridge::JavaArgs& args) override;
};

} // namespace Pelko
