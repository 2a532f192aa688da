#pragma once
// The steering choice of the first Mission race: buttons or tilt. The first tap stores the
// choice, logs it and starts the race configuration at once while the panel fades out;
// later taps do nothing. The panel's content (buttons, captions) goes at once with the
// choice, so the countdown that starts under the fading backdrop never shows through
// the choice. Main thread only.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine
class UIIngameController;

class SelectControl : public engine::Component {
public:
    engine::Ref<engine::Image> backGround;
    engine::Ref<engine::Button> btnControl;
    engine::Ref<engine::Button> btnTilt;
    engine::Ref<engine::GameObject> btnTick, tiltTick;
    engine::Ref<engine::GameObject> content;  // what goes at once with the choice (none: all fades)
    engine::Ref<UIIngameController> iIngameController;
    bool canSelect = true;

    void Awake() override;
    void OnStartShow();
    void OnSelectButton();
    void OnSelectTilt();

private:
    void Choose(bool tilt);
    void GameStartConfig();
};
