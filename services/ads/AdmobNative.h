#pragma once
// One native-ad unit of the ads hub (the hub's NativeAds list). The plug-in serves every
// native request with the Native_Banner unit's first id, so only that unit's ids are
// used; the sizes are carried as settings for the plug-in's layouts. Main thread.
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "services/ads/NativeName.h"

#include <functional>
#include <string>
#include <vector>

namespace Pelko {

class AdsController;
class AdmobNativeUI;

class AdmobNative {
public:
    NativeName nativeName = NativeName::None;
    std::vector<std::string> native_android;  // only the first is used
    std::vector<std::string> native_ios;      // never read
    engine::SpritePtr adIconSprite;
    bool firstClickNative = false;
    int nativeRetry = 0;
    std::string logPrefix = "[AdsController] ";
    bool isLoading = false;
    float bannerSizeW = 2500;
    int bannerSizeH = 240;
    int iconSizeW = 140;

    engine::Ref<AdsController> hub;  // set by the hub when it takes the unit

    std::string Native_name() const { return ToString(nativeName); }
    bool LogDebug() const;
    float BannerSizeScale() const;
    int BannerSize() const;
    bool DisabledAds() const;

    // Marks the unit loading (and resets its retries); it requests nothing itself. With
    // ads disabled it only hides the panel.
    void LoadNativeAd(std::function<void()> OnLoaded, AdmobNativeUI* panel, bool reset);
    // Replaces the id at index, or appends it when index is past the end.
    void SetAdUnit(const std::string& adUnit, int index);
};

} // namespace Pelko
