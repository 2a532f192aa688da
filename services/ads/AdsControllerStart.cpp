// The ads hub's start-up: the network's start once consent allows it, the two splash
// slots that let the loading screen end early, the loading of every other format, and
// app-open ads on a return to the foreground once the garage has been reached.
#include "services/ads/AdsController.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/MobileAds.h"
#include "services/ads/AdsBinding.h"
#include "services/ads/AdsUnitIds.h"
#include "services/analytics/FirebaseLogger.h"

namespace Pelko {
namespace {

// Resets the hub, starts the ad network, and decides when ads load and when app-open ads appear.
// Start links the ad units to the hub and listens for app state; StartNetwork then initializes the
// SDK and either loads the formats at once or first runs two splash slots. Each finished slot
// passes through SplashAdsLoaded: the first sets off the general load, the second tells the
// loading screen. App-open ads wait for gameLoaded, and OnAppStateChanged either shows a ready one
// or raises a wait and requests one. Network callbacks return to the main thread before they touch
// the hub.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

} // namespace

void AdsController::Start() {
    // A hub that is not the registered instance stops here, so it takes no subscription and does
    // not start the plug-in a second time.
    if (instance_.get() != this) return;
    adCount = 0;
    gameLoaded = false;
    firstStart = true;
    ShowAds = false;
    loadAllAds = false;
    // Starting from the current time makes the span since the last ad count from start-up. The
    // monotonic clock is not moved by changes to the device's date.
    lastAdTime = engine::Clock::MonotonicSeconds();
    // The units refer back to the hub through this pointer, so it is set in all four lists before
    // anything can be loaded. Empty entries are skipped.
    for (auto& u : InterAds)
        if (u) u->hub = this;
    for (auto& u : RewardAds)
        if (u) u->hub = this;
    for (auto& u : mrec_banner)
        if (u) u->hub = this;
    for (auto& u : NativeAds)
        if (u) u->hub = this;
    ApplySettingsSwitches();
    engine::Ref<AdsController> self(this);
    // The notice comes from another thread; nothing of the hub is read before it is on the main thread.
    appStateSubscription_ = sdk::ads::AppStateEventNotifier::Subscribe([self](sdk::ads::AppState state) {
        AdsBinding::OnMain([self, state] {
            if (AdsController* h = self.get()) h->OnAppStateChanged(state);
        });
    });
    float scale = sdk::ads::MobileAds::GetDeviceScale();
    // A reported 0 counts as no answer and gets a fixed fallback, as does the width below.
    ScreenScale = scale == 0 ? 2.8125f : scale;
    float width = sdk::ads::MobileAds::GetDeviceSafeWidth();
    ScreenWidth = width == 0 ? 384 : width;
    InitAdsAndroid();
}

// The settings file may turn ad formats on (or off) for this run, as the remote
// configuration's "AdsConfig" does.
void AdsController::ApplySettingsSwitches() {
    // The desktop's stand-in for the scene's choices of banner and interstitial kind.
    useSmallBanner = sdk::ServicesSettings::Value("ads", "useSmallBanner", useSmallBanner);
    // This setting can only turn native interstitials on; false or a missing entry leaves each
    // unit's own choice as it is.
    if (sdk::ServicesSettings::Value("ads", "useNativeInter", false))
        for (auto& u : InterAds)
            if (u) u->useNative = true;
    nlohmann::json config = sdk::ServicesSettings::Value<nlohmann::json>("ads", "AdsConfig", nlohmann::json());
    // Null is the fallback passed above, so it means the file has no such entry, which is not
    // worth a warning. A value of another wrong type is reported below.
    if (config.is_null()) return;
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    if (!config.is_object()) {
        engine::Log::Warning(logPrefix + "ads.AdsConfig of the services settings is not an object; ignored");
        return;
    }
    dm->_gameConfig.ApplyJsonToObject(config.dump());
    Debug("ad switches from the services settings: " + config.dump());
}

void AdsController::StartNetwork(bool splash) {
    Debug(splash ? "Admob first init" : "Admob init");
    // These switches come before Initialize because they influence how the SDK starts; mediation
    // in particular can no longer be left out once initialization has run.
    sdk::ads::MobileAds::SetiOSAppPauseOnBackground(iOSPause);
    sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(RaiseOnMainThread);
    if (Mediation != AD_MEDIATION::ADMOB && disableMediation) sdk::ads::MobileAds::DisableMediationInitialization();
    engine::Ref<AdsController> self(this);
    sdk::ads::MobileAds::Initialize([self, splash](sdk::ads::InitializationStatus status) {
        AdsBinding::OnMain([self, splash, status] {
            AdsController* h = self.get();
            if (!h) return;
            // Outside the splash path no slots are counted, and the general load begins at once.
            if (!splash) {
                h->Debug("Admob init success");
                h->LoadAdmobAds();
                return;
            }
            h->Debug("Admob first init success");
            for (auto& [name, adapter] : status)
                h->Debug("Adapter " + name + " is " + (adapter.ready ? "Ready" : "NotReady"));
            DataManager* dm = DataManager::Instance();
            bool chooseLang = dm && dm->_gameData.chooseLang;
            bool chooseAge = dm && dm->_gameData.chooseAge;
            // Language is asked before age. With a native banner, a missing language picks
            // Native_Language; if only the age is missing, Native_Age is picked.
            if (!chooseLang || !chooseAge) {
                // The first-run popups carry a medium rectangle (or a native banner).
                if (h->useMrecOpen) h->LoadMrec(MrecName::Mrec_Open);
                else h->RequestNative(chooseLang ? NativeName::Native_Age : NativeName::Native_Language);
            } else {
                // No first-run popup needs a rectangle, so its slot counts as finished. For a
                // returning player adCount is 1 here, and the end of the interstitial slot makes
                // it 2.
                ++h->adCount;
            }
            // Without a splash interstitial its slot is ended directly. Otherwise adCount could
            // not reach 2 through that slot, and the loading screen would not be told early.
            if (h->UseInterOpen()) h->LoadAdmobInter(InterName::Inter_Open);
            else h->SplashAdsLoaded();
        });
    });
}

void AdsController::InitSplashInter() { StartNetwork(true); }
void AdsController::InitGoogleAds() { StartNetwork(false); }

void AdsController::SplashSlotDone(SplashSlot slot) {
    // The reference binds to the member itself, so setting it below marks that slot as counted for
    // later reloads.
    bool& counted = slot == SplashSlot::Inter ? splashInterCounted_ : splashMrecCounted_;
    if (counted) return;  // reloads of the splash units are not new slots
    counted = true;
    SplashAdsLoaded();
}

void AdsController::SplashAdsLoaded() {
    ++adCount;
    // The listener is called once, at the second finished slot. The other formats do not wait for
    // it: LoadAdmobAds runs from the first slot on, and its own flag makes later calls harmless.
    if (adCount > 1 && !firstAdsRaised_) {
        firstAdsRaised_ = true;
        if (OnFirstAdsLoaded) OnFirstAdsLoaded();
    }
    LoadAdmobAds();
}

void AdsController::LoadAdmobAds() {
    if (loadAllAds) return;
    // Set before the loads, so a callback that comes back here during one of them does not start
    // the round again.
    loadAllAds = true;
    if (!DisabledAds()) {
        if (UseOpenAd() && preloadAdOpen) LoadAdOpen(true);
        PreloadAdmobInter(InterName::Inter_Default);
        if (UseAdmobMrec()) LoadMrec(MrecName::Mrec_Default);
        if (UseAdmobBanner() && useSmallBanner) LoadSmallBanner(true);
    }
    // Rewarded ads stay outside the DisabledAds test, so they are preloaded even when the other
    // formats are off.
    if (UseAdmobReward()) PreloadAdmobReward(RewardName::Reward_Default);
}

void AdsController::ShowInterSplash(std::function<void()> onComplete) {
    AdmobInter* unit = UseInterOpen() ? FindInter(InterName::Inter_Open) : nullptr;
    // Without a unit the continuation runs at once; otherwise the caller would wait for an ad that
    // is not coming.
    if (!unit) {
        if (onComplete) onComplete();
        return;
    }
    unit->ShowAdmobInter(std::move(onComplete), "");
}

// ---- app-open ads -----------------------------------------------------------------------------

void AdsController::LoadAdOpen(bool reset) {
    if (DisabledAds()) {
        loadOpenAd = false;  // no request goes out, so nothing is awaited
        return;
    }
    if (reset) openAdsRetry = 0;
    // Before the garage is reached no request goes out, even for a preload. An empty id list also
    // stops here, since index 0 is not below size 0. Clearing loadOpenAd ends a wait that no
    // answer would end.
    if (!gameLoaded || openAdsRetry < 0 || openAdsRetry >= static_cast<int>(openad_android.size())) {
        loadOpenAd = false;
        return;
    }
    std::string id = openad_android[static_cast<size_t>(openAdsRetry)];
    // The old ad is dropped as the new request goes out, so IsAppOpenAvailable is false until the
    // answer arrives.
    if (openAd) openAd->Destroy();
    openAd.reset();
    Debug("Admob openads load");
    FirebaseLogger::OpenadsCall();
    uint64_t request = ++openAdRequest_;
    engine::Ref<AdsController> self(this);
    sdk::ads::FullScreenAd::Load(sdk::ads::AdFormat::AppOpen, AdsUnitIds::Trim(id), {},
                                 [self, request](auto ad, auto error) {
                                     AdsBinding::OnMain([self, request, ad, error] {
                                         // If the hub is gone, nobody is left to own the loaded
                                         // ad, so it is destroyed on the spot.
                                         if (AdsController* h = self.get()) h->OnOpenAdLoaded(request, ad, error);
                                         else if (ad) ad->Destroy();
                                     });
                                 });
}

void AdsController::OnOpenAdLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                                   std::optional<sdk::ads::AdError> error) {
    // A newer request has taken over; its ad must not be replaced by this older one.
    if (request != openAdRequest_) {
        if (ad) ad->Destroy();
        return;
    }
    if (!ad) {
        // A missing ad may come without an error, and no-fill then supplies a code and message for
        // the log.
        sdk::ads::AdError e = error.value_or(sdk::ads::MakeAdError(sdk::ads::kNoFill));
        Debug("Admob load openads fail, reason: " + e.message);
        FirebaseLogger::OpenadsFail(e.code);
        // With three ids, failures at index 0 and 1 move on to the next one. Failure at index 2
        // ends the search and clears loadOpenAd, which stays set in between so that the wait goes
        // on.
        if (openAdsRetry < static_cast<int>(openad_android.size()) - 1) {
            ++openAdsRetry;
            LoadAdOpen(false);
        } else {
            loadOpenAd = false;
        }
        return;
    }
    Debug("Admob load openads success");
    FirebaseLogger::OpenadsReady();
    // An awaited ad stays awaited: the wait overlay shows it and clears the flag, or
    // clears it when its time runs out. Cleared here, the awaited ad could never show.
    if (openAd) openAd->Destroy();
    openAd = ad;
    RegisterEventHandlers(ad);
}

