#pragma once
// Starts the outside services at launch: the social SDK, the analytics service and its
// remote configuration. The start-up flow runs OnStartGame and waits one frame for it;
// the rest is asynchronous: the dependency check answers on the main thread, the fetch
// and the activation finish on a worker thread, and the activation hands SetAllKeys to
// the main thread, which applies the remote values to GameConfig, the ad units, the
// unlock levels and the weekly event window.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

class Tracking : public engine::Component {
public:
    bool logDebug = false;  // writes the lines marked "debug"

    static constexpr const char* kAdsConfig = "AdsConfig";
    static constexpr const char* kGameConfig = "GameConfig";
    static constexpr const char* kAdsUnit = "AdsUnit";
    static constexpr const char* kStartEventTimer = "startEventTimer";
    static constexpr const char* kEventEndTimer = "eventEndTimer";

    engine::Sequence OnStartGame();
    void InitFacebook();
    void InitComponent() { InitFacebook(); }  // nothing calls it
    void InitializeFirebaseAndStart();
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchFireBase() { FetchDataAsync(); }  // nothing calls it
    // On the fetch's worker thread: reads the fetch status and logs; on success asks
    // for the activation, whose completion queues SetAllKeys for the main thread. It
    // holds the component weakly and touches it only there.
    static void FetchComplete(engine::Ref<Tracking> self, bool logDebug);
    // The apply step; main thread.
    void SetAllKeys();
    // Hands the ids of an "AdsUnit" JSON text to the ad units; false (logged) when the
    // text is not a readable record.
    bool SetAds(const std::string& config);

private:
    void Debug(const std::string& line) const;
};
