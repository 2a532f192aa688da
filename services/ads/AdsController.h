#pragma once
// The ads hub: the one place screens ask for ads. Screens ask for an interstitial at a
// named placement (ShowInter: its onSuccess runs exactly once, after the ad or at once
// when none shows) or for a rewarded ad with a reason (ShowReward), and learn of an
// earned reward through the OnRewardComplete broadcast. Every format is gated by the
// game configuration's switches, read at the moment of use; interstitials keep a minimum
// interval; game sound fades out and game time stops while a full-screen ad shows.
//
// The first hub created is the instance and survives scene swaps; a later one destroys
// its own object. Everything here runs on the main thread: the network's answers reach
// it through AdsBinding, and the bodies of full-screen ad events through ExecuteAction
// (the network's next-frame executor), holding weak handles so nothing runs for a gone
// hub or unit. Start-up, splash slots and app-open ads: AdsControllerStart.cpp.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/FullScreenAd.h"
#include "services/ads/ADTYPE.h"
#include "sdk/bridge/JavaBridge.h"
#include "services/ads/AdmobInter.h"
#include "services/ads/AdmobNative.h"
#include "services/ads/AdmobReward.h"
#include "services/ads/AdsNames.h"
#include "services/ads/MrecBanner.h"
#include "services/ads/MrecName.h"
#include "services/ads/NativeName.h"
#include "sdk/ads/BannerView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pelko {

class AdmobNativeUI;

class AdsController : public engine::Component {
public:
    static AdsController* instance() { return instance_.get(); }

    // ---- scene settings -------------------------------------------------------------
    AD_MEDIATION Mediation = AD_MEDIATION::ADMOB;
    bool disableMediation = false;
    bool iOSPause = false;
    bool RaiseOnMainThread = true;
    bool ExecuteInUpdate = true;
    bool useSmallBanner = false, collapseBanner = false, adaptiveBanner = false;
    sdk::ads::AdPosition small_banner_pos = sdk::ads::AdPosition::Bottom;
    std::vector<std::string> small_banner_android;
    std::vector<std::string> small_banner_ios;  // never read
    bool useMrecOpen = true;
    std::vector<std::shared_ptr<MrecBanner>> mrec_banner;
    std::vector<std::shared_ptr<AdmobInter>> InterAds;
    std::vector<std::shared_ptr<AdmobReward>> RewardAds;
    std::vector<std::shared_ptr<AdmobNative>> NativeAds;
    bool useAppOpen = true;  // app-open ads when no data hub exists
    bool preloadAdOpen = false;
    std::vector<std::string> openad_android;
    std::vector<std::string> openad_ios;  // never read
    bool logDebug = false;

    // ---- run-time state ---------------------------------------------------------------
    std::string small_banner = "small_banner";
    bool showSmallBanner = false;
    std::shared_ptr<sdk::ads::BannerView> bannerSmall;
    std::function<void(MrecName)> OnMrecLoaded, OnMrecSuccess, OnMrecFail;
    int smallBannerRetry = 0;
    bool smallBannerLoading = false;
    float ScreenScale = 0, ScreenWidth = 0;  // density and safe width in density-independent units
    bool firstStart = true;                  // the next interval test is the first one
    double lastAdTime = 0;                   // monotonic s of the last interstitial completion
    int adCount = 0;                         // finished splash slots; the loading screen ends early above 1
    bool gameLoaded = false;                 // the garage has been reached
    float defaultDuration = 5;               // s between interstitials without a data hub
    std::string interPlacement = "start";
    std::string rewardPlacement;
    std::string ironsrc = "ironsrc";
    std::function<void()> OnFirstAdsLoaded;
    std::string logPrefix = "[AdsController] ";
    bool ShowAds = false;  // a full-screen ad shows (cleared 1 s after the sound returns)
    bool loadAllAds = false;
    std::function<void()> IrsInitSuccess;
    ADTYPE currentAdType = ADTYPE::None;
    std::function<void()> OnInterFailed, OnInterLoaded;
    bool isShowingAppOpen = false;
    std::function<void(bool)> OnAppOpenLoad;
    std::shared_ptr<sdk::ads::FullScreenAd> openAd;
    int openAdsRetry = 0;
    bool loadOpenAd = false;  // an app-open ad is awaited on a return to the foreground
    std::function<void()> OnRewardLoaded, OnRewardNotReady, OnRewardLoadFail;
    // The rewarded-reason broadcast: raised once per earned reward with the reason of the
    // show that earned it. Each subscriber acts only on its own reasons.
    engine::Event<ADTYPE> OnRewardComplete;
    // Raised with the reason of a rewarded request that ended without a reward (no ad
    // path, not ready, failed to show, closed before it paid), so an offer can give its
    // way out back. Main thread.
    engine::Event<ADTYPE> OnRewardNotEarned;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // ---- switches (read at every use) ---------------------------------------------------
    bool DisabledAds() const;
    bool UseAdmobInter() const;
    bool UseAdmobInterSplash() const;
    bool UseAdmobReward() const;
    bool UseAdmobBanner() const;
    bool UseAdmobMrec() const;
    bool UseNative() const;
    bool UseOpenAd() const;
    bool UseInterOpen() const;
    float DurationBetweenAds() const;
    float TimeFirstInter() const;
    int CurrentLevel() const;
    static constexpr int CurrentMode = 1;

