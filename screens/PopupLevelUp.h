#pragma once
// The player-level panel of the race-complete screen: the level number and two bars of
// the experience fraction that move together. Filled with the values last shown while
// the screen is prepared; when the screen has counted up it moves the bars to the new
// fraction, and on a level-up first fills them, starts them again from 0, pops the
// level badge, vibrates, shakes its parent and counts the number to the new level.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Slider;
class Text;
class Transform;
} // namespace engine
class DataManager;
class UIScaleAnimBase;

class PopupLevelUp : public engine::Component {
public:
    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Slider> levelProcess, levelProcess2;  // 0..1
    engine::Ref<engine::ParticleSystem> expParticle, expParticle2;
    engine::Ref<engine::Text> levelTextAnim;  // the badge's number
    engine::Ref<UIScaleAnimBase> levelAnim;   // the badge

    // -- state --------------------------------------------------------------------------
    engine::Ref<DataManager> dataManager;
    int lastLevel = 1;
    float lastExp = 0;  // the fraction last shown
    engine::Ref<engine::Transform> parentTransform;  // shaken on a level-up

    void OnDisable() override;

    void OnStartGame(DataManager* _dataManager, engine::Transform* _parentTransform);
    void PrepareShow();
    void _OnShowCompleted();
    void StopParticle();

    // The jolt a panel gets when something lands on it: 0.5 s of its position, 10 units,
    // fading out (stops the panel's other tweens first).
    static void ShakePanel(engine::Transform* panel);

private:
    // currentExp / targetExp of the hub, 0..1 (0 without a hub or a target).
    float Fraction() const;
    void SetBars(float value);
    void AfterFull(unsigned run);
    void AfterRefill(unsigned run);
    void AfterBadge(unsigned run);

    int fromLevel_ = 1;   // the level the running animation counts from
    int shownLevel_ = 1;  // ... and to
    float shownExp_ = 0;
    unsigned run_ = 0;    // a callback of an earlier animation does nothing
};
