#pragma once
// The garage's top bar (the event popup reuses it): the player's name (editable, 10
// letters), flag, level with its progress fill, and the gold and diamond counters,
// which count from the values last shown to the current ones. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace engine

class DataManager;
class UIManager;

class UITopBar : public engine::Component {
public:
    static constexpr size_t kNameLength = 10;  // code points
    static constexpr float kCountSeconds = 1.0f;

    engine::Ref<engine::Image> playerFlag;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::GameObject> playeIputGroup;
    engine::Ref<engine::InputField> userInput;
    engine::Ref<engine::Button> playeNameEditBtn, btnSetting, btnLuckySpin;
    engine::Ref<engine::Text> playerCoin, playerDiamond, playerLevel;
    engine::Ref<engine::Image> playerLevelImage;
    engine::Ref<UIManager> uiManager;
    engine::Ref<DataManager> dataManager;
    int lastCoinValue = 0, curCoinValue = 0, lastDiamondValue = 0, curDiamondValue = 0;

    void Start() override;
    void OnStartGame(UIManager* _uiManager, DataManager* _dataManager);
    void OnShowComplete();
    void OnEditName();
    void OnValueChange();
    void GetText();
    void OnSettings();
    void OnLuckySpin();
    void UpdateCointUI();

    // The level bar's fill: experience over the level's target, 0..1; a full bar when
    // the target is not positive (nothing is divided by it).
    static float LevelFill(float currentExp, float targetExp);

private:
    DataManager* Hub();
};
