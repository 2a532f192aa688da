#include "race/world/AIGameLevel.h"

#include <string>

#include "engine/core/Log.h"

void AIGameLevel::Awake() {
    if (!instance) instance = this;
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
