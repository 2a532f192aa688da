#pragma once
// The challenge banner on the HUD: the goal at the start of a Challenge race ("Get 30
// nearmiss within 60 seconds", with particles flying to the clock and the score when it
// fades) and the completed or failed banner at the end. Main thread only.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "foundation/data/ChallangeType.h"
#include "foundation/data/ModeOption.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
} // namespace engine
class ParticleLockAt;

class ChallengeInfor : public engine::Component {
public:
    engine::Ref<engine::GameObject> challengeObject;
    engine::Ref<engine::Text> challengeText;
    engine::Ref<engine::Image> backGround;
    engine::Ref<engine::Text> completeText;
    engine::Ref<engine::Transform> timeTarget, pointTarget;
    engine::Ref<engine::RectTransform> timeTextTarget, pointTextTarget;
    engine::Ref<ParticleLockAt> timeParticle, pointParticle;
    engine::Ref<engine::ParticleSystem> pointCustom;
    engine::Ref<engine::Transform> startTimeTransform, startPointTransform;
    std::vector<engine::Ref<engine::GameObject>> iconForChallenge;  // one per ChallangeType
    std::vector<engine::MaterialPtr> iconMaterial;                   // one per ChallangeType

    void Start() override;
    void OnDisable() override;

    void SetTargetText(ChallangeType _challangeType, float _targetPoint, float _targetSecond, float duration);
    void SetCompleteText(ModeOption mode, bool _isComplete, float duration);

    // The goal line, e.g. "Get <color=#FFC600>30 nearmiss </color>within <color=#FFC600>60</color> seconds".
    static std::string GoalText(ChallangeType type, float targetPoint, float targetSecond);
    // "MISSION COMPLETED!", "CHALLENGE FAIL!" ... (Special reads as MISSION).
    static std::string ResultText(ModeOption mode, bool isComplete);

private:
    void FadeBackground(float duration, bool flyParticles);
    void PulseTargets();
};
