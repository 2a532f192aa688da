#pragma once
// The event-result screen. For now a stand-in: it shows who finished first and offers
// Home; the event-result issue adds the two result rows with names, times and flags.
#include "foundation/ui/popupBase.h"
#include "screens/PlayerResultStats.h"

namespace engine {
class Text;
}

class UIPopupResultEvent : public popupBase {
public:
    engine::Ref<engine::Text> resultText;
    bool canWin = false;
    PlayerResultStats player, aiPlayer;
    int level = 0;

    void PrepareDataEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer, int _level);
    void OnHomeClick();
};
