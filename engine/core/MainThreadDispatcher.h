#pragma once
// The one hand-over point from other threads to the main thread. Any thread may
// Enqueue; the frame loop calls RunPending once per frame on the main thread, after
// the fixed steps and before Update. Actions queued while the queue runs wait for the
// next frame, so a re-queuing action cannot stall a frame.
#include <functional>
#include <mutex>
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

private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Queue();
};

} // namespace engine
