#pragma once
// The stand-in network's entry points besides the ads themselves: its start, its
// options, the device metrics it reports, the next-frame executor and the app-state
// notifier.
//
// Threads: Initialize's completion and the app-state notices arrive on the network's
// worker thread (the start's completion through the main-thread dispatcher when
// SetRaiseAdEventsOnMainThread is on), as a real network's do: callers hand them to the
// main thread. ExecuteInUpdate runs its action on the main thread at the next frame,
// also when called from the main thread. Everything else: main thread.
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <map>
#include <string>

namespace sdk::ads {

struct AdapterStatus {
    bool ready = false;
    std::string description;
};
// Mediation adapters by class name.
using InitializationStatus = std::map<std::string, AdapterStatus>;

class MobileAds {
public:
    static void Initialize(std::function<void(InitializationStatus)> onDone);
    static bool initialized();

    static void SetRaiseAdEventsOnMainThread(bool on);
    static bool raiseAdEventsOnMainThread();
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
    static void DisableMediationInitialization();

    // Density (pixels per density-independent unit) and the window width in such units;
    // 0 when the network does not know.
    static float GetDeviceScale();
    static float GetDeviceSafeWidth();

    // Back to a network that never started: worker stopped, queued executor actions and
    // notifier subscribers dropped, options reset, the overlay closed without events.
    static void Shutdown();
};

class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
    // Drops every action queued and not yet run.
    static void Clear();
};

class AppStateEventNotifier {
public:
    using Handler = std::function<void(AppState)>;
    // The first subscription starts watching the window (focus lost and regained,
    // minimised and restored); a notice is raised only when the state changes.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    // Raises a notice as the window would (tests, any thread).
    static void Notify(AppState state);
};

} // namespace sdk::ads
