/*
 * Fills the garage's top bar from the data hub and handles its buttons. OnShowComplete paints
 * name, flag and level, while UpdateCointUI separately animates the two currency counters.
 * OnEditName opens the name input and GetText takes the result into the game data and the label.
 * The last and current currency values carry state from one refresh to the next.
 */
#include "garage/UITopBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "foundation/app/TextExtension.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/PlayerHelper.h"
#include "vehicle/audio/SoundFX.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
void Bind(const Ref<Button>& button, std::function<void()> fn) {
    if (Button* b = button.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}
} // namespace

// Looks the hub up again while the handle is empty, so a hub that appears after Start is still
// found; callers must handle null.
DataManager* UITopBar::Hub() {
    if (!dataManager) dataManager = DataManager::Instance();
    return dataManager.get();
}

void UITopBar::Start() {
    Bind(btnLuckySpin, [this] { OnLuckySpin(); });
    Bind(btnSetting, [this] { OnSettings(); });
    // Fills only empty handles, so those given by an earlier OnStartGame are kept.
    if (!uiManager) uiManager = UIManager::Instance();
    if (!dataManager) dataManager = DataManager::Instance();
    Bind(playeNameEditBtn, [this] { OnEditName(); });
    if (InputField* input = userInput.get()) input->characterLimit = static_cast<int>(kNameLength);
    // The next refresh counts gold up from zero.
    lastCoinValue = 0;
}

void UITopBar::OnStartGame(UIManager* _uiManager, DataManager* _dataManager) {
    uiManager = _uiManager;
    dataManager = _dataManager;
}

float UITopBar::LevelFill(float currentExp, float targetExp) {
    // Written as a negated comparison so that NaN also lands here and gives a full bar.
    if (!(targetExp > 0.0f) || !std::isfinite(targetExp)) return 1.0f;
    float fill = currentExp / targetExp;
    // 150 of 200 gives 0.75, and 250 of 200 gives 1.25, cut to 1. An infinite experience value
    // gives an empty bar.
    return std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
}

void UITopBar::OnShowComplete() {
    DataManager* dm = Hub();
    if (!dm) return;
    const GameData& g = dm->_gameData;
    // The spin button appears from level 2 on.
    if (Button* spin = btnLuckySpin.get()) spin->gameObject()->SetActive(g.playerLevel > 1);
    if (Text* level = playerLevel.get()) level->SetText(std::to_string(g.playerLevel));
    if (Image* bar = playerLevelImage.get()) bar->SetFillAmount(LevelFill(g.currentExp, dm->targetExp()));
    // Until the player's flag has loaded the image keeps its placeholder.
    if (Image* flag = playerFlag.get(); flag && PlayerHelper::playerFlag) flag->sprite = PlayerHelper::playerFlag;
    if (GameObject* group = playeIputGroup.get()) group->SetActive(false);
    if (Text* name = playerName.get()) name->SetText(g.eventPlayerName);
}

void UITopBar::OnEditName() {
    GameObject* group = playeIputGroup.get();
    if (!group) return;
    // The same button opens and closes the input. On opening, the field is emptied, so confirming
    // without typing keeps the old name.
    group->SetActive(!group->activeSelf());
    if (group->activeSelf())
        if (InputField* input = userInput.get()) {
            input->SetText("");
            input->ActivateInputField();
        }
}

void UITopBar::OnValueChange() {
    // Without notifying: this runs from the change event itself.
    if (InputField* input = userInput.get()) input->SetTextWithoutNotify(input->text());
}

void UITopBar::GetText() {
    InputField* input = userInput.get();
    DataManager* dm = Hub();
    if (input && !input->text().empty()) {
        // Cuts by code points, so a multi-byte letter is not split in the middle as a cut by bytes
        // could do.
        std::string name = utf8::Prefix(input->text(), kNameLength);
        if (dm) dm->_gameData.eventPlayerName = name;  // reaches the file with the next save
        input->SetText(name);
        if (Text* label = playerName.get()) label->SetText(name);
    }
    // The input closes even when nothing was typed or the hub is missing.
    if (GameObject* group = playeIputGroup.get()) group->SetActive(false);
}

void UITopBar::OnSettings() {
    if (UIManager* ui = uiManager.get()) ui->ShowSetting(false);
}

void UITopBar::OnLuckySpin() {
    // The popup may call back after the bar is gone, so the callback goes through a handle and
    // then does nothing.
    if (UIManager* ui = uiManager.get()) ui->ShowSpinPopup([self = Ref<UITopBar>(this)] {
            if (UITopBar* bar = self.get()) bar->UpdateCointUI();
        });
}

void UITopBar::UpdateCointUI() {
    Text* coin = playerCoin.get();
    Text* diamond = playerDiamond.get();
    // Running counts are stopped first; otherwise an old one would go on writing to the same text
    // as the new one.
    if (coin) TweenManager::KillTarget(coin);
    if (diamond) TweenManager::KillTarget(diamond);
    DataManager* dm = Hub();
    if (!dm) return;
    curCoinValue = dm->_gameData.goldCollected;
    curDiamondValue = dm->_gameData.diamondCollected;
    // One sound covers both currencies and plays if either grew; spending alone is silent.
    if (curCoinValue > lastCoinValue || curDiamondValue > lastDiamondValue)
        if (SoundFX* fx = SoundFX::Instance()) fx->UpdateCurrencyGaraSnd(Vector3(0.0f), 20);
    TextExtension::DONumber(coin, kCountSeconds, static_cast<float>(lastCoinValue), static_cast<float>(curCoinValue),
                            nullptr);
    TextExtension::DONumber(diamond, kCountSeconds, static_cast<float>(lastDiamondValue),
                            static_cast<float>(curDiamondValue), nullptr);
    // Stored at once, not when the count ends. With 100 shown and 250 owned the text runs from 100
    // to 250, and a further refresh during that second starts from 250.
    lastCoinValue = curCoinValue;
    lastDiamondValue = curDiamondValue;
}
