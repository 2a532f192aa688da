/*
 * Runs each job on a thread of its own and pairs that thread with a flag raised once the job
 * returns. The flag lets Start and Running tell finished jobs apart without blocking, while
 * Shutdown takes the whole list and waits for it.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace engine {

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::Start(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    Reap();
    auto done = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back({std::thread([job = std::move(job), done] {
                            job();
                            done->store(true);
                        }),
                        done});
    return true;
}

bool WorkerPool::Sleep(double seconds) {
    std::unique_lock lock(mutex_);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(std::clamp(seconds, 0.0, 86400.0)));
    wake_.wait_until(lock, until, [this] { return stopping_.load(); });
    return !stopping_;
}

size_t WorkerPool::Running() {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(threads_.begin(), threads_.end(), [](const Entry& e) { return !e.done->load(); }));
}

void WorkerPool::Shutdown() {
    std::vector<Entry> all;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a Sleep that has just tested its predicate cannot miss the notify
        // below.
        stopping_ = true;
        all.swap(threads_);
    }
    wake_.notify_all();
    // Joined without the mutex, because a job waking in Sleep must retake it to finish. A job must
    // not call Shutdown, since a thread cannot join itself.
    for (auto& e : all) e.thread.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void WorkerPool::Reap() {
    for (auto it = threads_.begin(); it != threads_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = threads_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
