#include "foundation/ui/UIToast.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIManager.h"

void UIToast::Awake() {
    popupBase::Awake();
    instance_ = this;
}

void UIToast::Toast(const std::string& text, bool, ToastType type, bool, bool _autoHide, float durationAutoHide,
                    const std::string&) {
    engine::Log::Info(std::string("[UIToast] ") + ToString(type) + ": " + text);
    if (engine::Text* t = message.get()) t->SetText(text);
    Show();
    if (!_autoHide) return;
    engine::Ref<UIToast> self(this);
    UIManager::StartDoCoroutine(engine::Seq([self, durationAutoHide]() -> engine::Sequence {
        co_await engine::Wait(durationAutoHide);
        if (UIToast* t = self.get()) t->Hide();
    }));
}
