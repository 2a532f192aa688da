#pragma once
// Threads for jobs that must not hold up the frame (downloads, the service stand-ins'
// answers). Each job gets a thread of its own; finished threads are joined when the
// next job starts. Shutdown wakes every Sleep, waits for every job and lets later jobs
// start again (tests shut down between cases); the destructor shuts down too, so an
// owner held in a function-local static joins its jobs before the statics they use
// go. Jobs must not touch game objects: they hand results to the main thread through
// MainThreadDispatcher. Any thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False (and the job dropped) while the pool is shutting down.
    bool Start(std::function<void()> job);
    // Waits up to `seconds` (clamped to a day); false as soon as shutdown begins.
    bool Sleep(double seconds);
    bool ShuttingDown() const { return stopping_.load(std::memory_order_relaxed); }
    // Jobs not yet finished.
    size_t Running();
    void Shutdown();

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void Reap();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> threads_;
    std::atomic<bool> stopping_{false};
};

} // namespace engine
