#pragma once
// The worker threads the service stand-ins answer on, as the real services answer on
// threads of their own. Start runs a job on a new thread, and in Wait mode returns only
// once the job has finished: a stand-in that answers at once (a local file, no latency)
// uses it so its answer is in before the caller's next frame, which keeps runs on the
// virtual clock the same every time. Sleep lets a job wait out a
// simulated latency and returns false as soon as Shutdown begins, so no job outlives
// the program. Shutdown (also run at exit) wakes and joins every job; later Starts
// work again (tests shut down between cases); an Async job started while Shutdown runs
// is dropped. One engine::WorkerPool, apart from the downloads' own. Any thread.
#include <functional>

namespace sdk {

class WorkerThreads {
public:
    enum class Mode { Async, Wait };
    static void Start(std::function<void()> job) { Start(Mode::Async, std::move(job)); }
    static void Start(Mode mode, std::function<void()> job);
    // Waits up to `seconds`; false when shutting down.
    static bool Sleep(double seconds);
    static bool ShuttingDown();
    static void Shutdown();
    // Jobs not yet finished.
    static size_t Running();
};

} // namespace sdk
