#pragma once
// The one-line message every screen uses. For now a stand-in: it shows the text and hides
// after its time (in game time, through UIManager's sequence); the shared-widgets issue
// adds the colours, sounds, vibration and the touch blocker.
#include "foundation/ui/ToastType.h"
#include "foundation/ui/popupBase.h"

#include <string>

namespace engine {
class Text;
}

class UIToast : public popupBase {
public:
    static UIToast* Instance() { return instance_.get(); }
    void Awake() override;

    engine::Ref<engine::Text> message;

    void Toast(const std::string& text, bool _positive = true, ToastType type = ToastType::Notice,
               bool _disableTouch = false, bool _autoHide = true, float durationAutoHide = 3,
               const std::string& icon = {});

private:
    static inline engine::Ref<UIToast> instance_;
};
