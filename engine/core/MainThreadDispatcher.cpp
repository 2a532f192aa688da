/*
 * Collects callbacks in one locked queue and runs them in batches, in the order they were queued.
 * RunPending takes the whole queue at once and calls the actions with the lock released.
 */
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Log.h"

#include <exception>

namespace engine {
namespace {
std::thread::id g_mainThread = std::this_thread::get_id();
}

std::mutex& MainThreadDispatcher::Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& MainThreadDispatcher::Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    // Calling an empty std::function would throw, so it is never queued.
    if (!action) return;
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(action));
}

void MainThreadDispatcher::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // Empties the shared queue in one step. An action can then call Enqueue without
        // deadlocking on the mutex.
        batch.swap(Queue());
    }
    for (auto& a : batch) {
        try {
            a();
        } catch (const std::exception& e) {
            // The loop carries on, so one failing action does not cost the ones behind it.
            Log::Error(std::string("[MainThreadDispatcher] action threw: ") + e.what());
        }
    }
}

size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(Mutex());
    return Queue().size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(Mutex());
    Queue().clear();
}

void MainThreadDispatcher::SetMainThread(std::thread::id id) { g_mainThread = id; }
bool MainThreadDispatcher::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

bool MainThreadDispatcher::Refuse(std::string_view what, std::string_view name) {
    std::string call(what);
    if (!name.empty()) call += " of '" + std::string(name) + "'";
    Log::Error("[MainThreadDispatcher] " + call + " refused off the main thread; hand it to MainThreadDispatcher::Enqueue");
    // A constant true lets RefuseOffMainThread chain this call after its thread test.
    return true;
}

} // namespace engine
