/*
 * Brings remote values from the service into the running game. The path starts at OnStartGame and
 * goes through the dependency check, the defaults, the fetch and the activation to SetAllKeys, and
 * each step begins only when the one before it has called back. Those callbacks hold the component
 * through an engine::Ref and stop quietly if it is gone. SetAllKeys then writes the shared
 * GameConfig, passes ad unit ids to SetAds and works out the event window. A failure before that
 * step leaves the current configuration as it was.
 */
#include "services/analytics/Tracking.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/GameConfigRemote.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/social/Social.h"
#include "services/ads/AdsController.h"
#include "services/ads/MrecBanner.h"
#include "services/analytics/FirebaseLogger.h"
#include "services/analytics/StructAdsUnit.h"

using engine::Log;

// Drops the line unless logDebug is set; warnings and errors go straight to Log and are not held
// back by it.
void Tracking::Debug(const std::string& line) const {
    if (logDebug) Log::Info("[Tracking] " + line);
}

// Ends after one frame whether or not remote values have arrived. Code that needs them must look
// at DataManager's firebaseRemoteLoaded, which SetAllKeys sets.
engine::Sequence Tracking::OnStartGame() {
    InitFacebook();
    InitializeFirebaseAndStart();
    co_await engine::EndOfFrame();
}

// Init is called only when the SDK is not yet up; on a repeated call with the SDK ready,
// activation alone is reported.
void Tracking::InitFacebook() {
    if (sdk::Social::IsInitialized()) {
        sdk::Social::ActivateApp();
        return;
    }
    engine::Ref<Tracking> self(this);
    sdk::Social::Init(
        [self] {
            if (Tracking* t = self.get()) t->Debug("social SDK initialised");
        },
        [](bool) {});
}

void Tracking::InitializeFirebaseAndStart() {
    engine::Ref<Tracking> self(this);
    // Any status other than Available ends the chain here: no defaults are set, nothing is fetched
    // and SetAllKeys does not follow.
    sdk::Analytics::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
        Tracking* t = self.get();
        if (!t) return;
        if (status != sdk::DependencyStatus::Available) {
            t->Debug(std::string("analytics dependencies not available: ") + sdk::ToString(status));
            return;
        }
        t->Debug("analytics ready");
        // Set before InitializeFirebase starts the fetch, so the status already reads Initialized
        // when the fetch event is logged.
        FirebaseLogger::AnalyticStatus = FirebaseStatus::Initialized;
        t->InitializeFirebase();
    });
}

void Tracking::InitializeFirebase() {
    // The defaults are the texts GameConfig holds now, and they go in before the fetch starts. The
    // two event timer keys get no default here.
    sdk::RemoteConfig::Values defaults;
    if (DataManager* dm = DataManager::Instance()) {
        const GameConfig& cfg = dm->_gameConfig;
        defaults[kAdsConfig] = cfg.AdsConfig;
        defaults[kGameConfig] = cfg.GameConfigs;
        defaults[kAdsUnit] = cfg.AdsUnit;
    } else {
        defaults[kAdsConfig] = defaults[kGameConfig] = defaults[kAdsUnit] = "";
    }
    sdk::RemoteConfig::SetDefaults(std::move(defaults));
    FetchDataAsync();
    // "Remote_fetch_success" goes out once a fetch has really succeeded (see FetchComplete).
    if (DataManager* dm = DataManager::Instance(); dm && dm->_gameData.firstOpen)
        Debug("tracking authorisation is not asked on this platform");
}

void Tracking::FetchDataAsync() {
    engine::Ref<Tracking> self(this);
    // Copied now because FetchComplete runs on a worker thread and must not read the component's
    // field there.
    const bool debug = logDebug;
    sdk::RemoteConfig::FetchAsync(0, [self, debug](bool) { FetchComplete(self, debug); });
}

void Tracking::FetchComplete(engine::Ref<Tracking> self, bool logDebug) {
    // The bool given to the fetch callback is ignored; the outcome is read from the status that
    // the service keeps.
    const sdk::ConfigInfo info = sdk::RemoteConfig::Info();
    switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Success:
        if (logDebug) Log::Info("[Tracking] remote values fetched; activating");
        // The activation's own result is ignored too, so SetAllKeys is queued whether it reports
        // true or false.
        sdk::RemoteConfig::ActivateAsync([self](bool) {
            // The apply step writes what the main thread reads every frame.
            engine::MainThreadDispatcher::Enqueue([self] {
                // Resolved when the queued step runs, not when it is queued, because the component
                // can be destroyed in between.
                Tracking* t = self.get();
                if (!t) return;
                FirebaseLogger::RegularEvent("Remote_fetch_success");
                t->SetAllKeys();
            });
        });
        break;
    case sdk::LastFetchStatus::Failure:
        // Only these two reasons are logged. After a failure nothing is activated or applied, and
        // no new fetch is started from here.
        if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
            Log::Info("[Tracking] fetch throttled until " + info.throttledEndTime.ToString("o"));
        else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
            Log::Info("[Tracking] fetch failed for an unknown reason: " + info.failureMessage);
        break;
    case sdk::LastFetchStatus::Pending: Log::Info("[Tracking] latest fetch call still pending"); break;
    }
}

