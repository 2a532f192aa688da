#pragma once
// Consent gathering. For now a stand-in: gathering finishes at once, and whether ads may
// be requested is the services settings' "consent": {"canRequestAds": ...} (false when
// unset). The consent issue replaces it over the sdk/ consent stand-in.
#include "engine/core/Component.h"

#include <functional>

class UMP : public engine::Component {
public:
    static UMP* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    engine::Sequence DOGatherConsent(std::function<void()> onDone = nullptr);
    bool CanRequestAds() const;

private:
    static inline engine::Ref<UMP> instance_;
};
