#pragma once
// The loading screen with its progress bar. For now a stand-in: it fills its bar over the
// given time (game time) and, in start-up mode, ends the start-up through
// GameManager::StartUIStup exactly once; the shared-widgets issue adds the tips, the
// versus layout and the splash-ad early stop.
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

class UILoading : public popupBase {
public:
    static UILoading* Instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> statusText;
    bool isLoading = true;  // until the first bar completes

    void ShowLoading(std::function<void()> onDone, float duration, float amount, const std::string& status,
                     bool isStartGame);
    void UseLoadingEvent(bool isUse, ModeOption mode);
    // Ends the start-up once: hides the screen and hands over to the first-run choices.
    void StartGame();

private:
    engine::Sequence Fill(std::function<void()> onDone, float duration, float amount, bool isStartGame);
    static inline engine::Ref<UILoading> instance_;
};
