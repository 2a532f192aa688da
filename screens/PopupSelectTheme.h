#pragma once
// The theme choice of the race set-up: the Day, Sunset, Night and Fog tiles, and the
// one-way and two-way buttons that end the set-up. A show preselects the tile of the
// current theme (which moves on with every restart); a way button marks itself and hands
// the choice to the screen, which starts the race. Main thread only.
#include "foundation/data/ThemeOption.h"
#include "foundation/ui/popupBase.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine
class ButtonThemeSelect;
class GameManager;
class UISelectLevel;

class PopupSelectTheme : public popupBase {
public:
    // -- scene data ---------------------------------------------------------------------
    std::vector<engine::Ref<ButtonThemeSelect>> themeList;
    engine::Ref<engine::Button> oneWayBtn, twoWayBtn;
    engine::Ref<engine::RectTransform> selectWayIcon;  // the marker on the chosen way

    engine::Ref<UISelectLevel> selectLevel;
    engine::Ref<ButtonThemeSelect> _current;
    engine::Ref<GameManager> gameManager;

    bool isOneWay() const { return _isOneWay; }
    // Also puts the marker on the chosen button.
    void SetIsOneWay(bool value);

    void StartGame(UISelectLevel* _selectLevel, GameManager* _gameManager);
    // The OnSelected handler of every tile; a sender that is no theme tile is ignored.
    void OnSelectTheme(engine::Object* sender);
    void OnSelectWay(bool oneWay);

    void Start() override;

protected:
    void _OnShowCompleted() override;

private:
    bool _isOneWay = false;
};
