#include "sdk/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/localization/Localization.h"

#include <algorithm>

namespace sdk {

void LocalizedText::Set(std::string newKey, std::vector<std::string> newArgs) {
    key = std::move(newKey);
    args = std::move(newArgs);
    Apply();
}

void LocalizedText::SetArgs(std::vector<std::string> newArgs) {
    args = std::move(newArgs);
    Apply();
}

void LocalizedText::Apply() {
    if (key.empty()) return;
    if (engine::Text* label = GetComponent<engine::Text>()) label->SetText(Localization::Instance().Format(key, args));
}

// Subscribed while active, so a hidden label costs nothing on a change; it catches up
// when it is shown again.
void LocalizedText::OnEnable() {
    Subscribe();
    Apply();
}

void LocalizedText::OnDisable() { Unsubscribe(); }
void LocalizedText::OnDestroy() { Unsubscribe(); }

void LocalizedText::Subscribe() {
    if (token_.active()) return;
    engine::Ref<LocalizedText> self(this);
    token_ = Localization::Instance().OnLanguageChanged.Subscribe([self] {
        if (LocalizedText* t = self.get()) t->Apply();
    });
}

void LocalizedText::Unsubscribe() {
    token_.Reset();
}

} // namespace sdk

engine::Text* Localize(engine::Text* label, std::string key, std::vector<std::string> args) {
    if (!label) return nullptr;
    // Translations run longer or shorter than the English the layout was made for: the
    // label shrinks its letters (to half at most) rather than cut a word.
    if (!label->resizeTextForBestFit) {
        label->resizeTextForBestFit = true;
        label->resizeTextMaxSize = label->fontSize;
        label->resizeTextMinSize = std::max(1, label->fontSize / 2);
    }
    auto* bound = label->GetComponent<sdk::LocalizedText>();
    if (!bound) bound = label->gameObject()->AddComponent<sdk::LocalizedText>();
    bound->Set(std::move(key), std::move(args));
    return label;
}

engine::Button* Localize(engine::Button* button, std::string key, std::vector<std::string> args) {
    if (!button) return nullptr;
    if (engine::Transform* t = button->transform()->Find("Caption"))
        Localize(t->GetComponent<engine::Text>(), std::move(key), std::move(args));
    return button;
}
