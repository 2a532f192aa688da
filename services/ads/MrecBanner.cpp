/*
 * Runs one medium-rectangle ad slot: it requests a banner, moves along a list of unit ids on
 * failure, and shows the view while showMrec is set. LoadMrecBanner creates a hidden view under a
 * new request number, and the answer travels through OnMain and the hub's ExecuteAction to
 * OnLoaded, which accepts it only if that number is still current. ShowMrecBanner and
 * HideMrecBanner record the wish in showMrec, so a banner that arrives later still follows it. The
 * slot must be owned by a shared_ptr before loading, or its weak handle is empty and answers are
 * dropped.
 */
#include "services/ads/MrecBanner.h"

#include "engine/core/DateTime.h"
#include "engine/io/Device.h"
#include "sdk/ads/MobileAds.h"
#include "services/ads/AdsBinding.h"
#include "services/ads/AdsController.h"
#include "services/ads/AdsUnitIds.h"
#include "services/analytics/FirebaseLogger.h"

#include <algorithm>

namespace Pelko {

void MrecBanner::ShowMrecBanner(bool reload, RectanglePosition showPos) {
    AdsController* h = hub.get();
    // With ads off, a banner already on screen is taken down, and showMrec keeps its old value.
    if (!h || h->DisabledAds() || !h->UseAdmobMrec()) {
        if (mrecBanner) mrecBanner->Hide();
        return;
    }
    showMrec = true;
    h->Debug("Admob " + Mrec_name() + " show: " + ToString(showPos));
    if (showPos == RectanglePosition::None) showPos = mrec_pos;
    if (mrecBanner) {
        // HideMrecBanner leaves this set, so a banner shown once counts as used and the next load
        // replaces it.
        isDisplayed = true;
        SetBannerPos(mrecBanner.get(), showPos, mrec_offset);
        mrecBanner->Show();
    } else if (reload) {
        LoadMrecBanner(true);
    }
}

void MrecBanner::HideMrecBanner() {
    showMrec = false;
    if (AdsController* h = hub.get()) h->Debug("Admob " + Mrec_name() + " hide");
    if (mrecBanner) mrecBanner->Hide();
}

void MrecBanner::LoadMrecBanner(bool reset) {
    AdsController* h = hub.get();
    if (!h) return;
    double now = engine::Clock::MonotonicSeconds();
    // Keeps a loaded, unshown banner younger than timeExpire. The initial timeLoad of minus
    // infinity makes the first age infinite, so it never counts as fresh.
    if (isAvailable && !ForceLoadOnCall && !isDisplayed && now - timeLoad < timeExpire) return;
    if (reset) mrecRetry = 0;
    int n = static_cast<int>(mrec_android.size());
    // An empty id list also ends here, since n is 0.
    if (mrecRetry < 0 || mrecRetry >= n) return;
    std::string id = mrec_android[static_cast<size_t>(mrecRetry)];
    // With three ids and cappingTime 30, three failures without a success block requests until
    // more than 30 s after the last one.
    if (cappingFail && failCount >= n) {
        if (now - timeLoad > cappingTime) failCount = 0;
        else return;
    }
    isLoading = true;
    timeLoad = now;
    if (mrecBanner) {
        isAvailable = false;
        mrecBanner->Destroy();
        mrecBanner.reset();
    }
    h->Debug("Admob " + Mrec_name() + " request: " + id);
    FirebaseLogger::BannerCall(Mrec_name());
    auto view = sdk::ads::BannerView::Create(AdsUnitIds::Trim(id), sdk::ads::AdSize::MediumRectangle(),
                                             sdk::ads::AdPosition::BottomLeft);
    // Each request gets its own number, so a late answer for a destroyed banner can be told apart
    // in OnLoaded.
    uint64_t request = ++request_;
    std::weak_ptr<MrecBanner> weak = weak_from_this();
    auto answer = [weak, request](std::optional<sdk::ads::AdError> error) {
        AdsBinding::OnMain([weak, request, error] {
            auto self = weak.lock();
            AdsController* hh = self ? self->hub.get() : nullptr;
            if (!hh) return;
            // The slot may be released before the queued action runs, so the weak handle is locked
            // again inside it.
            hh->ExecuteAction([weak, request, error] {
                if (auto again = weak.lock()) again->OnLoaded(request, error);
            });
        });
    };
    view->OnBannerAdLoaded = [answer] { answer(std::nullopt); };
    view->OnBannerAdLoadFailed = [answer](sdk::ads::AdError e) { answer(e); };
    engine::Ref<AdsController> hubRef(h);
    // Holds the hub and not the slot, so revenue is passed on even after the banner has been
    // replaced.
    view->OnAdPaid = [hubRef](sdk::ads::AdValue v) {
        AdsBinding::OnMain([hubRef, v] {
            if (AdsController* hh = hubRef.get()) hh->OnAdPaid(v);
        });
    };
    // Stored before LoadAd, so the answer finds the view in place.
    mrecBanner = view;
    SetBannerPos(view.get(), mrec_pos, mrec_offset);
    view->LoadAd({});
    view->Hide();
}

void MrecBanner::OnLoaded(uint64_t request, std::optional<sdk::ads::AdError> error) {
    AdsController* h = hub.get();
    if (!h || request != request_) return;  // a newer request replaced that banner
    int n = static_cast<int>(mrec_android.size());
    if (error) {
        h->Debug("Admob " + Mrec_name() + " load fail, message: " + error->message);
        FirebaseLogger::BannerCallFail(Mrec_name(), error->code);
        ++failCount;
        // With three ids, failures at index 0 and 1 move on to the next; a failure at index 2 is
        // reported to the hub.
        if (mrecRetry < n - 1) {
            ++mrecRetry;
            LoadMrecBanner(false);
            // A changed request_ proves that the retry really started. If capping refused it, the
            // number is unchanged and the failure is reported below.
            if (isLoading && request_ != request) return;
        }
        h->LoadMrecFail(mrecName);
        isLoading = false;
        return;
    }
    h->Debug("Admob " + Mrec_name() + " load success");
    FirebaseLogger::BannerReady(Mrec_name());
    failCount = 0;
    // A show during loading may have set this; it is decided afresh for the loaded banner.
    isDisplayed = false;
    isAvailable = true;
    if (mrecBanner) {
        // The switches hold at the moment the banner would appear, not only when it was asked for.
        if (showMrec && !h->DisabledAds() && h->UseAdmobMrec()) {
            isDisplayed = true;
            SetBannerPos(mrecBanner.get(), mrec_pos, mrec_offset);  // in case the window had no size before
            mrecBanner->Show();
        } else {
            mrecBanner->Hide();
        }
    }
    h->LoadMrecSuccess(mrecName);
    isLoading = false;
}

bool MrecBanner::SetBannerPos(sdk::ads::BannerView* banner, RectanglePosition showPos, Vector2Int offset) {
    if (!banner || showPos == RectanglePosition::None) return false;
    float sw = static_cast<float>(engine::Device::screenWidth()), sh = static_cast<float>(engine::Device::screenHeight());
    if (sw <= 0 || sh <= 0) return false;  // minimised: placed on the next show
    float scale = sdk::ads::MobileAds::GetDeviceScale();
    if (scale == 0) scale = 2.8125f;
    float W = sdk::ads::MobileAds::GetDeviceSafeWidth();
    if (W == 0) W = 384;
    // The long side over the short side, whichever way the screen is turned. For 1080 x 2400 and W
    // = 384, r is 2.22 and H is 853 dp.
    float r = std::max(sw / sh, sh / sw);
    float H = sw > sh ? W / r : W * r;
    // Free space left beside the banner, in dp. On that 384 x 853 dp screen a 300 x 250 banner
    // leaves roomX 84 and roomY 603, so Bottom gives x 42, y 603.
    int roomY = static_cast<int>(H - static_cast<float>(static_cast<int>(banner->GetHeightInPixels() / scale)));
    int halfY = static_cast<int>(static_cast<float>(roomY) * 0.5f);
    int roomX = static_cast<int>(W - static_cast<float>(static_cast<int>(banner->GetWidthInPixels() / scale)));
    int halfX = static_cast<int>(static_cast<float>(roomX) * 0.5f);
    int x = 0, y = 0;
    switch (showPos) {
    case RectanglePosition::Center: x = halfX, y = halfY; break;
    case RectanglePosition::Left: x = 0, y = halfY; break;
    case RectanglePosition::Right: x = roomX, y = halfY; break;
    case RectanglePosition::Top: x = halfX, y = 0; break;
    case RectanglePosition::Bottom: x = halfX, y = roomY; break;
    case RectanglePosition::TopLeft: x = 0, y = 0; break;
    case RectanglePosition::TopRight: x = roomX, y = 0; break;
    case RectanglePosition::BottomLeft: x = 0, y = roomY; break;
    case RectanglePosition::BottomRight: x = roomX, y = roomY; break;
    case RectanglePosition::None: return false;
    }
    // Screen y grows downward and offset.y upward, hence the minus: an offset of 10 turns y 603
    // into 593.
    banner->SetPosition(x + offset.x, y - offset.y);
    return true;
}

void MrecBanner::SetAdUnit(const std::string& adUnit, int index) { AdsUnitIds::Set(mrec_android, adUnit, index); }

} // namespace Pelko