bool Tracking::SetAds(const std::string& config) {
    // No text means no change and counts as success, so it is not logged as an unreadable record.
    if (config.empty()) return true;
    // Parsed into a local record first, so a text that fails to parse has changed no ad unit by
    // the time false is returned.
    StructAdsUnit ids;
    std::vector<std::string> errors;
    if (!engine::FromJson(config, ids, &errors)) {
        Log::Error("[Tracking] AdsUnit is not a readable record; ad unit ids unchanged: " +
                   (errors.empty() ? std::string("not an object") : errors.front()));
        return false;
    }
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    if (!ads) {
        Log::Warning("[Tracking] no ads hub; ad unit ids not applied");
        // True because the text itself was readable; the result speaks of the text, not of whether
        // ids were handed out.
        return true;
    }
    // Every unit of a list whose name matches takes the id of each tier given.
    auto give = [](auto& units, const std::string& name, std::initializer_list<const std::string*> tiers, auto nameOf) {
        for (auto& unit : units) {
            // Empty slots in the list are skipped, and the search goes on after a match because
            // several units may share a name.
            if (!unit || nameOf(*unit) != name) continue;
            int tier = 0;
            for (const std::string* id : tiers) {
                if (!id->empty()) unit->SetAdUnit(*id, tier);
                // Counts even when the id is empty, so the position in the list stays the tier.
                // With ids "a", "" and "b", tier 0 gets "a", tier 2 gets "b" and tier 1 keeps its
                // old id.
                ++tier;
            }
        }
    };
    auto interName = [](const Pelko::AdmobInter& u) { return u.Inter_name(); };
    auto rewardName = [](const Pelko::AdmobReward& u) { return u.Reward_name(); };
    give(ads->InterAds, "Inter_Open", {&ids.Inter_Open, &ids.Inter_Open_1, &ids.Inter_Open_2}, interName);
    give(ads->InterAds, "Inter_Default", {&ids.Inter_Default, &ids.Inter_Default_1, &ids.Inter_Default_2}, interName);
    give(ads->RewardAds, "Reward_Default", {&ids.Reward_Default, &ids.Reward_Default_1, &ids.Reward_Default_2},
         rewardName);
    auto mrecName = [](const Pelko::MrecBanner& u) { return u.Mrec_name(); };
    give(ads->mrec_banner, "Mrec_Open", {&ids.Mrec_Open, &ids.Mrec_Open_1, &ids.Mrec_Open_2}, mrecName);
    // The unit names here have an underscore that the JSON fields lack: the field Mrec_StartLevel
    // feeds the unit named "Mrec_Start_Level". Changing one spelling to match the other would
    // break the pairing.
    give(ads->mrec_banner, "Mrec_Start_Level", {&ids.Mrec_StartLevel}, mrecName);
    give(ads->mrec_banner, "Mrec_End_Level", {&ids.Mrec_EndLevel}, mrecName);
    give(ads->mrec_banner, "Mrec_Default", {&ids.Mrec_Default}, mrecName);
    auto nativeName = [](const Pelko::AdmobNative& u) { return u.Native_name(); };
    give(ads->NativeAds, "Native_Banner", {&ids.Native_Banner}, nativeName);
    if (!ids.Open_Ad.empty()) ads->SetOpenAdId(ids.Open_Ad);
    return true;
}

void Tracking::SetAllKeys() {
    DataManager* dm = DataManager::Instance();
    // Without a DataManager nothing is applied, not even the ad unit ids, and firebaseRemoteLoaded
    // is not set.
    if (!dm) return;
    GameConfig& cfg = dm->_gameConfig;

    // All three texts first: an AdsConfig that names a "GameConfigs" key must not change
    // the text applied next.
    const std::string adsConfig = sdk::RemoteConfig::GetString(kAdsConfig);
    const std::string adsUnit = sdk::RemoteConfig::GetString(kAdsUnit);
    const std::string gameConfig = sdk::RemoteConfig::GetString(kGameConfig);
    cfg.AdsConfig = adsConfig;
    cfg.AdsUnit = adsUnit;
    cfg.GameConfigs = gameConfig;
    cfg.ApplyJsonToObject(adsConfig);
    // Applied after adsConfig, so where both texts name the same field, the value from gameConfig
    // stays.
    cfg.ApplyJsonToObject(gameConfig);

    // A bad AdsUnit text keeps the old ids; the window and unlocks below still apply.
    SetAds(adsUnit);
    Debug("ShowInter " + std::to_string(cfg.ShowInter) + " UseAdmobInter " + std::to_string(cfg.UseAdmobInter) +
          " UseAdmobInterSplash " + std::to_string(cfg.UseAdmobInterSplash) + " UseAdmobReward " +
          std::to_string(cfg.UseAdmobReward) + " UseAdmobMrec " + std::to_string(cfg.UseAdmobMrec) +
          " UseNative " + std::to_string(cfg.UseNative) + " UseAdmobBanner " + std::to_string(cfg.UseAdmobBanner));

    const std::string startText = sdk::RemoteConfig::GetString(kStartEventTimer);
    const std::string endText = sdk::RemoteConfig::GetString(kEventEndTimer);
    // Runs after both JSON texts have been applied, so it works on the new values in cfg.
    GameConfigRemote::ApplyUnlockLevels(cfg);

    // Both texts and the current time go in together; the result carries the times, the week, the
    // status and whether the texts could be read.
    const auto window = GameConfigRemote::ComputeEventWindow(startText, endText, engine::DateTime::Now());
    cfg.startEventTimer = window.start;
    cfg.eventEndTimer = window.end;
    // An unreadable window leaves the stored week alone and skips CheckNewEvent, while the times
    // above and the status below are still written. When readable, the week is stored before
    // CheckNewEvent is called.
    if (window.parsed) {
        dm->_currentEventRemote = window.week;
        if (dm->isLoaded) dm->CheckNewEvent();
    } else {
        Log::Warning("[Tracking] event times \"" + startText + "\" / \"" + endText + "\" unreadable; event Ended");
    }
    dm->currentEventStatus = window.status;
    Debug(std::string("event window week ") + std::to_string(window.week) + ", " + ToString(window.status));
    // Set last, so code that sees it true finds the configuration, ad ids and event status already
    // applied.
    dm->firebaseRemoteLoaded = true;
}
