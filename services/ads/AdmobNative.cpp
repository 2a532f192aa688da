/*
 * Answers a native unit's size and on/off questions from the game configuration, with fallbacks
 * when no data manager exists, and keeps its loading mark and ad ids.
 */
#include "services/ads/AdmobNative.h"

#include "engine/core/GameObject.h"
#include "foundation/data/DataManager.h"
#include "services/ads/AdmobNativeUI.h"
#include "services/ads/AdsController.h"
#include "services/ads/AdsUnitIds.h"

namespace Pelko {

bool AdmobNative::LogDebug() const {
    AdsController* h = hub.get();
    return h && h->logDebug;
}

float AdmobNative::BannerSizeScale() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig.BannerSizeScale : 0.75f;
}

int AdmobNative::BannerSize() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig.BannerSize : bannerSizeH;
}

bool AdmobNative::DisabledAds() const {
    // Without a data manager ads count as enabled; only a configuration with ShowInter off
    // disables them.
    DataManager* dm = DataManager::Instance();
    return dm && !dm->_gameConfig.ShowInter;
}

void AdmobNative::LoadNativeAd(std::function<void()> /*OnLoaded*/, AdmobNativeUI* panel, bool reset) {
    if (DisabledAds()) {
        if (panel) panel->gameObject()->SetActive(false);
        return;
    }
    isLoading = true;
    // Without reset the retry count carries on from earlier loads.
    if (reset) nativeRetry = 0;
}

void AdmobNative::SetAdUnit(const std::string& adUnit, int index) { AdsUnitIds::Set(native_android, adUnit, index); }

} // namespace Pelko
