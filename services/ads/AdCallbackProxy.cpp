/*
 * Turns a listener call, which arrives as a method name and a list of untyped arguments, into one
 * of the proxy's typed events. Invoke looks the name up in two tables that map it to a handler
 * member, and treats the paid impression separately because its arguments differ in kind. The
 * arguments are checked and copied on the calling thread; the handler is looked at and run through
 * AdsBinding::OnMain.
 */
#include "services/ads/AdCallbackProxy.h"

#include "engine/core/Log.h"
#include "sdk/ads/NativeAdsManager.h"
#include "services/ads/AdsBinding.h"

#include <memory>

namespace Pelko {
namespace {

using sdk::bridge::Arg;

using OneText = std::function<void(const std::string&)> AdCallbackProxy::*;
using TwoTexts = std::function<void(const std::string&, const std::string&)> AdCallbackProxy::*;

// The interface's methods that carry the ad unit, and those that add an error text.
constexpr std::pair<std::string_view, OneText> kOneText[] = {
    {"onAdLoaded", &AdCallbackProxy::OnAdLoadedEvent},
    {"onAdClicked", &AdCallbackProxy::OnAdClickedEvent},
    {"onAdDisplayed", &AdCallbackProxy::OnAdDisplayedEvent},
    {"onAdOpened", &AdCallbackProxy::OnAdOpenedEvent},
    {"onAdSwipeGestureClicked", &AdCallbackProxy::OnAdSwipeGestureClickedEvent},
};
constexpr std::pair<std::string_view, TwoTexts> kTwoTexts[] = {
    {"onAdFailedToLoad", &AdCallbackProxy::OnAdFailedToLoadEvent},
    {"onAdDisplayedFailed", &AdCallbackProxy::OnAdDisplayFailedEvent},
};

// Ends a call with an unknown name or with an argument that is absent or of the wrong kind: it is
// logged and no handler runs.
void Refuse(std::string_view method) {
    engine::Log::Warning("[AdCallbackProxy] " + std::string(method) + ": not a listener call; ignored");
}

} // namespace

AdCallbackProxy::AdCallbackProxy() : JavaProxy(sdk::ads::NativeAdsManager::kAdCallbackListener) {}

void AdCallbackProxy::Invoke(std::string_view method, const sdk::bridge::JavaArgs& args) {
    // shared_from_this needs the proxy to be owned by a shared_ptr already. The queued call holds
    // it weakly, so a proxy released in the meantime is not kept alive and its event is dropped.
    std::weak_ptr<AdCallbackProxy> weak = std::static_pointer_cast<AdCallbackProxy>(shared_from_this());
    const std::string* unit = Arg<std::string>(args, 0);
    for (auto& [name, event] : kOneText) {
        if (name != method) continue;
        if (!unit) return Refuse(method);
        // The text is copied into the closure because the pointer leads into args, which need not
        // outlive this call.
        AdsBinding::OnMain([weak, event, unit = *unit] {
            // The handler is tested here and not before queuing, since handlers belong to the main
            // thread.
            if (auto self = weak.lock(); self && ((*self).*event)) ((*self).*event)(unit);
        });
        return;
    }
    for (auto& [name, event] : kTwoTexts) {
        if (name != method) continue;
        const std::string* error = Arg<std::string>(args, 1);
        if (!unit || !error) return Refuse(method);
        AdsBinding::OnMain([weak, event, unit = *unit, error = *error] {
            if (auto self = weak.lock(); self && ((*self).*event)) ((*self).*event)(unit, error);
        });
        return;
    }
    if (method == "onPaidAdImpression") {
        const int64_t* value = Arg<int64_t>(args, 1);
        const std::string* currency = Arg<std::string>(args, 2);
        const int* precision = Arg<int>(args, 3);
        const std::string* adapter = Arg<std::string>(args, 4);
        // All five arguments must be there, or the impression is refused whole. A value of 2500
        // with currency USD stands for 0.0025 dollars.
        if (!unit || !value || !currency || !precision || !adapter) return Refuse(method);
        NativeAdsInfo info{*unit, *value, *currency, *precision, *adapter};
        AdsBinding::OnMain([weak, info] {
            if (auto self = weak.lock(); self && self->OnPaidAdImpressionEvent) self->OnPaidAdImpressionEvent(info);
        });
        return;
    }
    Refuse(method);
}

} // namespace Pelko
