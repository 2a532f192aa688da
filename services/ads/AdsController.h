#pragma once
// The ads hub. For now a stand-in with the members the start-up flow calls: it loads no
// ad unit, so no splash slot ever fills and every show reports "nothing shown" at once.
// The ads issue replaces it with the real hub over the sdk/ stand-in network.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/ads/ADTYPE.h"
#include "services/ads/MrecName.h"

#include <functional>
#include <string>

namespace Pelko {

enum class NativeName { None = 0, Native_Banner = 1 };

class AdsController : public engine::Component {
public:
    static AdsController* instance() { return instance_.get(); }

    void Awake() override;
    void OnDestroy() override;

    // Splash interstitials: none are configured, so nothing loads.
    void InitSplashInter();
    int adCount = 0;  // splash slots loaded or failed; the loading screen ends early above 1
    // Counts one finished splash slot: the splash loads' answers call it (tests drive it).
    void SplashAdsLoaded() { ++adCount; }
    // Shows the splash interstitial when one is ready; none is, so onDone runs at once.
    void ShowInterSplash(std::function<void()> onDone);
    void InitGoogleAds();
    void ShowSmallBanner();
    void RequestNative(NativeName name);
    bool useSmallBanner = false;
    bool gameLoaded = false;
    bool loadOpenAd = false;
    bool OpenAdsReady() const { return false; }
    void ShowAdmobOpenAds();
    bool logDebug = false;

    // Interstitial at a placement: none is shown, so onSuccess runs at once (it always
    // runs exactly once).
    void ShowInter(const std::string& place, std::function<void()> onSuccess);
    // Rewarded ad: none is available, so nothing is earned and OnRewardComplete stays quiet.
    void ShowReward(ADTYPE reason, std::function<void()> onSuccess);
    // The rewarded-reason broadcast: raised with the reason of the ad that earned its reward.
    // Each subscriber acts only on its own reasons. Main thread.
    engine::Event<ADTYPE> OnRewardComplete;
    // Medium rectangles: none load.
    void LoadMrec(MrecName) {}
    void ShowMrec(MrecName, bool /*reload*/) {}
    void HideMrec(MrecName) {}

private:
    static inline engine::Ref<AdsController> instance_;
};

} // namespace Pelko
