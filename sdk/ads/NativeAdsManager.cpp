/*
 * Exposes a banner strip and full-screen native ads as Java methods, which the constructor binds
 * by name. Loading a strip or creating an ad is refused until initializeSdk has been called with
 * an activity. A new strip waits in loading_ and moves to shown_ only when its load succeeds, so
 * the old strip stays up meanwhile and also survives a failed load. The strip's results leave as
 * messages to one named game object, while full-screen ads answer through the listeners they are
 * given.
 */
#include "sdk/ads/NativeAdsManager.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/NativeFullScreenAd.h"
#include "sdk/bridge/HostMessages.h"

#include <nlohmann/json.hpp>

namespace sdk::ads {
namespace {

using bridge::Arg;
using bridge::JavaArgs;
using bridge::JavaValue;

void Answer(const char* method, std::string argument) {
    bridge::HostMessages::Send(NativeAdsManager::kCallbackObject, method, std::move(argument));
}

class ManagerClass : public bridge::JavaObject {
public:
    ManagerClass() : JavaObject(NativeAdsManager::kClassName) {
        Define("getInstance", [](const JavaArgs&, bool&) -> JavaValue { return bridge::JavaRef(NativeAdsManager::Instance()); });
    }
};

// Holding the pointer in its own function lets Reset look for a manager without creating one.
std::shared_ptr<NativeAdsManager>& instanceSlot() {
    static std::shared_ptr<NativeAdsManager> m;
    return m;
}

} // namespace

bridge::JavaRef NativeAdsManager::ClassObject() {
    static bridge::JavaRef c = std::make_shared<ManagerClass>();
    return c;
}

std::shared_ptr<NativeAdsManager> NativeAdsManager::Instance() {
    auto& m = instanceSlot();
    if (!m) m = std::make_shared<NativeAdsManager>();
    return m;
}

void NativeAdsManager::Reset() {
    auto& m = instanceSlot();
    if (!m) return;
    // The manager is cleared in place, not replaced, so references handed out by getInstance still
    // point at the current one.
    m->HideNativeBanner();
    m->initialized_ = false;
}

NativeAdsManager::NativeAdsManager() : JavaObject(kClassName) {
    Define("initializeSdk", [this](const JavaArgs& a, bool& ok) -> JavaValue {
        const bridge::JavaRef* activity = Arg<bridge::JavaRef>(a, 0);
        // Both a missing argument and a null reference fail the call and leave the manager
        // unstarted.
        if (!activity || !*activity) {
            ok = false;
            return {};
        }
        initialized_ = true;
        return {};
    });
    Define("LoadNativeBanner", [this](const JavaArgs& a, bool& ok) -> JavaValue {
        if (const std::string* id = Arg<std::string>(a, 0)) LoadNativeBanner(*id);
        else ok = false;
        return {};
    });
    Define("HideNativeBanner", [this](const JavaArgs&, bool&) -> JavaValue {
        HideNativeBanner();
        return {};
    });
    Define("CreateNativeAdFullScreen",
           [this](const JavaArgs& a, bool& ok) -> JavaValue { return CreateNativeAdFullScreen(a, ok); });
}

bool NativeAdsManager::Ready(const char* method) const {
    if (!initialized_) engine::Log::Warning(std::string("[NativeAdsManager] ") + method + " before initializeSdk; refused");
    return initialized_;
}

void NativeAdsManager::LoadNativeBanner(const std::string& unitId) {
    if (!Ready("LoadNativeBanner")) return;
    // A second load before the first has answered abandons the first; only the newest request can
    // become the strip.
    if (loading_) loading_->Destroy();
    // A small banner's size and place: centred at the bottom, clear of the screens' corners.
    auto view = BannerView::Create(unitId, AdSize::Banner(), AdPosition::Bottom);
    view->label = "Native ad  -  Sponsored";
    loading_ = view;
    // The callbacks are stored in the view itself, so capturing it strongly would form a cycle
    // that keeps it alive for good.
    std::weak_ptr<BannerView> weak = view;
    view->OnBannerAdLoaded = [this, weak, unitId] {
        auto v = weak.lock();
        // An answer counts only for the view still in loading_; one that was replaced or hidden in
        // the meantime is ignored.
        if (!v || v != loading_) return;
        if (shown_) shown_->Destroy();
        shown_ = std::move(loading_);
        loading_.reset();
        Answer("OnAndroidNativeAdLoaded", unitId);
        Answer("OnAndroidNativeAdImpression", unitId);
    };
    view->OnBannerAdLoadFailed = [this, weak, unitId](AdError e) {
        // Besides the check below, this strong reference keeps the view alive while loading_ lets
        // go of it.
        auto v = weak.lock();
        if (!v || v != loading_) return;
        v->Destroy();
        loading_.reset();
        Answer("OnAndroidFailedToLoad", nlohmann::json{{"adUnit", unitId}, {"message", e.code}}.dump());
    };
    view->OnAdPaid = [unitId](AdValue value) {
        Answer("OnImpressAds",
               nlohmann::json{{"adUnit", unitId}, {"adValue", value.valueMicros}, {"currencyCode", value.currencyCode}}
                   .dump());
    };
    view->OnClicked = [this] { ClickBanner(); };
    view->LoadAd({});
}

void NativeAdsManager::HideNativeBanner() {
    // The pending view goes too, otherwise a load under way would bring a strip up after the hide.
    for (auto* v : {&shown_, &loading_}) {
        if (*v) (*v)->Destroy();
        v->reset();
    }
}

void NativeAdsManager::ClickBanner() {
    if (!shown_) return;
    // The id is copied because the strip may be hidden or replaced before the second message goes
    // out a second later.
    std::string id = shown_->unitId();
    Answer("OnAndroidNativeAdClicked", id);
    AdNetwork::Post(1, [id] { Answer("OnAndroidNativeAdClickClosed", id); });
}

bridge::JavaRef NativeAdsManager::CreateNativeAdFullScreen(const JavaArgs& a, bool& ok) {
    const std::string* id = Arg<std::string>(a, 0);
    const bridge::ProxyRef* adListener = Arg<bridge::ProxyRef>(a, 1);
    const bridge::ProxyRef* closeListener = Arg<bridge::ProxyRef>(a, 2);
    const int *timeLeft = Arg<int>(a, 3), *timeVisible = Arg<int>(a, 4), *timeEnable = Arg<int>(a, 5);
    bool listenersFit = adListener && *adListener && (*adListener)->interfaceName() == kAdCallbackListener &&
                        closeListener && *closeListener && (*closeListener)->interfaceName() == kAdCloseListener;
    // Arguments are checked before the started state, so the caller can tell the cases apart: a
    // wrong call sets ok to false, while a call made too early returns null and leaves ok alone.
    if (!id || !listenersFit || !timeLeft || !timeVisible || !timeEnable) {
        ok = false;
        return nullptr;
    }
    if (!Ready("CreateNativeAdFullScreen")) return nullptr;
    return std::make_shared<NativeFullScreenAd>(*id, *adListener, *closeListener, *timeLeft, *timeVisible, *timeEnable);
}

} // namespace sdk::ads
