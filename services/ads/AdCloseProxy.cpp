/*
 * Passes the plug-in's one close call on to the main thread, where OnAdClosedEvent runs if it is
 * set, and logs any other method name without acting on it.
 */
#include "services/ads/AdCloseProxy.h"

#include "engine/core/Log.h"
#include "sdk/ads/NativeAdsManager.h"
#include "services/ads/AdsBinding.h"

#include <memory>

namespace Pelko {

AdCloseProxy::AdCloseProxy() : JavaProxy(sdk::ads::NativeAdsManager::kAdCloseListener) {}

void AdCloseProxy::Invoke(std::string_view method, const sdk::bridge::JavaArgs&) {
    if (method != "onAdClosed") {
        engine::Log::Warning("[AdCloseProxy] " + std::string(method) + ": not a listener call; ignored");
        return;
    }
    std::weak_ptr<AdCloseProxy> weak = std::static_pointer_cast<AdCloseProxy>(shared_from_this());
    // Only a weak handle waits in the queue, so a proxy released before its turn raises nothing.
    AdsBinding::OnMain([weak] {
        if (auto self = weak.lock(); self && self->OnAdClosedEvent) self->OnAdClosedEvent();
    });
}

} // namespace Pelko
