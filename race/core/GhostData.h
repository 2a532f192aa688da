#pragma once
// A recording as it is stored: {"ghostShots": [shot, ...]} in recording order, kept as
// "<persistent data dir>/<name>.txt", with built-in ones as the text resources
// "GhostReplays/<name>". A name is joined onto a folder, so only a plain file name is
// taken. Plain data and pure functions; any thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "race/core/GhostShot.h"

struct GhostData {
    std::vector<GhostShot> ghostShots;

    static void Fields(engine::JsonFields<GhostData>& f) { f("ghostShots", &GhostData::ghostShots); }

    // Not empty, no '/', '\', ".." or NUL: a name that cannot leave the data folder.
    static bool IsPlainName(std::string_view name);
    // The recording's file in the persistent data folder.
    static std::filesystem::path FilePath(std::string_view name);
    static std::string ResourcePath(std::string_view name) { return "GhostReplays/" + std::string(name); }
};
