#include "screens/PlayerHelper.h"

#include "engine/core/Log.h"

bool PlayerHelper::hasFlag = false;

engine::Sequence PlayerHelper::DoLoadPlayerFlag(std::string folder) {
    engine::Log::Info("[PlayerHelper] no flag service; player flag from " + folder + " not loaded");
    co_return;
}
