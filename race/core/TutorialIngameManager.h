#pragma once
// The in-race lesson overlay. For now a stand-in that logs the lesson asked for and ends
// it at once (the HUD's lesson flag is cleared as a tap would); the tutorials issue adds
// the pointer, the mask and the stopped time.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

class TutorialIngameManager : public engine::Component {
public:
    void StartTutorialDestroyBot(bool isLeft, engine::RectTransform* button, engine::Transform* target);
    void StartTutorialUseNitro(engine::RectTransform* button, engine::Transform* target);
    void StartTutorialPlayerDead(engine::RectTransform* button, engine::Transform* target);

private:
    void EndAtOnce(const char* lesson);
};
