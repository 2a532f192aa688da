#include "services/consent/UMP.h"

#include "engine/core/Log.h"

void UMP::Awake() { instance_ = this; }
void UMP::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

engine::Sequence UMP::DOGatherConsent(std::function<void()> onDone) {
    engine::Log::Info("UMP consent not available; ads stay off");
    if (onDone) onDone();
    co_return;
}
