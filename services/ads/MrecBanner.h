#pragma once
// One medium-rectangle slot of the ads hub: loaded hidden ahead of time, shown by a popup
// while it is open, with its waterfall, fail capping and a 90 s freshness for a banner
// that has not been shown yet. Held by the hub through shared_ptr; the network's answers
// hold weak handles. Main thread.
#include "engine/core/Ref.h"
#include "sdk/ads/BannerView.h"
#include "services/ads/AdsNames.h"
#include "services/ads/MrecName.h"

#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace Pelko {

class AdsController;

struct Vector2Int {
    int x = 0, y = 0;
};

class MrecBanner : public std::enable_shared_from_this<MrecBanner> {
public:
    MrecName mrecName = MrecName::None;
    bool ForceLoadOnCall = false;  // every load request replaces the held banner
    RectanglePosition mrec_pos = RectanglePosition::BottomLeft;
    Vector2Int mrec_offset;  // dp; x to the right, y upward
    std::vector<std::string> mrec_android;
    std::vector<std::string> mrec_ios;  // never read
    float timeExpire = 90;  // s a loaded, unshown banner is kept
    bool cappingFail = false;
    float cappingTime = 30;  // s
    int failCount = 0;
    std::string logPrefix = "[AdsController] ";
    bool showMrec = false;
    std::shared_ptr<sdk::ads::BannerView> mrecBanner;
    int mrecRetry = 0;
    bool isDisplayed = false;
    bool isAvailable = false;
    bool isLoading = false;
    double timeLoad = -std::numeric_limits<double>::infinity();  // monotonic s of the last request

    engine::Ref<AdsController> hub;

    std::string Mrec_name() const { return ToString(mrecName); }
    bool IsReady() const { return mrecBanner != nullptr; }
    void ShowMrecBanner(bool reload, RectanglePosition showPos);
    void HideMrecBanner();
    void LoadMrecBanner(bool reset);
    // Places the banner in dp from the top left; false (and nothing moved) while the
    // window has no size, so the next show places it again.
    static bool SetBannerPos(sdk::ads::BannerView* banner, RectanglePosition showPos, Vector2Int offset);
    void SetAdUnit(const std::string& adUnit, int index);

private:
    void OnLoaded(uint64_t request, std::optional<sdk::ads::AdError> error);
    uint64_t request_ = 0;
};

} // namespace Pelko
