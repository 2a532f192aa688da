#pragma once
// The ads hub's side of the network: every answer of the stand-in network is handed to
// the main thread before it touches hub or unit state, whatever the network's own
// raise-on-main-thread option says. Work that arrives on the main thread already runs at
// once; from any other thread it waits for the next frame's dispatcher.
#include "engine/core/MainThreadDispatcher.h"

#include <functional>
#include <utility>

namespace Pelko::AdsBinding {

inline void OnMain(std::function<void()> work) {
    if (engine::MainThreadDispatcher::IsMainThread()) work();
    else engine::MainThreadDispatcher::Enqueue(std::move(work));
}

} // namespace Pelko::AdsBinding
