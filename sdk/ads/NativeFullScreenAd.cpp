/*
 * Takes a full-screen native ad through load, show and close. Load reads the unit's settings and
 * answers later on the network's worker; Show uses up that load, puts the ad on NativeAdCard and
 * queues the listener's events. The card asks this object for its times and reports clicks and the
 * close back to it. The mutex covers loaded_ and behaviour_, which the worker writes and the main
 * thread reads.
 */
#include "sdk/ads/NativeFullScreenAd.h"

#include "sdk/ads/AdTypes.h"
#include "sdk/ads/NativeAdCard.h"

#include <algorithm>

namespace sdk::ads {
namespace {

using bridge::Arg;
using bridge::JavaArgs;
using bridge::JavaValue;

} // namespace

// Negative times become 0 and so select the same defaults as 0: a timeLeft of -5 runs for the
// unit's own showSeconds.
NativeFullScreenAd::NativeFullScreenAd(std::string unitId, bridge::ProxyRef adListener, bridge::ProxyRef closeListener,
                                       int timeLeft, int timeVisibleClose, int timeEnableClose)
    : JavaObject(kClassName), unitId_(std::move(unitId)), adListener_(std::move(adListener)),
      closeListener_(std::move(closeListener)), timeLeft_(std::max(0, timeLeft)),
      timeVisibleClose_(std::max(0, timeVisibleClose)), timeEnableClose_(std::max(0, timeEnableClose)) {
    // Wraps a member function without parameters as a Java method that ignores its arguments and
    // returns an empty value.
    auto none = [this](void (NativeFullScreenAd::*f)()) {
        return [this, f](const JavaArgs&, bool&) -> JavaValue {
            (this->*f)();
            return {};
        };
    };
    Define("loadNativeAds", none(&NativeFullScreenAd::Load));
    Define("showNativeAds", none(&NativeFullScreenAd::Show));
    Define("closeNative", none(&NativeFullScreenAd::Close));
    // No end card in the stand-in: loading one loads nothing.
    Define("loadNativeAdsEndCard", [](const JavaArgs&, bool&) -> JavaValue { return {}; });
    Define("setIsUsingEndCardNativeAds", [this](const JavaArgs& a, bool& ok) -> JavaValue {
        if (const bool* b = Arg<bool>(a, 0)) endCard_ = *b;
        else ok = false;
        return {};
    });
    Define("setShowingFakeNextView", [this](const JavaArgs& a, bool& ok) -> JavaValue {
        if (const bool* b = Arg<bool>(a, 0)) fakeNextView_ = *b;
        else ok = false;
        return {};
    });
    Define("setNativeAdsLayout", [this](const JavaArgs& a, bool& ok) -> JavaValue {
        if (const std::string* s = Arg<std::string>(a, 0)) layout_ = *s;
        else ok = false;
        return {};
    });
    Define("SetDPI", [this](const JavaArgs& a, bool& ok) -> JavaValue {
        // Zero or a negative value falls back to 160, the field's initial value.
        if (const float* f = Arg<float>(a, 0)) dpi_ = *f > 0 ? *f : 160;
        else ok = false;
        return {};
    });
}

float NativeFullScreenAd::runSeconds() const {
    if (timeLeft_ > 0) return static_cast<float>(timeLeft_);
    std::lock_guard lock(mutex_);
    return std::max(0.0f, behaviour_.showSeconds);
}

float NativeFullScreenAd::closeVisibleAt() const { return static_cast<float>(timeVisibleClose_); }

float NativeFullScreenAd::closeUsableAt() const {
    // A negative value means "when the run ends". It is resolved after the block below because
    // runSeconds may take the same mutex, which is not recursive. The button is never usable
    // before it is visible: with a 5 s run, times of 0 and 0 give 5 without closeEarly, and
    // visible at 8 with enable at 3 gives 8.
    float enable = static_cast<float>(timeEnableClose_);
    if (timeEnableClose_ == 0) {
        std::lock_guard lock(mutex_);
        enable = behaviour_.closeEarly ? 0 : -1;
    }
    if (enable < 0) enable = runSeconds();
    return std::max(closeVisibleAt(), enable);
}

void NativeFullScreenAd::Notify(const bridge::ProxyRef& listener, std::string method, JavaArgs args) {
    if (!listener) return;
    // The object stays alive until its answers are out, as a Java object held by its callbacks.
    auto self = shared_from_this();
    AdNetwork::Post(0, [self, listener, method = std::move(method), args = std::move(args)] {
        listener->Invoke(method, args);
    });
}

void NativeFullScreenAd::Load() {
    AdNetwork::CountLoad(unitId_);
    // The settings are read once here and travel with the request, so the answer and the later
    // show use the same values.
    UnitBehaviour b = AdNetwork::BehaviourFor(unitId_);
    auto self = std::static_pointer_cast<NativeFullScreenAd>(shared_from_this());
    AdNetwork::Post(b.loadSeconds, [self, b] {
        // An error code of 0 or more wins even when the unit has fill; without one, a unit with no
        // fill fails with kNoFill, and -1 means success.
        int code = b.errorCode >= 0 ? b.errorCode : b.fill ? -1 : kNoFill;
        if (code >= 0) {
            if (self->adListener_)
                self->adListener_->Invoke("onAdFailedToLoad", {self->unitId_, MakeAdError(code).message});
            return;
        }
        {
            // The state is stored before onAdLoaded goes out, so a show prompted by it finds the
            // ad loaded. The lock ends before the listener runs, as the listener may call back
            // into methods that take it.
            std::lock_guard lock(self->mutex_);
            self->loaded_ = true;
            self->behaviour_ = b;
        }
        if (self->adListener_) self->adListener_->Invoke("onAdLoaded", {self->unitId_});
    });
}

void NativeFullScreenAd::Show() {
    UnitBehaviour b;
    bool loaded;
    {
        std::lock_guard lock(mutex_);
        loaded = loaded_;
        // The flag is cleared whatever happens next, so a show that fails also needs a new load.
        // The lock must be released before Present, whose first refresh may read runSeconds and
        // lock again.
        loaded_ = false;  // one show per load
        b = behaviour_;
    }
    auto failed = [this](const std::string& why) { Notify(adListener_, "onAdDisplayedFailed", {unitId_, why}); };
    if (!loaded) return failed("The ad is not loaded.");
    if (b.showErrorCode >= 0) return failed(MakeAdError(b.showErrorCode).message);
    // Presenting comes before any event is queued, so a refused show sends onAdDisplayedFailed
    // alone, without onAdOpened.
    if (!NativeAdCard::Present(std::static_pointer_cast<NativeFullScreenAd>(shared_from_this())))
        return failed("Another full-screen ad is showing.");
    Notify(adListener_, "onAdOpened", {unitId_});
    Notify(adListener_, "onAdDisplayed", {unitId_});
    if (b.paidMicros > 0)
        Notify(adListener_, "onPaidAdImpression",
               {unitId_, static_cast<int64_t>(b.paidMicros), b.currency, 0, std::string("StandInNative")});
}

void NativeFullScreenAd::Close() { NativeAdCard::CloseAd(this); }

void NativeFullScreenAd::ReportClicked() { Notify(adListener_, "onAdClicked", {unitId_}); }

void NativeFullScreenAd::ReportClosed() { Notify(closeListener_, "onAdClosed", {}); }

} // namespace sdk::ads
