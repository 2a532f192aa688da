/*
 * Keeps one theme tile highlighted, writes its theme to the game manager, and reports the chosen
 * direction to the set-up screen. StartGame connects the tiles and Start connects the two way
 * buttons. The end of a show selects the current theme's tile through OnSelectTheme, the same path
 * a tap takes. A tap on a way button updates the marker and then tells the screen.
 */
#include "screens/PopupSelectTheme.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/app/GameManager.h"
#include "screens/ButtonThemeSelect.h"
#include "screens/UISelectLevel.h"

using namespace engine;

void PopupSelectTheme::StartGame(UISelectLevel* _selectLevel, GameManager* _gameManager) {
    selectLevel = _selectLevel;
    gameManager = _gameManager;
    Ref<PopupSelectTheme> self(this);
    for (const auto& r : themeList) {
        ButtonThemeSelect* tile = r.get();
        if (!tile) continue;
        tile->OnDeActive();
        tile->OnSelected.Add(this, [self](UIButtonSelect* sender) {
            if (PopupSelectTheme* p = self.get()) p->OnSelectTheme(sender);
        });
    }
}

void PopupSelectTheme::Start() {
    Ref<PopupSelectTheme> self(this);
    auto bind = [&self](const Ref<Button>& b, bool oneWay) {
        if (Button* button = b.get()) {
            // Clears the listeners already on the button, so that one tap leads to one
            // OnSelectWay. The flag is captured by value, since bind's argument is gone when the
            // tap comes.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self, oneWay] {
                if (PopupSelectTheme* p = self.get()) p->OnSelectWay(oneWay);
            });
        }
    };
    bind(oneWayBtn, true);
    bind(twoWayBtn, false);
}

// The value is stored even when the marker or a button is missing; only the drawing is skipped.
void PopupSelectTheme::SetIsOneWay(bool value) {
    _isOneWay = value;
    RectTransform* marker = selectWayIcon.get();
    Button* one = oneWayBtn.get();
    Button* two = twoWayBtn.get();
    if (!marker || !one || !two) return;
    marker->gameObject()->SetActive(true);
    marker->transform()->SetParent(value ? one->transform() : two->transform(), false);
}

void PopupSelectTheme::_OnShowCompleted() {
    popupBase::_OnShowCompleted();
    // Hides the marker until a way is tapped in this show. The stored _isOneWay is not reset with
    // it.
    if (RectTransform* marker = selectWayIcon.get()) marker->gameObject()->SetActive(false);
    GameManager* gm = gameManager.get();
    if (!gm) return;
    for (const auto& r : themeList)
        if (ButtonThemeSelect* tile = r.get(); tile && tile->themeOption == gm->currentTheme) {
            // Going through the tap handler also switches off the tile of the previous show. If no
            // tile has the current theme, the old highlight stays.
            OnSelectTheme(tile);
            return;
        }
}

void PopupSelectTheme::OnSelectTheme(Object* sender) {
    auto* tile = dynamic_cast<ButtonThemeSelect*>(sender);
    if (!tile) return;
    // Off before on, so that choosing the same tile twice leaves it highlighted.
    if (ButtonThemeSelect* previous = _current.get()) previous->OnDeActive();
    _current = tile;
    tile->OnActive();
    if (GameManager* gm = gameManager.get()) gm->currentTheme = tile->themeOption;
}

void PopupSelectTheme::OnSelectWay(bool oneWay) {
    // Set before the screen is told, so that a read of isOneWay() from the screen's handler gives
    // the new choice.
    SetIsOneWay(oneWay);
    if (UISelectLevel* screen = selectLevel.get()) screen->OnSelectWay(oneWay);
}
