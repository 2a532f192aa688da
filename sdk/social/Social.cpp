/*
 * Answers the social calls locally: Init marks the service ready at once and queues its callback
 * through the main-thread dispatcher, while activations are only counted, in an atomic.
 */
#include "sdk/social/Social.h"

#include "engine/core/MainThreadDispatcher.h"

#include <atomic>

namespace sdk {
namespace {
std::atomic<bool> g_initialized{false};
std::atomic<int> g_activations{0};
} // namespace

bool Social::IsInitialized() { return g_initialized.load(); }

// The second callback is unnamed and is not called.
void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    g_initialized = true;
    if (onInitComplete) engine::MainThreadDispatcher::Enqueue(std::move(onInitComplete));
}

void Social::ActivateApp() { ++g_activations; }
int Social::activations() { return g_activations.load(); }

void Social::ResetForTests() {
    g_initialized = false;
    g_activations = 0;
}

} // namespace sdk
