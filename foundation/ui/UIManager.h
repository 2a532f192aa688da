#pragma once
// The screen registry on the one UI canvas. For now a stand-in with what the start-up
// flow calls: the full-screen switch, the loading screen and the first-run popups; the
// screen-framework issue completes it.
#include "engine/core/Component.h"
#include "foundation/ui/UIGameState.h"

#include <functional>
#include <map>

class DataManager;
class GameManager;
class UILoading;
class popupBase;

class UIManager : public engine::Component {
public:
    static UIManager* Instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<UILoading> uILoading;
    engine::Ref<popupBase> pupSelectLanguage, pupSelectAge, dailyRewardUI, spinUI;
    std::map<UIGameState, engine::Ref<popupBase>> gameStatesUI;
    UIGameState lastStateActive = UIGameState::NONE;
    UIGameState previousState = UIGameState::NONE;

    engine::Sequence OnStartGame(DataManager* dataManager, GameManager* gameManager);
    void SetUIActive(UIGameState state);
    void ShowLoading(std::function<void()> onDone, float value, float amount, bool isStartGame);
    void ShowLanguePopup(std::function<void()> onHide);
    void ShowChooseAgePopup(std::function<void()> onHide);
    void ShowDailyLogin(DataManager* dataManager, std::function<void()> onHide);
    void ShowSpinPopup(std::function<void()> onHide);

private:
    void ShowPopup(popupBase* popup, const char* what, std::function<void()> onHide);
    static inline engine::Ref<UIManager> instance_;
};
