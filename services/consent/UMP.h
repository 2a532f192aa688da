#pragma once
// Consent gathering. For now a stand-in: gathering finishes at once without consent, so
// ads may not be requested. The consent issue replaces it over the sdk/ consent stand-in.
#include "engine/core/Component.h"

#include <functional>

class UMP : public engine::Component {
public:
    static UMP* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    engine::Sequence DOGatherConsent(std::function<void()> onDone = nullptr);
    bool CanRequestAds() const { return false; }

private:
    static inline engine::Ref<UMP> instance_;
};
