#pragma once
// One row of the event result: the name, the race time, the flag and a background in
// the highlight or the plain colour. The place text is the scene's own.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screens/PlayerResultStats.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class UIPlayerResultItem : public engine::Component {
public:
    engine::Ref<engine::Text> playerIndex, playerName, playerTime;
    engine::Ref<engine::Image> playerFlag, backGround;
    engine::Color activeColor{1.0f, 0.62f, 0.12f, 1.0f};
    engine::Color defaultColor{0.16f, 0.19f, 0.26f, 1.0f};

    void SetText(const PlayerResultStats& playerResult, bool _isDefault);
};
