#pragma once
// Consent gathering before any ad is requested. DOGatherConsent refreshes the consent
// information, lets the consent service show its form when one is required, waits
// until the answer is known and reports each step to analytics ("ump_*") and to the
// log ("UMP ..."). Once the service says ads may be requested, the continuation given
// to the check runs, exactly once.
//
// Threads: the consent service answers on its own thread; each answer is handed whole
// to the main thread, so everything here runs there. An update that has not answered
// after kUpdateTimeout seconds counts as an update error (the form, once on screen,
// waits for the player for as long as it takes), so start-up never hangs on it. The
// time-out runs on the monotonic clock: neither the time scale nor a changed wall
// clock stretches it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "sdk/consent/ConsentInformation.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace Pelko {

class UMP : public engine::Component {
public:
    static constexpr double kUpdateTimeout = 10;  // s, monotonic

    std::string logPrefix = "UMP ";
    bool HasUnknownError = false;  // never cleared
    sdk::DebugGeography debugGeography = sdk::DebugGeography::Disabled;  // production: Disabled
    std::vector<std::string> testDeviceIds;
    engine::Ref<engine::Button> buttonReset;  // bound to ResetConsentInformation when set
    // The newest instance.
    static inline engine::Ref<UMP> Instance;
    static UMP* instance() { return Instance.get(); }
    std::optional<engine::Once> OnCanRequestAd;
    bool isChecking = false;

    void Awake() override;

    bool CanRequestAds() const;
    // One consent check; onCanRequestAd (may be empty) runs once ads may be requested.
    engine::Sequence DOGatherConsent(std::function<void()> onCanRequestAd = nullptr);
    // No screen calls it; the privacy-options form of the consent service.
    void ShowPrivacyOptionsForm(engine::Button* privacyButton, std::function<void(std::string)> onComplete);
    void ResetConsentInformation();

private:
    std::string Status() const;  // the status name in capitals, for logs
    void Log(const std::string& line) const;
    void LogError(const std::string& line) const;
    void OnUpdate(int check, std::optional<sdk::FormError> error);
    void OnFormDismissed(int check, std::optional<sdk::FormError> error);
    void UpdateFailed(const std::string& message);

    int check_ = 0;              // the running check; answers of older ones are dropped
    bool updateAnswered_ = false;
};

} // namespace Pelko
