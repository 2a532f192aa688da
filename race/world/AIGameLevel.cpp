/*
 * Answers questions about rival speed from one shared object. Awake claims the shared reference
 * for the first object, and the static reads go through it, each with a neutral or default answer
 * while nothing has claimed it. Until the curve bounds are widened, as UseAuthoredCurves does, the
 * speed scale is a constant.
 */
#include "race/world/AIGameLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void AIGameLevel::Awake() {
    if (instance && instance.get() != this) {
        engine::Log::Warning("[AIGameLevel] a second rival tuning object; the first one stays in use");
        return;
    }
    instance = this;
    // Only a root object is registered to persist here; a child lasts as long as its parent.
    if (!transform()->parent()) engine::DontDestroyOnLoad(gameObject());
    if (aiDiffRandomList.size() > 32)
        engine::Log::Warning("[AIGameLevel] " + std::to_string(aiDiffRandomList.size()) +
                             " speed bonuses; only the first 32 keep their draw flag across runs");
}

int AIGameLevel::AiDiffRandomListCount() {
    return instance ? static_cast<int>(instance->aiDiffRandomList.size()) : 0;
}

float AIGameLevel::GetAISPeedRandom(int index) {
    if (!instance) {
        engine::Log::Warning("[AIGameLevel] no rival tuning; speed bonus 0");
        return 0;
    }
    const auto& list = instance->aiDiffRandomList;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        engine::Log::Error("[AIGameLevel] speed bonus " + std::to_string(index) + " is not in the list of " +
                           std::to_string(list.size()) + "; using 0");
        return 0;
    }
    return list[static_cast<size_t>(index)];
}

float AIGameLevel::GetScaleValueRealTime(float process, float curvedIndex) {
    AIGameLevel* level = instance.get();
    if (!level) return 1.0f;
    // The index is a float compared exactly, so 0.5 or -1 also selects the third curve.
    const engine::AnimationCurve& curve = curvedIndex == 0   ? level->realTimeCurve
                                          : curvedIndex == 1 ? level->realTimeCurve1
                                                             : level->realTimeCurve2;
    return std::clamp(curve.Evaluate(process), level->minCurveValue, level->maxCurveValue);
}

float AIGameLevel::GetDualAiSpeedBase() { return instance ? instance->dualAiSpeedBase : 70.0f; }

float AIGameLevel::GetDualAiWinstreakAdd() { return instance ? instance->dualAiWinstreakAdd : 10.0f; }

void AIGameLevel::UseAuthoredCurves() {
    using engine::AnimationCurve;
    realTimeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.05f);
    realTimeCurve1 = AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.92f, 0.0f, 0.0f}, {1.0f, 1.08f, 0.0f, 0.0f}});
    realTimeCurve2 = AnimationCurve::EaseInOut(0.0f, 0.9f, 1.0f, 1.1f);
    // The header's bounds are both 0.9, which would flatten every curve to 0.9. These lie outside
    // the key values above (0.9 to 1.1), so the clamp leaves the keys as they are.
    minCurveValue = 0.85f;
    maxCurveValue = 1.15f;
}
