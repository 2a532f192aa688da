#pragma once
// A banner of the stand-in network: a medium rectangle or a banner strip, placed in
// density-independent units (dp; the device scale converts them to pixels) with the
// origin at the top left of the screen, or at an anchor. Loaded hidden or shown; its
// load answer and paid event arrive on the network's worker thread (or through the
// main-thread dispatcher with SetRaiseAdEventsOnMainThread), like the full-screen ads'.
// A loaded, visible banner is drawn by the stand-in as a framed "Advertisement" panel
// where a real one would sit. Calls: main thread; handlers set before LoadAd.
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk::ads {

struct AdSize {
    int width = 320, height = 50;  // dp
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    // A strip as wide as asked for, in the height a real adaptive banner would take.
    static AdSize AnchoredAdaptive(int widthDp);
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& unitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // Top-left corner in dp.
    void SetPosition(int xDp, int yDp);

    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    const AdRequest& request() const { return request_; }
    // Where the banner sits, in pixels from the top left of the screen.
    float pixelX() const;
    float pixelY() const;

    // What the stand-in's panel reads, and what a click on it does (nothing when unset).
    std::string label = "Advertisement";
    std::function<void()> OnClicked;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(AdError)> OnBannerAdLoadFailed;
    std::function<void(AdValue)> OnAdPaid;

    // Every banner alive, for the drawing (main thread).
    static std::vector<std::shared_ptr<BannerView>> Live();
    // The same into `out` (emptied first), so a caller asking every frame reuses its room.
    static void Live(std::vector<std::shared_ptr<BannerView>>& out);

    BannerView(std::string unitId, AdSize size, AdPosition position);

private:
    void Loaded(const UnitBehaviour& b);
    void Paid();

    std::string unitId_;
    AdSize size_;
    AdPosition anchor_;
    bool placed_ = false;  // SetPosition was called: x/y hold, not the anchor
    int x_ = 0, y_ = 0;
    bool loaded_ = false, visible_ = true, destroyed_ = false, paid_ = false;
    UnitBehaviour behaviour_;
    AdRequest request_;
    uint64_t loadRequest_ = 0;
};

} // namespace sdk::ads
