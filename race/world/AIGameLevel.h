#pragma once
// The rival's difficulty data, one instance that outlives every scene swap: the bag of
// random speed bonuses that the data hub draws from without repetition (whose size sizes
// the two draw-flag lists of the save), the rival's speed curves over the race progress
// and the Dual speed settings the race reads when it spawns the rival. The first instance
// is the one the static reads use; a later one is left out of them. Main thread.
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AIGameLevel : public engine::Component {
public:
    // The first instance created; a later one does not replace it while it lives.
    static inline engine::Ref<AIGameLevel> instance;

    // Scene data: rival speed bonuses in percent, at most 32 (only 32 draw flags fit
    // the save). The main scene fills it from the catalogue's rival tuning.
    std::vector<float> aiDiffRandomList;
    // The rival's speed scale over the race progress (0..1), one curve per draw.
    engine::AnimationCurve realTimeCurve, realTimeCurve1, realTimeCurve2;
    float minCurveValue = 0.9f;
    float maxCurveValue = 0.9f;
    float dualAiWinstreakAdd = 10;  // percent per won race in a row
    float dualAiSpeedBase = 70;     // percent of the player's top speed

    void Awake() override;

    // The game's authored progress curves and their bounds (scene data of the main
    // scene): one steady pace gaining a little toward the line, one that sags in the
    // middle and finishes strong, one that starts slow and comes back late.
    void UseAuthoredCurves();

    // Size of the bag; 0 without an instance.
    static int AiDiffRandomListCount();
    // Entry `index` of the bag; 0 (no bonus) without an instance or out of range, logged.
    static float GetAISPeedRandom(int index);
    // Curve `curvedIndex` (0, 1, else the third) at `process`, clamped to the curve
    // bounds; 1 without an instance.
    static float GetScaleValueRealTime(float process, float curvedIndex);
    // The Dual speed settings (their defaults without an instance).
    static float GetDualAiSpeedBase();
    static float GetDualAiWinstreakAdd();
};