    // ---- interstitials and rewarded ads -------------------------------------------------
    bool IsDuration();
    void ShowInter(const std::string& place, std::function<void()> onSuccess);
    // A rewarded ad for a reason; ignored while a rewarded ad is on screen.
    void ShowReward(ADTYPE adtype, std::function<void()> OnSuccess);
    bool IsInterReady() const;
    bool IsRewardReady() const;
    bool AdmobInterReady(InterName name) const;
    bool AdmobRewardReady(RewardName name) const;
    bool PreloadInterDefault() const;
    bool PreloadRewardDefault() const;
    void LoadAdmobInter(InterName name);
    void PreloadAdmobInter(InterName name);
    void LoadAdmobReward(RewardName name);
    void PreloadAdmobReward(RewardName name);
    void ShowAdmobInter(std::function<void()> onSuccess, InterName name);
    void ShowAdmobReward(std::function<void()> OnSuccess, RewardName name);
    void LoadInterSuccess(InterName name);
    void LoadInterFail(InterName name);
    AdmobInter* FindInter(InterName name) const;
    AdmobReward* FindReward(RewardName name) const;

    // ---- sound and time around full-screen ads --------------------------------------------
    void MuteGameSound();
    void OpenGameSound();
    void OpenAdsListen();
    void SetVolumeFade(float endValue, float duration);

    // Runs an action on the main thread at the next frame (ExecuteInUpdate), else at once;
    // dropped when the hub is gone by then.
    void ExecuteAction(std::function<void()> action);
    void OnAdPaid(const sdk::ads::AdValue& value, const std::string& adType = "");

    // ---- mediation paths without a network ------------------------------------------------
    // Keeps the completion and runs it at once.
    void InitIronSource(std::function<void()> onInit);
    void UpdateCamera(void* /*camera*/) {}

    // ---- start-up, splash slots, app-open (AdsControllerStart.cpp) ------------------------
    void InitSplashInter();
    void InitGoogleAds();
    // Counts one finished splash slot.
    void SplashAdsLoaded();
    void LoadAdmobAds();
    void ShowInterSplash(std::function<void()> onComplete);
    void LoadAdOpen(bool reset);
    void ShowAdmobOpenAds();
    bool OpenAdsReady() const;
    bool IsAppOpenAvailable() const;
    void SetOpenAdId(const std::string& adUnit);
    void RegisterEventHandlers(const std::shared_ptr<sdk::ads::FullScreenAd>& ad);
    void OnAppStateChanged(sdk::ads::AppState state);

    // ---- banners (AdsControllerBanner.cpp) -------------------------------------------------
    void LoadMrec(MrecName name);
    void ShowMrec(MrecName name, bool reload);
    void HideMrec(MrecName name);
    void HideMrec();  // every slot
    bool CheckMrec(MrecName name) const;
    MrecBanner* FindMrec(MrecName name) const;
    void LoadMrecSuccess(MrecName name);
    void LoadMrecFail(MrecName name);
    void LoadSmallBanner(bool reset);
    void ShowSmallBanner();
    void HideSmallBanner();
    void DisplayBanner(bool active);

    // ---- native ads (AdsControllerNative.cpp) -----------------------------------------------
    // The native-ads plug-in on the host's Java bridge; empty when it is unavailable.
    sdk::bridge::JavaRef _activity, _nativeAdsManagerClass, _nativeAdsManager;
    std::function<void()> OnNativeClick;
    void InitAdsAndroid();
    // Whatever the name, the plug-in loads the Native_Banner unit's first id; only the
    // Native_Banner name waits for UseAdmobBanner (without it a given panel is hidden).
    void RequestNative(NativeName name, AdmobNativeUI* panel = nullptr);
    void RequestNativeAndroid();
    void RemoveNativeAndroid();
    AdmobNative* FindNative(NativeName name) const;
    void NativeClick();
    void SetNativeAds(NativeName, AdmobNativeUI*) {}
    // The plug-in's string callbacks, by method name on the hub's object. Each does its
    // work on the main thread at the next frame (ExecuteAction).
    void OnAndroidNativeAdLoaded(const std::string& adUnit);
    void OnAndroidFailedToLoad(const std::string& json);
    void OnAndroidNativeAdImpression(const std::string& adUnit);
    void OnAndroidNativeAdClicked(const std::string& adUnit);
    void OnAndroidNativeAdClickClosed(const std::string& adUnit);
    void OnImpressAds(const std::string& json);
    // A message of the host's facility: only the six callbacks above are taken.
    void OnPluginMessage(const std::string& method, const std::string& argument);

    // Debug lines, written only with logDebug.
    void Debug(const std::string& message) const;

private:
    enum class SplashSlot { Mrec, Inter };
    void SplashSlotDone(SplashSlot slot);
    void StartNetwork(bool splash);
    void OnSmallBannerLoaded(uint64_t request, std::optional<sdk::ads::AdError> error);
    void OnOpenAdLoaded(uint64_t request, std::shared_ptr<sdk::ads::FullScreenAd> ad,
                        std::optional<sdk::ads::AdError> error);
    void ApplySettingsSwitches();

    static inline engine::Ref<AdsController> instance_;
    bool splashInterCounted_ = false, splashMrecCounted_ = false, firstAdsRaised_ = false;
    uint64_t openAdRequest_ = 0, smallBannerRequest_ = 0;
    int appStateSubscription_ = 0;
    int pluginMessages_ = 0;
};

} // namespace Pelko
