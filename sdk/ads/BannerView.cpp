/*
 * Keeps a banner's load, visibility and position state, and answers its loads. Create enters the
 * view in a weak registry that BannerOverlay reads through Live each frame. LoadAd posts a job to
 * the network, whose answer hops to the main thread and ends in Loaded or the failure handler.
 * loadRequest_ numbers the loads so that outdated answers and payments are dropped, and paid_
 * limits each load to one payment.
 */
#include "sdk/ads/BannerView.h"

#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Device.h"
#include "sdk/ads/BannerOverlay.h"
#include "sdk/ads/MobileAds.h"

#include <algorithm>
#include <mutex>

namespace sdk::ads {
namespace {

// Holds weak pointers, so being listed does not keep a banner alive; the caller of Create must
// hold on to it. There is no lock, so use it from the main thread only.
std::vector<std::weak_ptr<BannerView>>& registry() {
    static std::vector<std::weak_ptr<BannerView>> r;
    return r;
}

float Scale() {
    float s = MobileAds::GetDeviceScale();
    // A zero or negative scale counts as 1, so banner sizes do not collapse or turn negative.
    return s > 0 ? s : 1;
}

// A banner's answer always lands on the main thread: its drawn state lives there.
void Raise(std::function<void()> event) { engine::MainThreadDispatcher::Enqueue(std::move(event)); }

} // namespace

// The height steps with the width: 800 dp gives 90, 600 gives 60 and 360 gives 50.
AdSize AdSize::AnchoredAdaptive(int widthDp) { return {widthDp, widthDp >= 728 ? 90 : widthDp >= 468 ? 60 : 50}; }

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), anchor_(position) {}

std::shared_ptr<BannerView> BannerView::Create(const std::string& unitId, AdSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>(unitId, size, position);
    auto& r = registry();
    // Entries of freed banners are swept on each creation, which keeps the list from growing
    // without end.
    r.erase(std::remove_if(r.begin(), r.end(), [](auto& w) { return w.expired(); }), r.end());
    r.push_back(view);
    BannerOverlay::Ensure();
    return view;
}

std::vector<std::shared_ptr<BannerView>> BannerView::Live() {
    std::vector<std::shared_ptr<BannerView>> out;
    Live(out);
    return out;
}

void BannerView::Live(std::vector<std::shared_ptr<BannerView>>& out) {
    out.clear();
    for (auto& w : registry())
        if (auto v = w.lock(); v && !v->destroyed_) out.push_back(v);
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    // A reload takes the banner off the screen until the new answer arrives, and clearing paid_
    // lets the new load be paid in its turn.
    loaded_ = false;
    paid_ = false;
    AdNetwork::CountLoad(unitId_);
    UnitBehaviour b = AdNetwork::BehaviourFor(unitId_);
    // After two quick calls numbered 1 and 2, the answer to 1 finds loadRequest_ at 2 and is
    // dropped.
    uint64_t n = ++loadRequest_;
    std::weak_ptr<BannerView> weak = weak_from_this();
    AdNetwork::Post(b.loadSeconds, [weak, b, n] {
        auto self = weak.lock();
        if (!self) return;
        std::optional<AdError> error;
        // An error code takes precedence over fill. Negative means no error, since 0 is itself a
        // code (kInternalError).
        if (b.errorCode >= 0) error = MakeAdError(b.errorCode);
        else if (!b.fill) error = MakeAdError(kNoFill);
        Raise([weak, b, n, error] {
            auto v = weak.lock();
            // Checked again on the main thread, because the banner may have been destroyed or
            // reloaded while the answer was queued.
            if (!v || v->destroyed_ || n != v->loadRequest_) return;
            if (error) {
                if (v->OnBannerAdLoadFailed) v->OnBannerAdLoadFailed(*error);
                return;
            }
            v->Loaded(b);
        });
    });
}

void BannerView::Loaded(const UnitBehaviour& b) {
    behaviour_ = b;
    loaded_ = true;
    if (OnBannerAdLoaded) OnBannerAdLoaded();
    // Visibility is read after the loaded handler, so a handler that hides the banner puts the
    // payment off until a later Show.
    if (visible_) Paid();
}

// A load is paid once, at its first impression: when it loads in sight, or at the first
// show after it loaded hidden (as every medium rectangle does).
void BannerView::Paid() {
    // When a condition fails, paid_ stays false and the load can still be paid later. It is set
    // before the handler runs, so a nested call cannot pay twice.
    if (paid_ || !loaded_ || destroyed_ || behaviour_.paidMicros <= 0 || !OnAdPaid) return;
    paid_ = true;
    OnAdPaid({behaviour_.paidMicros, behaviour_.currency, 0});
}

void BannerView::Show() {
    visible_ = true;
    if (!loaded_ || paid_) return;
    std::weak_ptr<BannerView> weak = weak_from_this();
    uint64_t n = loadRequest_;
    // The payment is queued rather than made inside Show, and lapses if the banner is hidden or
    // reloaded before its turn.
    Raise([weak, n] {
        auto v = weak.lock();
        if (v && v->visible() && n == v->loadRequest_) v->Paid();
    });
}
void BannerView::Hide() { visible_ = false; }
void BannerView::Destroy() { destroyed_ = true; }

void BannerView::SetPosition(int xDp, int yDp) {
    // From here on the anchor is ignored; nothing sets placed_ back.
    placed_ = true;
    x_ = xDp;
    y_ = yDp;
}

float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.width) * Scale(); }
float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.height) * Scale(); }

float BannerView::pixelX() const {
    if (placed_) return static_cast<float>(x_) * Scale();
    // The free width beside the banner: 1920 - 320 leaves 1600, so right anchors give 1600 and
    // centred ones 800.
    float room = static_cast<float>(engine::Device::screenWidth()) - GetWidthInPixels();
    switch (anchor_) {
    case AdPosition::TopLeft:
    case AdPosition::BottomLeft: return 0;
    case AdPosition::TopRight:
    case AdPosition::BottomRight: return room;
    default: return room / 2;
    }
}

float BannerView::pixelY() const {
    if (placed_) return static_cast<float>(y_) * Scale();
    float room = static_cast<float>(engine::Device::screenHeight()) - GetHeightInPixels();
    switch (anchor_) {
    case AdPosition::Top:
    case AdPosition::TopLeft:
    case AdPosition::TopRight: return 0;
    case AdPosition::Center: return room / 2;
    // The three bottom anchors: a 50 pixel banner on a 1080 pixel screen starts at 1030.
    default: return room;
    }
}

} // namespace sdk::ads
