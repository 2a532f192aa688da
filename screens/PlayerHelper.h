#pragma once
// The player's country flag. For now a stand-in: no flag service is reachable, so the
// flag load finishes at once with no flag; the flags issue downloads and caches it.
#include "engine/core/Sequence.h"

#include <string>

class PlayerHelper {
public:
    static engine::Sequence DoLoadPlayerFlag(std::string folder);
    static bool hasFlag;
};
