#include "services/analytics/Tracking.h"

#include "engine/core/Log.h"

engine::Sequence Tracking::OnStartGame() {
    engine::Log::Info("[Tracking] outside services not available");
    co_await engine::NextFrame();
}