void AdsController::RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad) {
    engine::Ref<AdsController> self(this);
    // Wraps an event body so that it runs on the main thread and then through ExecuteAction, with
    // the hub checked at both steps. The body can therefore take the hub by reference.
    auto on = [self](std::function<void(AdsController&)> body) {
        AdsBinding::OnMain([self, body] {
            if (AdsController* h = self.get())
                h->ExecuteAction([self, body] {
                    if (AdsController* hh = self.get()) body(*hh);
                });
        });
    };
    // Closing and failing to show end the same way. The used ad is released first, so LoadAdOpen
    // finds openAd empty and does not destroy it from inside its own event. isShowingAppOpen is
    // cleared before GameManager is told, so code that runs from there sees no ad on screen.
    auto closedOrFailed = [](AdsController& h) {
        h.openAd.reset();
        h.isShowingAppOpen = false;
        if (GameManager* gm = GameManager::Instance()) gm->ShowAdsOpenDone();
        if (h.preloadAdOpen) h.LoadAdOpen(true);
        else if (h.OnAppOpenLoad) h.OnAppOpenLoad(false);
    };
    ad->OnAdFullScreenContentOpened = [on] {
        on([](AdsController& h) {
            // Set when the ad has really opened, not when Show is called. OnAppStateChanged reads
            // it, so a return to the foreground while the ad is up does not start another.
            h.isShowingAppOpen = true;
            h.Debug("Admob show openads success");
            FirebaseLogger::OpenadsShowSuccess();
        });
    };
    ad->OnAdFullScreenContentClosed = [on, closedOrFailed] {
        on([closedOrFailed](AdsController& h) {
            h.Debug("Admob openads close");
            closedOrFailed(h);
        });
    };
    ad->OnAdFullScreenContentFailed = [on, closedOrFailed](sdk::ads::AdError e) {
        on([closedOrFailed, e](AdsController& h) {
            FirebaseLogger::OpenadsShowFail(e.code);
            h.Debug("Admob show openads fail, reason: " + e.message);
            closedOrFailed(h);
        });
    };
    ad->OnAdPaid = [on](sdk::ads::AdValue v) {
        on([v](AdsController& h) { h.OnAdPaid(v); });
    };
}

