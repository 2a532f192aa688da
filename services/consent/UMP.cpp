#include "services/consent/UMP.h"

#include "engine/core/Log.h"
#include "sdk/ServicesSettings.h"

void UMP::Awake() { instance_ = this; }
void UMP::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

engine::Sequence UMP::DOGatherConsent(std::function<void()> onDone) {
    engine::Log::Info(CanRequestAds() ? "UMP consent stand-in: ads may be requested"
                                      : "UMP consent not available; ads stay off");
    if (onDone) onDone();
    co_return;
}

bool UMP::CanRequestAds() const { return sdk::ServicesSettings::Value("consent", "canRequestAds", false); }
