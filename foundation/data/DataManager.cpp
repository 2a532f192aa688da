#include "foundation/data/DataManager.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"

void DataManager::Awake() {
    // Stand-in: the data hub's own creation work joins here.
    DataManagerBase::Awake();
}

int DataManager::SaveBoolList(const std::vector<bool>& list) {
    if (list.size() > 32)
        engine::Log::Warning("[DataManager] " + std::to_string(list.size()) +
                             " flags packed into a 32-bit mask; those past 32 are not saved");
    uint32_t mask = 0, bit = 1;
    for (bool flag : list) {
        if (flag) mask |= bit;
        bit <<= 1;  // 0 after the 32nd flag, so later ones add nothing
    }
    return static_cast<int>(mask);
}

std::vector<bool> DataManager::RetrieveBoolList(int savedData, int _count) {
    std::vector<bool> flags(_count > 0 ? static_cast<size_t>(_count) : 0, false);
    const uint32_t mask = static_cast<uint32_t>(savedData);
    for (size_t i = 0; i < flags.size() && i < 32; ++i) flags[i] = (mask >> i) & 1u;
    return flags;
}