void AdsController::ShowAdmobOpenAds() {
    Debug(std::string("Admob show open ads: ") + TrueFalse(preloadAdOpen));
    FirebaseLogger::OpenadsShow();
    if (DisabledAds()) return;
    if (openAd && openAd->CanShowAd()) {
        openAd->SetPlacement("app open");
        openAd->Show();
        return;
    }
    // An ad that is missing or can no longer be shown is not waited for here. With preloading on,
    // a new one is requested for a later chance.
    FirebaseLogger::OpenadsNotReady();
    if (preloadAdOpen) LoadAdOpen(true);
}

// Adds the UseOpenAd switch to the plain test that an ad is loaded and can be shown.
bool AdsController::OpenAdsReady() const { return UseOpenAd() && IsAppOpenAvailable(); }
bool AdsController::IsAppOpenAvailable() const { return openAd && openAd->CanShowAd(); }

void AdsController::SetOpenAdId(const std::string& adUnit) {
    // Replaces the first id tried and keeps the later ones as fallbacks. An empty list gets its
    // first entry, because writing to index 0 would be invalid there.
    if (openad_android.empty()) openad_android.push_back(adUnit);
    else openad_android[0] = adUnit;
}

void AdsController::OnAppStateChanged(sdk::ads::AppState state) {
    if (state != sdk::ads::AppState::Foreground || !gameLoaded) return;
    Debug(std::string("Appstate foreground, ShowAds: ") + TrueFalse(ShowAds) + ", loadOpenAd: " + TrueFalse(loadOpenAd));
    // Without preloading, loadOpenAd means a wait is already running, so another return to the
    // foreground must not start a second. With preloading the flag does not block. An ad already
    // on screen does, as does ShowAds.
    if (DisabledAds() || (loadOpenAd && !preloadAdOpen) || isShowingAppOpen || ShowAds) return;
    if (!UseOpenAd()) return;
    if (!preloadAdOpen && !IsAppOpenAvailable()) {
        // The flag is set before LoadAdOpen, which clears it when no request can go out. Set
        // afterwards, it would stay true with nothing awaited and block later returns at the test
        // above.
        loadOpenAd = true;
        if (OnAppOpenLoad) OnAppOpenLoad(true);
        if (GameManager* gm = GameManager::Instance()) gm->WaitAdsOpen();
        LoadAdOpen(true);
        return;
    }
    // Reached with preloading on, whether or not an ad is ready, or with preloading off when one
    // is already available.
    ShowAdmobOpenAds();
}

} // namespace Pelko
