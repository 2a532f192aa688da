// The plug-in path of an interstitial unit: a full-screen ad of the native-ads plug-in
// instead of the network's interstitial. The plug-in answers through the two listener
// proxies; every proxy event is tagged with the ad it came from, so the events of an ad
// replaced by a newer one change nothing, except that the end of a show still on screen
// still ends it (sound, time and the completion come back).
#include "foundation/data/DataManager.h"
#include "services/ads/AdmobInter.h"
#include "services/ads/AdsController.h"
#include "services/ads/NativeAdFullScreen.h"

#include "engine/core/Log.h"

namespace Pelko {

bool AdmobInter::UsesNative() const {
    AdsController* h = hub.get();
    return useNative && h && h->UseNative();
}

void AdmobInter::LoadAndroidInter() {
    AdsController* h = hub.get();
    if (!h) return;
    isLoading = true;
    const GameConfig* c = DataManager::Instance() ? &DataManager::Instance()->_gameConfig : nullptr;
    std::shared_ptr<NativeAdFullScreen> ad;
    if (!inter_android.empty())
        ad = CreateNativeAdFullScreenWithOutEndCard(inter_android.front(), c ? c->TimeLeftNativeAds : 5,
                                                    c ? c->TimeVisibleClose : 2, c ? c->TimeEnableClose : 3);
    if (!ad) {
        // Nothing can load: the unit is not ready, and a splash slot waiting on it still ends.
        engine::Log::Info(logPrefix + Inter_name() + (inter_android.empty() ? ": no unit id" : ": no native-ads plug-in") +
                          "; the native interstitial is not loaded");
        isLoading = false;
        isReady = false;
        h->LoadInterFail(interName);
        return;
    }
    ad->loadNativeAds();
}

std::shared_ptr<NativeAdFullScreen> AdmobInter::CreateNativeAdFullScreenWithOutEndCard(const std::string& adUnitId,
                                                                                       int timeLeftNativeAds,
                                                                                       int timeVisibleClose,
                                                                                       int timeEnableClose) {
    AdsController* h = hub.get();
    sdk::bridge::JavaRef manager = h ? h->_nativeAdsManager : nullptr;
    if (!manager) return nullptr;
    auto callback = std::make_shared<AdCallbackProxy>();
    auto close = std::make_shared<AdCloseProxy>();
    sdk::bridge::JavaValue object =
        manager->Call("CreateNativeAdFullScreen",
                      {adUnitId, sdk::bridge::ProxyRef(callback), sdk::bridge::ProxyRef(close), timeLeftNativeAds,
                       timeVisibleClose, timeEnableClose});
    auto* javaObject = std::get_if<sdk::bridge::JavaRef>(&object);
    if (!javaObject || !*javaObject) return nullptr;
    auto ad = std::make_shared<NativeAdFullScreen>();
    ad->NativeAdFullScreenObject = *javaObject;
    ad->AdCloseProxy = close;
    ad->NativeAdAdCallback = callback;
    ad->tag = ++naAdTag_;
    _naAd = ad;  // the previous ad's events are ignored from now on
    ConnectNative(ad);
    return ad;
}

void AdmobInter::ConnectNative(const std::shared_ptr<NativeAdFullScreen>& ad) {
    std::weak_ptr<AdmobInter> weak = weak_from_this();
    uint64_t tag = ad->tag;
    // The unit when the event comes from its current ad; null (logged) otherwise.
    auto current = [weak, tag](const char* event) -> AdmobInter* {
        auto self = weak.lock();
        if (!self || !self->hub) return nullptr;
        if (self->_naAd && self->_naAd->tag == tag) return self.get();
        self->hub->Debug(std::string(event) + " of a replaced native ad; ignored");
        return nullptr;
    };
    // The end of a show: from a replaced ad it still ends the show that ad is on screen for.
    auto ending = [weak, tag, current](const char* event) -> AdmobInter* {
        auto self = weak.lock();
        if (self && self->hub && tag == self->shownNaAdTag_ && !(self->_naAd && self->_naAd->tag == tag)) {
            self->EndReplacedShow(event);
            return nullptr;
        }
        return current(event);
    };
    AdCallbackProxy& cb = *ad->NativeAdAdCallback;
    cb.OnAdLoadedEvent = [current](const std::string& unit) {
        if (AdmobInter* u = current("OnAdLoadedEvent")) u->OnAdLoadedEvent(unit);
    };
    cb.OnPaidAdImpressionEvent = [current](const NativeAdsInfo& info) {
        if (AdmobInter* u = current("OnPaidAdImpressionEvent")) u->OnPaidAdImpressionEvent(info);
    };
    cb.OnAdFailedToLoadEvent = [current](const std::string& unit, const std::string& error) {
        if (AdmobInter* u = current("OnAdFailedToLoadEvent")) u->OnAdFailedToLoadEvent(unit, error);
    };
    cb.OnAdClickedEvent = [current](const std::string& unit) {
        if (AdmobInter* u = current("OnAdClickedEvent")) u->OnAdClickedEvent(unit);
    };
    cb.OnAdDisplayedEvent = [current](const std::string& unit) {
        if (AdmobInter* u = current("OnAdDisplayedEvent")) u->OnAdDisplayedEvent(unit);
    };
    cb.OnAdOpenedEvent = [current](const std::string& unit) {
        if (AdmobInter* u = current("OnAdOpenedEvent")) u->OnAdOpenedEvent(unit);
    };
    cb.OnAdDisplayFailedEvent = [ending](const std::string& unit, const std::string& error) {
        if (AdmobInter* u = ending("OnAdDisplayFailedEvent")) u->OnAdDisplayFailedEvent(unit, error);
    };
    cb.OnAdSwipeGestureClickedEvent = [current](const std::string& unit) {
        if (AdmobInter* u = current("OnAdSwipeGestureClickedEvent")) u->OnAdSwipeGestureClickedEvent(unit);
    };
    // The close listener brings sound and time back before the unit hears of the close.
    ad->AdCloseProxy->OnAdClosedEvent = [ending] {
        if (AdmobInter* u = ending("OnAdClosedEvent")) {
            u->hub->OpenGameSound();
            u->OnAdClosedEvent();
        }
    };
}

void AdmobInter::ShowNative(std::function<void()> onSuccess) {
    AdsController* h = hub.get();
    if (!isReady || !_naAd) {
        h->Debug("Admob " + Inter_name() + " native not ready");
        if (onSuccess) onSuccess();
        if (preload) LoadAndroidInter();  // a new plug-in ad
        return;
    }
    h->MuteGameSound();
    OnInterComplete = onSuccess ? std::move(onSuccess) : [] {};
    shownNaAdTag_ = _naAd->tag;
    _naAd->showNativeAds();
}

void AdmobInter::EndReplacedShow(const char* why) {
    AdsController* h = hub.get();
    h->Debug(std::string(why) + " of a replaced native ad ends its show");
    shownNaAdTag_ = 0;
    h->OpenGameSound();
    Completed();
}

void AdmobInter::OnAdLoadedEvent(const std::string&) {
    isLoading = false;
    isReady = true;
    hub->LoadInterSuccess(interName);
    hub->Debug("OnAdLoadedEvent");
}

void AdmobInter::OnAdFailedToLoadEvent(const std::string&, const std::string& error) {
    isLoading = false;
    isReady = false;
    hub->LoadInterFail(interName);
    hub->Debug("OnAdFailedToLoadEvent: " + error);
}

void AdmobInter::OnAdDisplayFailedEvent(const std::string&, const std::string& error) {
    isReady = false;
    hub->Debug("OnAdDisplayFailedEvent: " + error);
    shownNaAdTag_ = 0;
    hub->OpenGameSound();
    Completed();
}

void AdmobInter::OnAdClosedEvent() {
    hub->Debug("OnAdClosedEvent");
    isReady = false;
    shownNaAdTag_ = 0;
    Completed();
    if (preload && _naAd) {
        isLoading = true;
        _naAd->loadNativeAds();
    }
}

void AdmobInter::OnAdDisplayedEvent(const std::string&) { hub->Debug("OnAdImpressionEvent"); }
void AdmobInter::OnAdOpenedEvent(const std::string&) { hub->Debug("OnAdOpenedEvent"); }
void AdmobInter::OnAdClickedEvent(const std::string&) { hub->Debug("OnAdsClicked"); }
void AdmobInter::OnAdSwipeGestureClickedEvent(const std::string&) { hub->Debug("OnAdSwipeGestureClickedEvent!"); }

void AdmobInter::OnPaidAdImpressionEvent(const NativeAdsInfo& info) {
    hub->Debug("OnPaidAdImpressionEvent: adUnit:" + info.adUnit + " | mediationAdapterName:" +
               info.mediationAdapterName + " | adValue:" + std::to_string(info.adValue));
}

} // namespace Pelko
