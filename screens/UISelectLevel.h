#pragma once
// The level selection. For now a stand-in: it names the next Mission level and starts it;
// the race set-up issue adds the mode, theme and traffic choices and the level list.
#include "foundation/ui/popupBase.h"

namespace engine {
class Text;
}

class UISelectLevel : public popupBase {
public:
    engine::Ref<engine::Text> levelText;

    void StartGame() {}
    void OnEnable() override;  // names the level to be raced
    void OnPlayClick();
    void OnBackClick();
};
