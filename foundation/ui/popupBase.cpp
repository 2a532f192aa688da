#include "foundation/ui/popupBase.h"

#include "engine/core/Log.h"

void popupBase::Show(Callback onShowStart, Callback onShowCompleted, Callback onHideCompleted) {
    actionOnHideCompleted = std::move(onHideCompleted);
    isShow = true;
    gameObject()->SetActive(true);
    engine::Log::Info("[popupBase] show " + name());
    if (onShowStart) onShowStart();
    if (onShowCompleted) onShowCompleted();
}

void popupBase::Hide(Callback onCompleted) {
    isShow = false;
    gameObject()->SetActive(false);
    engine::Log::Info("[popupBase] hide " + name());
    if (onCompleted) onCompleted();
    if (auto next = std::move(actionOnHideCompleted)) {
        actionOnHideCompleted = nullptr;
        next();
    }
}
