/*
 * Holds the network's process-wide switches, its start and shutdown, a main-thread executor and
 * the foreground/background notifier. The switches are atomics because jobs on the network's
 * worker read them. Window focus and pause events are merged into one app state, which a posted
 * job compares with the last one before telling subscribers. Shutdown puts the switches and the
 * notifier state back to their defaults.
 */
#include "sdk/ads/MobileAds.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/NativeAdCard.h"
#include "sdk/ads/NativeAdsManager.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace sdk::ads {
namespace {

struct Options {
    std::atomic<bool> raiseOnMain{false};
    std::atomic<bool> pauseOnBackground{false};
    std::atomic<bool> mediationDisabled{false};
    std::atomic<bool> initialized{false};
};
Options& options() {
    static Options o;
    return o;
}

// Executor actions carry the generation they were queued in; Clear moves it on.
std::atomic<uint64_t>& executorGeneration() {
    static std::atomic<uint64_t> g{0};
    return g;
}

// The mutex guards the handlers, ids and last state, which subscribers and the Notify job both
// touch. The focused and paused flags are updated by the application's events.
struct Notifier {
    std::mutex mutex;
    std::map<int, AppStateEventNotifier::Handler> handlers;
    int nextId = 1;
    bool watching = false;
    engine::Subscription focusToken, pauseToken;
    AppState last = AppState::Foreground;
    bool focused = true, paused = false;
};
Notifier& notifier() {
    static Notifier n;
    return n;
}

void WindowChanged() {
    Notifier& n = notifier();
    // Foreground needs both focus and no pause. Losing focus and then pausing asks for Background
    // twice; Notify drops the second.
    AppStateEventNotifier::Notify(n.focused && !n.paused ? AppState::Foreground : AppState::Background);
}

} // namespace

void MobileAds::Initialize(std::function<void(InitializationStatus)> onDone) {
    AdNetwork::Post(AdNetwork::StartSeconds(), [onDone = std::move(onDone)] {
        InitializationStatus status;
        // Read when the job runs, so disabling mediation after Initialize but before the start
        // delay ends still takes effect. The status map is then empty.
        if (!options().mediationDisabled) {
            status["com.turbolane.standin.LocalAdapter"] = {true, "Ready"};
            status["com.turbolane.standin.MediationAdapter"] = {false, "Timeout"};
        }
        // Set before the callback, so initialized() is already true inside it.
        options().initialized = true;
        auto done = [onDone, status] {
            if (onDone) onDone(status);
        };
        if (options().raiseOnMain) engine::MainThreadDispatcher::Enqueue(done);
        else done();
    });
}

bool MobileAds::initialized() { return options().initialized; }
void MobileAds::SetRaiseAdEventsOnMainThread(bool on) { options().raiseOnMain = on; }
bool MobileAds::raiseAdEventsOnMainThread() { return options().raiseOnMain; }
void MobileAds::SetiOSAppPauseOnBackground(bool pause) { options().pauseOnBackground = pause; }
bool MobileAds::iOSAppPauseOnBackground() { return options().pauseOnBackground; }
void MobileAds::DisableMediationInitialization() { options().mediationDisabled = true; }

float MobileAds::GetDeviceScale() { return AdNetwork::DeviceScale(); }

float MobileAds::GetDeviceSafeWidth() {
    float scale = GetDeviceScale();
    // Pixels to dp: 1920 pixels at scale 2 give 960. A scale of 0 or less gives 0 instead of a
    // division.
    return scale > 0 ? static_cast<float>(engine::Device::screenWidth()) / scale : 0;
}

void MobileAds::Shutdown() {
    AdNetwork::Shutdown();
    MobileAdsEventExecutor::Clear();
    // Takes the full-screen ad away without a closed event or a reward.
    AdOverlay::Dismiss();
    NativeAdCard::Dismiss();
    NativeAdsManager::Reset();
    {
        Notifier& n = notifier();
        std::lock_guard lock(n.mutex);
        // nextId is not reset, so an id from before the shutdown cannot remove a handler added
        // after it.
        n.handlers.clear();
        if (n.watching) {
            n.focusToken.Reset();
            n.pauseToken.Reset();
        }
        // Lets the next Subscribe hook up to the application's events again.
        n.watching = false;
        n.last = AppState::Foreground;
        n.focused = true;
        n.paused = false;
    }
    options().raiseOnMain = false;
    options().pauseOnBackground = false;
    options().mediationDisabled = false;
    options().initialized = false;
}

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    // An action queued in generation 3 is skipped if Clear has moved the count to 4 by the time it
    // runs. The dispatcher's entry itself stays queued and does nothing.
    uint64_t generation = executorGeneration().load();
    engine::MainThreadDispatcher::Enqueue([generation, action = std::move(action)] {
        if (generation == executorGeneration().load() && action) action();
    });
}

void MobileAdsEventExecutor::Clear() { ++executorGeneration(); }

// Returns an id for Unsubscribe, starting at 1 and not reused. The handler hears changes only; it
// is not told the current state.
int AppStateEventNotifier::Subscribe(Handler handler) {
    Notifier& n = notifier();
    bool watch = false;
    int id;
    {
        std::lock_guard lock(n.mutex);
        id = n.nextId++;
        n.handlers[id] = std::move(handler);
        // Decided under the lock, so only the first subscriber hooks the application's events, and
        // the hooking itself happens outside the lock.
        watch = !n.watching;
        n.watching = true;
    }
    if (watch) {
        // Application's events are raised on the main thread, like this subscription.
        n.focusToken = engine::Application::focusChanged.Subscribe([](bool focused) {
            // Each event updates its own flag, then WindowChanged works out the state from both.
            notifier().focused = focused;
            WindowChanged();
        });
        n.pauseToken = engine::Application::pauseChanged.Subscribe([](bool paused) {
            notifier().paused = paused;
            WindowChanged();
        });
    }
    return id;
}

void AppStateEventNotifier::Unsubscribe(int id) {
    Notifier& n = notifier();
    std::lock_guard lock(n.mutex);
    // An unknown id is ignored. A notification that has already copied the handlers may still call
    // this one once more.
    n.handlers.erase(id);
}

void AppStateEventNotifier::Notify(AppState state) {
    AdNetwork::Post(0, [state] {
        Notifier& n = notifier();
        std::map<int, Handler> handlers;
        {
            std::lock_guard lock(n.mutex);
            // Compared in the job, so repeats are judged in the order they were posted. As last
            // starts at Foreground, a first Foreground is not announced.
            if (state == n.last) return;
            n.last = state;
            // The handlers are called from a copy after the lock is released; std::mutex is not
            // recursive, so a handler that subscribes or unsubscribes would otherwise deadlock.
            handlers = n.handlers;
        }
        for (auto& [id, h] : handlers)
            if (h) h(state);
    });
}

} // namespace sdk::ads
