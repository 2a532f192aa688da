#include "services/ads/AdsController.h"

#include "engine/core/Log.h"

namespace Pelko {

void AdsController::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void AdsController::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void AdsController::InitSplashInter() { engine::Log::Info("[AdsController] no splash interstitial units configured"); }

void AdsController::ShowInterSplash(std::function<void()> onDone) {
    if (onDone) onDone();
}

void AdsController::InitGoogleAds() { engine::Log::Info("[AdsController] ads network not available"); }
void AdsController::ShowSmallBanner() {}
void AdsController::RequestNative(NativeName) {}
void AdsController::ShowAdmobOpenAds() {}

void AdsController::ShowInter(const std::string& place, std::function<void()> onSuccess) {
    if (logDebug) engine::Log::Info("[AdsController] no interstitial for " + place);
    if (onSuccess) onSuccess();
}

void AdsController::ShowReward(ADTYPE reason, std::function<void()>) {
    engine::Log::Info(std::string("[AdsController] no rewarded ad available for ") + ToString(reason));
}

} // namespace Pelko
