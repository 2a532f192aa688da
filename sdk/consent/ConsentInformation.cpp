/*
 * Works out whether consent is needed and publishes the result in two atomics that other threads
 * read without a lock. Update sets them on a worker from the configured place and the choice file,
 * and StoreChoice moves the status on to Obtained. Both start as Unknown in each run, so a choice
 * on disk does not allow ad requests until an update has read it.
 */
#include "sdk/consent/ConsentInformation.h"

#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonMap.h"
#include "sdk/ServicesSettings.h"
#include "sdk/WorkerThreads.h"

#include <atomic>
#include <filesystem>

namespace sdk {
namespace {

std::atomic<ConsentStatus> g_status{ConsentStatus::Unknown};
std::atomic<PrivacyOptionsRequirementStatus> g_privacy{PrivacyOptionsRequirementStatus::Unknown};

std::filesystem::path ChoicePath() {
    return engine::Application::persistentDataPath() / ConsentInformation::kChoiceFile;
}

} // namespace

const char* ToString(ConsentStatus s) {
    switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

ConsentSettings ConsentInformation::Settings() {
    using G = ConsentSettings::Geography;
    ConsentSettings s;
    const std::string where = ServicesSettings::Value("consent", "geography", std::string("other"));
    // An unrecognised name leaves the default geography, Other, in place, so the next update gives
    // NotRequired.
    if (where == "EEA") s.geography = G::EEA;
    else if (where == "offline") s.geography = G::Offline;
    else if (where == "no answer") s.geography = G::NoAnswer;
    else if (where != "other")
        engine::Log::Warning("[ConsentInformation] unknown geography \"" + where + "\"; consent is not required");
    s.latencySeconds = ServicesSettings::Value("consent", "latencySeconds", s.latencySeconds);
    return s;
}

void ConsentInformation::Update(const ConsentRequestParameters& request,
                                std::function<void(std::optional<FormError>)> onUpdate) {
    using G = ConsentSettings::Geography;
    ConsentSettings cfg = Settings();
    // Debug settings with geography Disabled match neither branch and leave the configured place
    // as it is.
    if (request.debugSettings) {
        if (request.debugSettings->geography == DebugGeography::EEA) cfg.geography = G::EEA;
        else if (request.debugSettings->geography == DebugGeography::NotEEA) cfg.geography = G::Other;
    }
    // No worker is started and both statuses keep their earlier values, so the caller cannot wait
    // on the callback alone.
    if (cfg.geography == G::NoAnswer) return;
    // Without a latency the answer is there when Update returns (still given on the
    // worker), so a run on the virtual clock sees it on its next frame.
    WorkerThreads::Start(cfg.latencySeconds > 0 ? WorkerThreads::Mode::Async : WorkerThreads::Mode::Wait,
                         [cfg, onUpdate = std::move(onUpdate)] {
        // When Sleep returns false the update ends with no answer and no change of status.
        if (!WorkerThreads::Sleep(cfg.latencySeconds)) return;
        // A failed update leaves both statuses alone, so an Obtained from earlier in the run still
        // allows ad requests.
        if (cfg.geography == G::Offline) {
            if (onUpdate) onUpdate(FormError{2, "Error making request: the network is unreachable"});
            return;
        }
        const bool eea = cfg.geography == G::EEA;
        // Both values are set before the callback, which may read them. The privacy value goes
        // first, so a thread that sees the new status also finds the privacy value that belongs to
        // it.
        g_privacy = eea ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
        // The test is whether a choice exists, not what it was: a stored false is a present
        // optional and also gives Obtained.
        g_status = !eea ? ConsentStatus::NotRequired
                        : StoredChoice() ? ConsentStatus::Obtained : ConsentStatus::Required;
        if (onUpdate) onUpdate(std::nullopt);
    });
}

ConsentStatus ConsentInformation::GetConsentStatus() { return g_status.load(); }

bool ConsentInformation::CanRequestAds() {
    const ConsentStatus s = g_status.load();
    return s == ConsentStatus::NotRequired || s == ConsentStatus::Obtained;
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() { return g_privacy.load(); }

void ConsentInformation::Reset() {
    std::error_code ec;
    // The error_code overload does not throw on a file system error, and a file that is already
    // absent is no error.
    std::filesystem::remove(ChoicePath(), ec);
    g_status = ConsentStatus::Unknown;
    g_privacy = PrivacyOptionsRequirementStatus::Unknown;
}

std::optional<bool> ConsentInformation::StoredChoice() {
    auto text = engine::AtomicFile::ReadAll(ChoicePath(), 4096);
    if (!text) return std::nullopt;
    nlohmann::json doc;
    // The checks run in this order because operator[] throws on a value that is neither object nor
    // null, and on a missing key it would insert a null.
    if (!engine::ParseJson(*text, doc) || !doc.is_object() || !doc.contains("consented") ||
        !doc["consented"].is_boolean()) {
        engine::Log::Warning("[ConsentInformation] stored choice unreadable; asking again");
        return std::nullopt;
    }
    return doc["consented"].get<bool>();
}

void ConsentInformation::StoreChoice(bool consented) {
    nlohmann::json doc = {{"consented", consented}};
    if (!engine::AtomicFile::Write(ChoicePath(), engine::DumpJson(doc) + "\n"))
        engine::Log::Warning("[ConsentInformation] choice not stored; it is asked again next time");
    // Set even when the write failed, so the choice holds for this run; a later update reads the
    // file again and may return to Required.
    g_status = ConsentStatus::Obtained;
}

// Unlike Reset, this keeps the choice file, so the state is that of a fresh start with an earlier
// choice on disk.
void ConsentInformation::ResetStateForTests() {
    g_status = ConsentStatus::Unknown;
    g_privacy = PrivacyOptionsRequirementStatus::Unknown;
}

} // namespace sdk
