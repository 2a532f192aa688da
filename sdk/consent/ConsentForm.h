#pragma once
// The consent service's own forms, drawn with the engine's UI toolkit: a modal panel
// over every screen (it takes every pointer) asking whether ads may be personalised,
// with "Consent" and "Do not consent". A choice is stored (ConsentInformation) and
// dismisses the form; the dismissal callback then runs on the main thread.
// The form object survives scene swaps while it is up.
//
// Calls may come from any thread; the form itself is built and answered on the main
// thread (through the dispatcher).
#include "sdk/consent/ConsentInformation.h"

#include <functional>
#include <optional>

namespace sdk {

class ConsentForm {
public:
    using Dismissed = std::function<void(std::optional<FormError>)>;

    // Shows the form when the status is Required; otherwise dismisses at once (next frame).
    static void LoadAndShowConsentFormIfRequired(Dismissed onDismissed);
    // Shows the form again so the player can change the choice (EEA only; an error
    // elsewhere, as on the real service).
    static void ShowPrivacyOptionsForm(Dismissed onDismissed);

    static bool IsShowing();  // main thread
    // Presses "Consent" (true) or "Do not consent" (false) on the form that is up,
    // as a click would; false when none is up. Main thread (tests, tools).
    static bool Choose(bool consent);
};

} // namespace sdk
