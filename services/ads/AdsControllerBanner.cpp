// The ads hub's banners: medium-rectangle slots that popups show while they are open,
// and the small banner strip shown from the garage on.
#include "services/ads/AdsController.h"

#include "engine/core/Log.h"
#include "engine/io/Device.h"
#include "sdk/ads/MobileAds.h"
#include "services/ads/AdsBinding.h"
#include "services/ads/AdsUnitIds.h"
#include "services/analytics/FirebaseLogger.h"

namespace Pelko {

// Passes medium-rectangle calls to the slot with the given name, and runs the small banner strip
// directly. A slot result arrives in LoadMrecSuccess or LoadMrecFail, which count the splash slot
// and then tell the listener. For the strip, LoadSmallBanner builds a hidden or collapsible view
// and sends a numbered request; the answer crosses to the main thread and reaches
// OnSmallBannerLoaded, which shows it, hides it or tries the next unit id. showSmallBanner holds
// the wish to see the strip, so showing and loading may happen in either order.
MrecBanner* AdsController::FindMrec(MrecName name) const {
    for (auto& m : mrec_banner)
        if (m && m->mrecName == name) return m.get();
    return nullptr;
}

void AdsController::LoadMrec(MrecName name) {
    if (DisabledAds()) return;
    for (auto& m : mrec_banner) {
        // A slot that is already loading is passed over. FindMrec below still finds it, so a
        // repeated call neither restarts the load nor reports a failure.
        if (!m || m->mrecName != name || m->isLoading) continue;
        m->LoadMrecBanner(true);
        return;
    }
    // No slot of that name: it fails at once, which still ends the splash slot.
    if (!FindMrec(name)) {
        Debug(std::string("no medium-rectangle slot ") + ToString(name));
        LoadMrecFail(name);
    }
}

void AdsController::ShowMrec(MrecName name, bool reload) {
    MrecBanner* m = FindMrec(name);
    if (!m) {
        Debug(std::string("ShowMrec: no medium-rectangle slot ") + ToString(name));
        return;
    }
    // With ads disabled, a request to show becomes a hide, which takes down a rectangle left over
    // from before they were disabled.
    if (DisabledAds()) m->HideMrecBanner();
    else m->ShowMrecBanner(reload, RectanglePosition::None);
}

void AdsController::HideMrec(MrecName name) {
    MrecBanner* m = FindMrec(name);
    if (!m) {
        Debug(std::string("HideMrec: no medium-rectangle slot ") + ToString(name));
        return;
    }
    m->HideMrecBanner();
}

void AdsController::HideMrec() {
    for (auto& m : mrec_banner)
        if (m) m->HideMrecBanner();
}

bool AdsController::CheckMrec(MrecName name) const {
    MrecBanner* m = FindMrec(name);
    return m && m->IsReady();
}

void AdsController::LoadMrecSuccess(MrecName name) {
    // The splash slot ends on success and on failure alike, and it is counted before the listener
    // runs.
    if (name == MrecName::Mrec_Open) SplashSlotDone(SplashSlot::Mrec);
    if (OnMrecLoaded) OnMrecLoaded(name);
}

void AdsController::LoadMrecFail(MrecName name) {
    if (name == MrecName::Mrec_Open) SplashSlotDone(SplashSlot::Mrec);
    if (OnMrecFail) OnMrecFail(name);
}

// ---- the small banner -----------------------------------------------------------------------

void AdsController::LoadSmallBanner(bool reset) {
    if (DisabledAds()) return;
    smallBannerLoading = true;
    // With reset the search starts again at the first id; without it the load uses the index that
    // OnSmallBannerLoaded has just advanced.
    if (reset) smallBannerRetry = 0;
    int n = static_cast<int>(small_banner_android.size());
    // With two ids the valid indexes are 0 and 1. An empty list gives n = 0, so even index 0 stops
    // here.
    if (smallBannerRetry < 0 || smallBannerRetry >= n) {
        smallBannerLoading = false;  // nothing was asked for
        return;
    }
    std::string id = small_banner_android[static_cast<size_t>(smallBannerRetry)];
    if (bannerSmall) bannerSmall->Destroy();
    bannerSmall.reset();
    Debug("Admob " + small_banner + " request");
    FirebaseLogger::BannerCall(small_banner);
    sdk::ads::AdSize size = sdk::ads::AdSize::Banner();
    if (adaptiveBanner) {
        // The adaptive size takes a width in density-independent units: 1080 pixels at scale 2.5
        // give 432. A scale of 0 or less is replaced by 1 to avoid a bad division.
        float scale = sdk::ads::MobileAds::GetDeviceScale();
        size = sdk::ads::AdSize::AnchoredAdaptive(
            static_cast<int>(static_cast<float>(engine::Device::screenWidth()) / (scale > 0 ? scale : 1)));
    }
    auto view = sdk::ads::BannerView::Create(AdsUnitIds::Trim(id), size, small_banner_pos);
    // The answer carries this number back, so a late answer for a replaced view no longer matches
    // and is dropped.
    uint64_t request = ++smallBannerRequest_;
    engine::Ref<AdsController> self(this);
    // Both outcomes share this path, and an empty error means success. The hub is looked up again
    // after each hop, because it may be gone by the time the action runs.
    auto answer = [self, request](std::optional<sdk::ads::AdError> error) {
        AdsBinding::OnMain([self, request, error] {
            if (AdsController* h = self.get())
                h->ExecuteAction([self, request, error] {
                    if (AdsController* hh = self.get()) hh->OnSmallBannerLoaded(request, error);
                });
        });
    };
    view->OnBannerAdLoaded = [answer] { answer(std::nullopt); };
    view->OnBannerAdLoadFailed = [answer](sdk::ads::AdError e) { answer(e); };
    view->OnAdPaid = [self](sdk::ads::AdValue v) {
        AdsBinding::OnMain([self, v] {
            if (AdsController* h = self.get()) h->OnAdPaid(v);
        });
    };
    // The view is stored and its callbacks are set before LoadAd, so an early answer finds both in
    // place.
    bannerSmall = view;
    sdk::ads::AdRequest req;
    if (collapseBanner) req.extras["collapsible"] = "bottom";
    view->LoadAd(req);
    if (collapseBanner) view->Show();
    else view->Hide();
}

void AdsController::OnSmallBannerLoaded(uint64_t request, std::optional<sdk::ads::AdError> error) {
    if (request != smallBannerRequest_) return;
    if (error) {
        if (smallBannerRetry < static_cast<int>(small_banner_android.size()) - 1) {
            ++smallBannerRetry;
            // If this sends a new request, smallBannerRequest_ moves on and the test below leaves
            // smallBannerLoading set for it. After the last id has failed the numbers still match,
            // and the flag is cleared.
            LoadSmallBanner(false);
        }
        FirebaseLogger::BannerCallFail(small_banner, error->code);
        Debug("Admob " + small_banner + " load fail, message: " + error->message);
        if (request == smallBannerRequest_) smallBannerLoading = false;
        return;
    }
    FirebaseLogger::BannerReady(small_banner);
    Debug("Admob " + small_banner + " load success");
    if (bannerSmall) {
        // The switches hold at the moment the banner would appear, not only when it was asked for.
        if ((collapseBanner || showSmallBanner) && !DisabledAds() && UseAdmobBanner()) bannerSmall->Show();
        else bannerSmall->Hide();
    }
    smallBannerLoading = false;
}

void AdsController::ShowSmallBanner() {
    if (DisabledAds() || !UseAdmobBanner()) {
        if (bannerSmall) bannerSmall->Hide();
        return;
    }
    // The wish is kept even when no view exists yet; a load that finishes later reads it and shows
    // the strip.
    showSmallBanner = true;
    Debug("Admob " + small_banner + " show");
    if (bannerSmall) bannerSmall->Show();
}

void AdsController::HideSmallBanner() {
    showSmallBanner = false;
    Debug("Admob " + small_banner + " hide");
    if (bannerSmall) bannerSmall->Hide();
}

void AdsController::DisplayBanner(bool active) {
    if (DisabledAds()) {
        Debug("Remote config dont show add ads");
        return;
    }
    // ADMOB passes without a further switch, IRON needs UseAdmobBanner, and NONE and MAX leave the
    // strip alone.
    if (Mediation == AD_MEDIATION::ADMOB || (Mediation == AD_MEDIATION::IRON && UseAdmobBanner())) {
        if (active) ShowSmallBanner();
        else HideSmallBanner();
    }
}

} // namespace Pelko
