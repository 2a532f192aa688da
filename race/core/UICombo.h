#pragma once
// The race's score counter on the HUD, with the near-miss and destroy bursts. Hits add up
// while a count-up runs and are shown by the next one, so the score never jumps back.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"

#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class Text;
} // namespace engine

class UICombo : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> _nearMiss, _destroy;
    engine::Ref<engine::Text> pointText;
    engine::Ref<engine::Text> targetText;
    engine::Ref<engine::Image> iconImage;
    std::vector<engine::SpritePtr> listIcon;  // one per ChallangeType, by its value
    int lastNumber = 0, currNumber = 0, temNumber = 0;
    bool isAnim = false;
    float _XNearMissPos = 0, _XDestroyPos = 0;  // the bursts' distance from the centre

    void StartGame(ModeOption mode, int targetPoint, ChallangeType type);
    void HitCombo(bool isNearMiss, int point, bool isleft);
    // Called after every frame of a live race.
    void OnUpdateUI();

private:
    engine::Tween countUp_;
};
