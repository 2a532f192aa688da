// The ads hub's side of the native-ads plug-in: its start on the host's Java bridge, the
// native banner requests, and the plug-in's string callbacks, taken from a fixed table.
#include "services/ads/AdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/app/GameManager.h"
#include "sdk/ads/NativeAdsManager.h"
#include "sdk/bridge/HostMessages.h"
#include "sdk/bridge/HostPlayer.h"
#include "services/ads/AdNativeRecords.h"
#include "services/ads/AdmobNativeUI.h"
#include "services/analytics/FirebaseLogger.h"

#include <string_view>
#include <utility>

namespace Pelko {
namespace {

using PluginCallback = void (AdsController::*)(const std::string&);
// The callbacks the plug-in may call by name; any other name is refused.
constexpr std::pair<std::string_view, PluginCallback> kPluginCallbacks[] = {
    {"OnAndroidNativeAdLoaded", &AdsController::OnAndroidNativeAdLoaded},
    {"OnAndroidFailedToLoad", &AdsController::OnAndroidFailedToLoad},
    {"OnAndroidNativeAdImpression", &AdsController::OnAndroidNativeAdImpression},
    {"OnAndroidNativeAdClicked", &AdsController::OnAndroidNativeAdClicked},
    {"OnAndroidNativeAdClickClosed", &AdsController::OnAndroidNativeAdClickClosed},
    {"OnImpressAds", &AdsController::OnImpressAds},
};

sdk::bridge::JavaRef AsObject(const sdk::bridge::JavaValue& v) {
    // get_if yields null when the value holds another type, so a wrong kind of Java result becomes
    // an empty reference instead of an exception.
    auto* o = std::get_if<sdk::bridge::JavaRef>(&v);
    return o ? *o : nullptr;
}

void ShowNativeDefault() {
    if (GameManager* gm = GameManager::Instance()) gm->ShowNativeDefault();
}

} // namespace

void AdsController::InitAdsAndroid() {
    // A second call keeps the existing listener, so one plug-in message is not handled twice.
    // Listening starts before initializeSdk, so messages sent during the plug-in's start have a
    // receiver.
    if (!pluginMessages_) {
        engine::Ref<AdsController> self(this);
        // Messages are received under the game object's name, so renaming that object before this
        // point changes the address the plug-in has to use.
        pluginMessages_ = sdk::bridge::HostMessages::Listen(
            gameObject()->name(), [self](const std::string& method, const std::string& argument) {
                if (AdsController* h = self.get()) h->OnPluginMessage(method, argument);
            });
    }
    sdk::bridge::JavaRef player = sdk::bridge::JavaClass::Find(sdk::bridge::HostPlayer::kClassName);
    _activity = player ? AsObject(player->GetStatic("currentActivity")) : nullptr;
    // Leaving here or at the manager check below keeps initializeSdk from being called without its
    // activity or its target. RequestNativeAndroid and RemoveNativeAndroid test _nativeAdsManager
    // themselves for that reason.
    if (!_activity) {
        Debug("Native ads: could not get the current activity");
        return;
    }
    _nativeAdsManagerClass = sdk::bridge::JavaClass::Find(sdk::ads::NativeAdsManager::kClassName);
    _nativeAdsManager = _nativeAdsManagerClass ? AsObject(_nativeAdsManagerClass->CallStatic("getInstance")) : nullptr;
    if (!_nativeAdsManager) {
        Debug("Native ads: no native ads manager");
        return;
    }
    _nativeAdsManager->Call("initializeSdk", {_activity});
    Debug("Native ads manager initialized!");
}

AdmobNative* AdsController::FindNative(NativeName name) const {
    for (auto& u : NativeAds)
        if (u && u->nativeName == name) return u.get();
    return nullptr;
}

void AdsController::RequestNative(NativeName name, AdmobNativeUI* panel) {
    AdmobNative* unit = FindNative(name);
    if (!unit) return;
    // When the banner is switched off, the panel that would have held it is hidden as well, so no
    // empty frame stays on screen. The panel is optional and is not used for anything else here.
    if (name == NativeName::Native_Banner && !UseAdmobBanner()) {
        if (panel) panel->gameObject()->SetActive(false);
        return;
    }
    // A unit that is already loading gets no second request.
    if (!unit->isLoading) RequestNativeAndroid();
}

void AdsController::RequestNativeAndroid() {
    AdmobNative* unit = FindNative(NativeName::Native_Banner);
    // The emptiness test has to come before front() below, which is undefined on an empty list.
    // Just the first id is sent; this path has no retry through later ones.
    if (!unit || unit->native_android.empty()) return;
    if (!_nativeAdsManager) {
        Debug("Native ads: no native ads manager; no banner");
        return;
    }
    _nativeAdsManager->Call("LoadNativeBanner", {unit->native_android.front()});
}

void AdsController::RemoveNativeAndroid() {
    if (_nativeAdsManager) _nativeAdsManager->Call("HideNativeBanner");
}

void AdsController::NativeClick() {
    if (OnNativeClick) OnNativeClick();
}

// Plug-in calls arrive as a method name and a string. The name must match a table row exactly,
// including case, and the row's member pointer is then called on this hub. A new callback
// therefore needs a row as well as a method; without the row it ends in the warning.
void AdsController::OnPluginMessage(const std::string& method, const std::string& argument) {
    for (auto& [name, callback] : kPluginCallbacks) {
        if (name == method) return (this->*callback)(argument);
    }
    engine::Log::Warning(logPrefix + "the native-ads plug-in called " + method + ", which is no callback; ignored");
}

void AdsController::OnAndroidNativeAdLoaded(const std::string& adUnit) {
    // The string is captured by copy, so the action does not depend on the caller's argument still
    // existing when it runs.
    ExecuteAction([this, adUnit] {
        Debug("Native android ads loaded: " + adUnit);
        FirebaseLogger::NativeReady(adUnit);
    });
}

void AdsController::OnAndroidFailedToLoad(const std::string& json) {
    if (json.empty()) return;
    ExecuteAction([this, json] {
        AdNativeError error;
        // A record that cannot be read ends here, so neither the log line nor the analytics event
        // is sent with default values.
        if (!AdNativeRecords::Read(json, error, {"message"}, logPrefix, "OnAndroidFailedToLoad")) return;
        // The message field is a number in this record, hence the conversion to text.
        Debug("Native android ads HandleAdFailedToLoad: " + std::to_string(error.message));
        FirebaseLogger::NativeCallFail(error.adUnit);
    });
}

void AdsController::OnAndroidNativeAdImpression(const std::string& adUnit) {
    ExecuteAction([this, adUnit] {
        Debug("Native android ads " + adUnit + " impression!!");
        FirebaseLogger::NativeImpression(adUnit);
    });
}

void AdsController::OnAndroidNativeAdClicked(const std::string& adUnit) {
    ExecuteAction([this, adUnit] {
        Debug("Native android ads " + adUnit + " clicked!!");
        // A click brings up the default native panel straight away, while the native banner itself
        // stays until the click-closed callback removes it.
        ShowNativeDefault();
    });
}

void AdsController::OnAndroidNativeAdClickClosed(const std::string& adUnit) {
    ExecuteAction([this, adUnit] {
        Debug("Native android ads " + adUnit + " closed!!");
        // The plug-in's banner is taken down before the default panel is shown, so the request to
        // hide goes out first and the two are not meant to overlap.
        RemoveNativeAndroid();
        ShowNativeDefault();
    });
}

void AdsController::OnImpressAds(const std::string& json) {
    if (json.empty()) return;
    ExecuteAction([this, json] {
        AdNativeInfo info;
        if (!AdNativeRecords::Read(json, info, {"adValue", "currencyCode"}, logPrefix, "OnImpressAds")) return;
        // The value and its currency are passed on together, since the amount means nothing
        // without the currency.
        FirebaseLogger::OnImpressAdsAndroidNative(info.adValue, info.currencyCode);
    });
}

} // namespace Pelko
