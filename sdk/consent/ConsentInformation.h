#pragma once
// Stand-in for the consent service. Where the player is, and so whether consent is
// needed, comes from the services settings: "EEA" needs consent, "other" does not,
// "offline" fails every update as a network error, "no answer" never answers (for
// the caller's time-out). A debug geography in the request wins over the settings, as
// on the real service.
//
// Update answers on a worker thread after the configured latency. After it the status
// is NotRequired outside the EEA, Obtained in the EEA once the player has chosen
// (the choice is kept in <data dir>/consent.json, written atomically, and asked
// again only after Reset), Required in the EEA before that. Ads may be requested when
// the status is NotRequired or Obtained, whatever the choice was. Every member is safe
// from any thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, Required = 1, NotRequired = 2 };
const char* ToString(ConsentStatus s);

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

// The "consent" section of the services settings:
//   "geography": "other" | "EEA" | "offline" | "no answer"   (default "other")
//   "latencySeconds": 0   real seconds the worker waits before it answers
struct ConsentSettings {
    enum class Geography { Other, EEA, Offline, NoAnswer };
    Geography geography = Geography::Other;
    double latencySeconds = 0;  // s before the update answers
};

class ConsentInformation {
public:
    static constexpr const char* kChoiceFile = "consent.json";

    static ConsentSettings Settings();  // read from the services settings

    // onUpdate(error or none) runs on a worker thread, or never ("no answer").
    static void Update(const ConsentRequestParameters& request,
                       std::function<void(std::optional<FormError>)> onUpdate);
    static ConsentStatus GetConsentStatus();
    static bool CanRequestAds();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    // Forgets the stored choice; the next update asks again in the EEA.
    static void Reset();

    // The stored choice: true consented, false declined, none not asked yet.
    static std::optional<bool> StoredChoice();
    // Kept by the form when the player chooses; the status becomes Obtained.
    static void StoreChoice(bool consented);
    // Back to Unknown with the stored choice read again on the next update (tests).
    static void ResetStateForTests();
};

} // namespace sdk
