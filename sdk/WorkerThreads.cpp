#include "sdk/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {
namespace {

class Pool {
public:
    void Start(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        Reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([job = std::move(job), done] {
                                job();
                                done->store(true);
                            }),
                            done});
    }
    bool Sleep(double seconds) {
        std::unique_lock lock(mutex_);
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(std::clamp(seconds, 0.0, 86400.0)));
        wake_.wait_until(lock, until, [this] { return stopping_; });
        return !stopping_;
    }
    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }
    size_t Running() {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(
            std::count_if(threads_.begin(), threads_.end(), [](const Entry& e) { return !e.done->load(); }));
    }
    void Shutdown() {
        std::vector<Entry> all;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            all.swap(threads_);
        }
        wake_.notify_all();
        for (auto& e : all) e.thread.join();
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    ~Pool() { Shutdown(); }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void Reap() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> threads_;
    bool stopping_ = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void WorkerThreads::Start(Mode mode, std::function<void()> job) {
    if (mode == Mode::Async) {
        ThePool().Start(std::move(job));
        return;
    }
    std::thread(std::move(job)).join();
}
bool WorkerThreads::Sleep(double seconds) { return ThePool().Sleep(seconds); }
bool WorkerThreads::ShuttingDown() { return ThePool().Stopping(); }
void WorkerThreads::Shutdown() { ThePool().Shutdown(); }
size_t WorkerThreads::Running() { return ThePool().Running(); }

} // namespace sdk
