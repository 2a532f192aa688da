/*
 * Forwards to one shared worker pool, except for Wait jobs, which get a thread of their own.
 */
#include "sdk/WorkerThreads.h"

#include "engine/core/WorkerPool.h"

#include <thread>

namespace sdk {
namespace {

engine::WorkerPool& ThePool() {
    static engine::WorkerPool pool;
    return pool;
}

} // namespace

void WorkerThreads::Start(Mode mode, std::function<void()> job) {
    if (mode == Mode::Async) {
        ThePool().Start(std::move(job));  // refused only while shutting down
        return;
    }
    // This thread is outside the pool, so Running does not count it; the caller blocks until the
    // job returns.
    std::thread(std::move(job)).join();
}
bool WorkerThreads::Sleep(double seconds) { return ThePool().Sleep(seconds); }
bool WorkerThreads::ShuttingDown() { return ThePool().ShuttingDown(); }
void WorkerThreads::Shutdown() { ThePool().Shutdown(); }
size_t WorkerThreads::Running() { return ThePool().Running(); }

} // namespace sdk
