#pragma once
// The one hand-over point from other threads to the main thread. Any thread may
// Enqueue; the frame loop calls RunPending once per frame on the main thread, after
// the fixed steps and before Update. Actions queued while the queue runs wait for the
// next frame, so a re-queuing action cannot stall a frame.
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>
#include <thread>

namespace engine {

class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> action);
    static void RunPending();
    static size_t PendingCount();
    // Drops queued work (used when an engine shuts down between tests).
    static void Clear();

    // The thread that runs the frame loop; set by the engine when it starts.
    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
    // Guards the calls that change game objects (create, destroy, activate, start a
    // sequence, load or unload a scene): off the main thread it logs an error naming
    // the call (and the object or scene it was for) and the way through this queue, and
    // returns true: the caller then refuses. Costs one thread-id compare on the main thread.
    static bool RefuseOffMainThread(std::string_view what, std::string_view name = {}) {
        return !IsMainThread() && Refuse(what, name);
    }

private:
    static bool Refuse(std::string_view what, std::string_view name);
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Queue();
};

} // namespace engine
