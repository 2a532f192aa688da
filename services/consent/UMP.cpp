/*
 * Gathers the player's consent through the consent SDK and runs the caller's callback once ads may
 * be requested. DOGatherConsent starts an update and then polls each frame, while the SDK's
 * answers come back through OnMain to OnUpdate and, if a form is needed, OnFormDismissed. They
 * meet in shared fields: isChecking marks a check in progress, updateAnswered_ tells that the
 * update has been settled, and check_ numbers the checks so that a late answer to an old one is
 * dropped. The privacy options form and the reset work apart from that sequence.
 */
#include "services/consent/UMP.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Button.h"
#include "foundation/app/Helpers.h"
#include "sdk/consent/ConsentForm.h"
#include "services/analytics/FirebaseLogger.h"

#include <cctype>

using sdk::ConsentInformation;
using sdk::ConsentStatus;

namespace Pelko {
namespace {

std::string StatusName() { return sdk::ToString(ConsentInformation::GetConsentStatus()); }

// Runs `fn` on the main thread with the component, unless it is gone by then.
template <class Fn>
void OnMain(engine::Ref<UMP> self, Fn fn) {
    // The component is looked up when the queued call runs. If it is gone, fn is dropped, along
    // with any caller's callback inside it.
    engine::MainThreadDispatcher::Enqueue([self, fn = std::move(fn)]() mutable {
        if (UMP* u = self.get()) fn(*u);
    });
}

} // namespace

void UMP::Awake() {
    // DOGatherConsent works on this instance, so it can gather nothing before Awake has run. A
    // later UMP that wakes takes the place of the earlier one.
    Instance = this;
    if (engine::Button* b = buttonReset.get()) b->onClick.AddPersistentListener([this] { ResetConsentInformation(); });
}

std::string UMP::Status() const {
    std::string s = StatusName();
    // The cast matters: toupper is undefined for a negative char. Only log lines use the
    // upper-case form; event names take StatusName as it is.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void UMP::Log(const std::string& line) const { engine::Log::Info(logPrefix + line); }
void UMP::LogError(const std::string& line) const { engine::Log::Error(logPrefix + line); }

bool UMP::CanRequestAds() const { return ConsentInformation::CanRequestAds(); }

engine::Sequence UMP::DOGatherConsent(std::function<void()> onCanRequestAd) {
    UMP* self = Instance.get();
    if (!self) {
        engine::Log::Error("UMP no instance; consent not gathered");
        co_return;
    }
    // One check at a time. A call made during a check ends at once, and its callback is not
    // stored.
    if (self->isChecking) {
        self->LogError(self->Status() + " CHECKING");
        co_return;
    }
    // Cleared first, so a call without a callback cannot run the one left from an earlier check.
    self->OnCanRequestAd.reset();
    if (onCanRequestAd) self->OnCanRequestAd.emplace(std::move(onCanRequestAd));
    self->isChecking = true;
    self->updateAnswered_ = false;
    // The callbacks below carry this number, and OnUpdate and OnFormDismissed compare it with
    // check_.
    const int check = ++self->check_;

    sdk::ConsentRequestParameters request;
    if (self->debugGeography != sdk::DebugGeography::Disabled) {
        request.tagForUnderAgeOfConsent = false;
        request.debugSettings = sdk::ConsentDebugSettings{self->debugGeography, self->testDeviceIds};
    }
    self->Log(self->Status() + " --> UPDATE");
    engine::Ref<UMP> ref(self);
    ConsentInformation::Update(request, [ref, check](std::optional<sdk::FormError> error) {
        OnMain(ref, [check, error](UMP& u) { u.OnUpdate(check, error); });
    });
    self->Log(self->Status() + " --> WAIT!");

    // Limits only the wait for the update's answer. Once that has come, the player may take as
    // long as needed over the form.
    const double deadline = engine::Clock::MonotonicSeconds() + kUpdateTimeout;
    while (true) {
        UMP* u = ref.get();
        // The component can be destroyed between frames, so it is looked up again after each wait.
        if (!u) co_return;
        // The status alone cannot end the wait, as it may already be settled before this update is
        // answered. After the answer, either a cleared isChecking or a status other than Unknown
        // and Required is enough.
        const ConsentStatus s = ConsentInformation::GetConsentStatus();
        // The answer counts once it has reached this thread, so its events come first.
        if (u->updateAnswered_ && (!u->isChecking || (s != ConsentStatus::Unknown && s != ConsentStatus::Required)))
            break;
        if (!u->updateAnswered_ && engine::Clock::MonotonicSeconds() >= deadline) {
            u->UpdateFailed("no answer within " + std::to_string(static_cast<int>(kUpdateTimeout)) + " s");
            break;
        }
        co_await engine::NextFrame();
    }
    UMP* u = ref.get();
    if (!u) co_return;
    FirebaseLogger::RegularEvent("ump_status_" + StatusName());
    u->Log(u->Status());
    // CanRequestAds decides, not the outcome of the update: after a timeout or an error the
    // callback still runs if the SDK allows requests.
    if (!ConsentInformation::CanRequestAds() || !u->OnCanRequestAd) co_return;
    engine::Once once = *u->OnCanRequestAd;
    std::function<void()> run = [once] { once(); };
    co_await Helpers::ActionWrapper(run);
}

// Shared by the timeout and by an error from the SDK. Setting updateAnswered_ makes OnUpdate
// ignore an answer that comes after the timeout, and clearing isChecking lets a new check start.
void UMP::UpdateFailed(const std::string& message) {
    LogError(Status() + " --> " + message);
    FirebaseLogger::RegularEvent("ump_update_error_" + StatusName());
    isChecking = false;
    HasUnknownError = true;
    updateAnswered_ = true;
}

void UMP::OnUpdate(int check, std::optional<sdk::FormError> error) {
    // If check 1 times out and a second call raises check_ to 2, the late answer still carries 1
    // and is dropped here.
    if (check != check_ || updateAnswered_) return;  // timed out, or an older check
    updateAnswered_ = true;
    if (error) {
        UpdateFailed(error->Message);
        return;
    }
    if (ConsentInformation::CanRequestAds()) {
        Log("Update " + Status() + " -- Consent has already been gathered or not required");
        FirebaseLogger::RegularEvent("ump_update_success_" + StatusName());
        isChecking = false;
        if (OnCanRequestAd) {
            // Queues a copy, so the call does not depend on OnCanRequestAd, which the next check
            // resets.
            engine::Once once = *OnCanRequestAd;
            engine::MainThreadDispatcher::Enqueue([once] { once(); });
        }
        return;
    }
    Log(Status() + " --> LOAD AND SHOW ConsentForm If Required");
    FirebaseLogger::RegularEvent("ump_loadshow");
    engine::Ref<UMP> ref(this);
    // isChecking stays true while the form is handled, so new checks are turned away until
    // OnFormDismissed clears it.
    sdk::ConsentForm::LoadAndShowConsentFormIfRequired([ref, check](std::optional<sdk::FormError> formError) {
        OnMain(ref, [check, formError](UMP& u) { u.OnFormDismissed(check, formError); });
    });
}

void UMP::OnFormDismissed(int check, std::optional<sdk::FormError> error) {
    if (check != check_) return;
    if (error) {
        LogError(Status() + " --> " + error->Message);
        FirebaseLogger::RegularEvent("ump_loadshow_error");
        HasUnknownError = true;
    } else {
        Log(Status() + " --> LOAD AND SHOW SUCCESS");
        FirebaseLogger::RegularEvent("ump_loadshow_success");
    }
    // Cleared after an error as well as after success; otherwise the waiting sequence could go on
    // polling and later checks would be refused.
    isChecking = false;
}

// Reports through onComplete, with an empty string for success or the error's message for failure.
// The button is held through a Ref, as it may be destroyed while the form is open.
void UMP::ShowPrivacyOptionsForm(engine::Button* privacyButton, std::function<void(std::string)> onComplete) {
    Log("Showing privacy options form...");
    FirebaseLogger::RegularEvent("ump_option_show");
    engine::Ref<UMP> ref(this);
    engine::Ref<engine::Button> button(privacyButton);
    sdk::ConsentForm::ShowPrivacyOptionsForm([ref, button, onComplete](std::optional<sdk::FormError> error) {
        OnMain(ref, [button, onComplete, error](UMP& u) {
            if (error) {
                u.LogError("Showing privacy options form - ERROR " + error->Message);
                if (onComplete) onComplete(error->Message);
                FirebaseLogger::RegularEvent("ump_option_show_error");
                return;
            }
            // Only a successful showing updates the button; it stays usable only while the SDK
            // still requires the privacy options entry.
            if (engine::Button* b = button.get())
                b->SetInteractable(ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
                                   sdk::PrivacyOptionsRequirementStatus::Required);
            u.Log("Showing privacy options form - SUCCESS");
            if (onComplete) onComplete("");
            FirebaseLogger::RegularEvent("ump_option_show_success");
        });
    });
}

// Resets the SDK's consent data only. The fields of a running check stay as they are, and no new
// check is started.
void UMP::ResetConsentInformation() {
    FirebaseLogger::RegularEvent("ump_reset");
    ConsentInformation::Reset();
}

} // namespace Pelko
