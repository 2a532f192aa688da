/*
 * Runs posted work on a single worker thread in order of due time, and reads from the settings how
 * each ad unit should behave. Post fills the queue and starts the thread when there is none;
 * Worker::Run takes the work out, and WaitIdle and WaitDue watch for it to finish. The queue, the
 * flags and the load counts share one mutex, which is released while work runs.
 */
#include "sdk/ads/AdNetwork.h"

#include "engine/io/Device.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdTypes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

namespace sdk::ads {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::multimap<SteadyClock::time_point, std::function<void()>> queue;  // equal keys keep insertion order
    std::thread thread;
    bool stopping = false;
    bool running = false;
    std::condition_variable idle;
    std::map<std::string, int> loads;

    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            // Every wake-up comes back through the loop, so the queue and the stop flag are
            // checked afresh, also after a spurious wake.
            if (queue.empty()) {
                idle.notify_all();
                wake.wait(lock);
                continue;
            }
            auto due = queue.begin()->first;
            if (SteadyClock::now() < due) {
                idle.notify_all();  // nothing due: WaitDue's callers go on
                // Post wakes this wait as well, so work due earlier than the current first item is
                // not held up by it.
                wake.wait_until(lock, due);
                continue;
            }
            auto work = std::move(queue.begin()->second);
            queue.erase(queue.begin());
            // Set before the lock is released; otherwise a waiter could see an empty queue and
            // take the worker for idle while work is still running.
            running = true;
            // Work may call Post or CountLoad, which take this same mutex, so it must run
            // unlocked.
            lock.unlock();
            if (work) work();
            lock.lock();
            running = false;
        }
    }
    ~Worker() { Stop(); }
    void Stop() {
        std::thread t;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
            // Moving the thread out leaves w.thread not joinable, which ends the waits in WaitIdle
            // and WaitDue.
            t = std::move(thread);
        }
        wake.notify_all();
        idle.notify_all();
        if (t.joinable()) {
            if (t.get_id() == std::this_thread::get_id()) t.detach();  // asked from its own work: it ends after it
            else t.join();
        }
        std::lock_guard lock(mutex);
        // Lets a later Post start a new worker; the load counts are kept.
        stopping = false;
    }
};

Worker& worker() {
    static Worker w;
    return w;
}

// Overwrites only the members that are present and of the right kind, leaving the rest of b as it
// was. Negative seconds are ignored, while a negative error code is taken and means none.
void Merge(const nlohmann::json& from, UnitBehaviour& b) {
    if (!from.is_object()) return;
    auto get = [&](const char* key, auto& out) {
        auto it = from.find(key);
        if (it == from.end()) return;
        using T = std::decay_t<decltype(out)>;
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) out = it->template get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string()) out = it->template get<std::string>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (it->is_number() && it->template get<double>() >= 0) out = it->template get<T>();
        } else {
            if (it->is_number_integer()) out = it->template get<T>();
        }
    };
    get("fill", b.fill);
    get("errorCode", b.errorCode);
    get("showErrorCode", b.showErrorCode);
    get("loadSeconds", b.loadSeconds);
    get("showSeconds", b.showSeconds);
    get("closeEarly", b.closeEarly);
    get("paidMicros", b.paidMicros);
    get("currency", b.currency);
}

} // namespace

void AdNetwork::Post(double delaySeconds, std::function<void()> work) {
    Worker& w = worker();
    {
        std::lock_guard lock(w.mutex);
        // The new thread waits at the mutex until the work below has been queued.
        if (!w.thread.joinable()) w.thread = std::thread([&w] { w.Run(); });
        // A negative delay counts as 0, so the work is due at once.
        auto due = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                            std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
        w.queue.emplace(due, std::move(work));
    }
    w.wake.notify_all();
}

bool AdNetwork::IsWorkerThread() {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    return w.thread.joinable() && w.thread.get_id() == std::this_thread::get_id();
}

size_t AdNetwork::PendingCount() {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    // Work that is running has already left the queue and is not counted.
    return w.queue.size();
}

bool AdNetwork::WaitIdle(double maxSeconds) {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    return w.idle.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                           [&w] { return (w.queue.empty() && !w.running) || !w.thread.joinable(); });
}

bool AdNetwork::WaitDue(double maxSeconds) {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    return w.idle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&w] {
        // With one item due now and one in 5 s, this turns true once the first has finished, while
        // WaitIdle would wait for both.
        return (!w.running && (w.queue.empty() || SteadyClock::now() < w.queue.begin()->first)) ||
               !w.thread.joinable();
    });
}

void AdNetwork::Shutdown() { worker().Stop(); }

UnitBehaviour AdNetwork::BehaviourFor(const std::string& unitId) {
    nlohmann::json units = ServicesSettings::Value<nlohmann::json>("ads", "units", nlohmann::json::object());
    UnitBehaviour b;
    // Value hands json back whatever its kind, so a "units" that is not an object is caught here.
    if (!units.is_object()) return b;
    if (auto it = units.find("*"); it != units.end()) Merge(*it, b);
    // Merged second so that it wins: "*" with fill true and loadSeconds 0.5, then an entry with
    // errorCode 2, gives a unit that has all three.
    if (auto it = units.find(unitId); it != units.end()) Merge(*it, b);
    return b;
}

float AdNetwork::StartSeconds() { return ServicesSettings::Value("ads", "startSeconds", 0.2f); }
float AdNetwork::DeviceScale() {
    // NaN marks an unset member, because 0 is a value the settings may give.
    float scale = ServicesSettings::Value("ads", "deviceScale", std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(scale)) return scale;
    // Unset: a window of 1280x720 holds one pixel per dp, and a larger or smaller one as
    // many more or fewer as the game's screens grow or shrink in it, so a banner keeps its
    // size beside them at every window size.
    float w = static_cast<float>(engine::Device::screenWidth()), h = static_cast<float>(engine::Device::screenHeight());
    // The tighter side decides: 1920x1080 gives 1.5, and 1280x1440 gives 1. A window without a
    // size yet gives 1.
    return w > 0 && h > 0 ? std::min(w / 1280, h / 720) : 1.0f;
}

void AdNetwork::CountLoad(const std::string& unitId) {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    ++w.loads[unitId];
}

int AdNetwork::LoadCount(const std::string& unitId) {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    auto it = w.loads.find(unitId);
    // Looked up with find, so asking about an unknown id adds no entry.
    return it == w.loads.end() ? 0 : it->second;
}

int AdNetwork::TotalLoadCount() {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    int n = 0;
    for (auto& [id, c] : w.loads) n += c;
    return n;
}

void AdNetwork::ResetCounts() {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    w.loads.clear();
}

const char* FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "App open";
    }
    // Reached only by a value outside the enum.
    return "Ad";
}

AdError MakeAdError(int code) {
    switch (code) {
    case kInvalidRequest: return {code, "Invalid request."};
    case kNetworkError: return {code, "Network error."};
    case kNoFill: return {code, "No fill."};
    // An unlisted code is kept as it is and only its text falls back: 7 gives code 7 with
    // "Internal error."
    default: return {code, "Internal error."};
    }
}

} // namespace sdk::ads
