#include "foundation/ui/UILoading.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"

#include <algorithm>

using namespace engine;

void UILoading::Awake() { instance_ = this; }

void UILoading::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void UILoading::UseLoadingEvent(bool, ModeOption) {}

void UILoading::ShowLoading(std::function<void()> onDone, float duration, float amount, const std::string& status,
                            bool isStartGame) {
    StopAllSequences();
    Show();
    if (Text* t = statusText.get()) t->SetText(status.empty() ? "Loading..." : status);
    if (!isStartGame)
        if (Image* bar = loadingBar.get()) bar->SetFillAmount(0);
    StartSequence(Fill(std::move(onDone), duration, amount, isStartGame));
}

Sequence UILoading::Fill(std::function<void()> onDone, float duration, float amount, bool isStartGame) {
    Image* bar = loadingBar.get();
    float start = bar ? bar->fillAmount() : 0;
    float elapsed = 0;
    while (elapsed < duration) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        if (Image* b = loadingBar.get()) b->SetFillAmount(start + (amount - start) * std::min(1.0f, elapsed / duration));
    }
    Log::Info("[UILoading] bar complete");
    if (isStartGame) StartGame();
    else Hide();
    if (onDone) onDone();
}

void UILoading::StartGame() {
    if (!isLoading) return;
    isLoading = false;
    Hide();
    if (GameManager* gm = GameManager::Instance()) gm->StartUIStup();
}
