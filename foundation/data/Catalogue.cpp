/*
 * Reads the authored JSON files into the members of Catalogue. Load calls ReadFile once per file
 * and combines the results, so one bad file does not stop the others. Two files match no single
 * member, so local structs receive them and their values are moved across afterwards.
 */
#include "foundation/data/Catalogue.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {

// Each key has the name of the Catalogue member it ends up in.
struct LevelCustomConfigFile {
    std::vector<LevelCustomConfig> levelCustomConfigs;
    LevelCustomConfig levelCustomConfigDefault;
    static void Fields(engine::JsonFields<LevelCustomConfigFile>& f) {
        f("levelCustomConfigs", &LevelCustomConfigFile::levelCustomConfigs)
         ("levelCustomConfigDefault", &LevelCustomConfigFile::levelCustomConfigDefault);
    }
};

struct RivalTuningFile {
    std::vector<float> aiDiffRandomList;
    static void Fields(engine::JsonFields<RivalTuningFile>& f) {
        f("aiDiffRandomList", &RivalTuningFile::aiDiffRandomList);
    }
};

template <class R>
bool ReadFile(std::string_view folder, std::string_view name, R& record) {
    std::string path = std::string(folder) + "/" + std::string(name);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("[Catalogue] missing " + path);
        return false;
    }
    std::vector<std::string> errors;
    // The record is filled in place, so fields that fit are kept even when others are refused and
    // the result is false.
    if (!engine::FromJson(*text, record, &errors)) {
        engine::Log::Error("[Catalogue] " + path + " is not a JSON object");
        return false;
    }
    if (!errors.empty()) {
        engine::Log::Error("[Catalogue] " + path + ": " + std::to_string(errors.size()) + " fields refused");
        return false;
    }
    return true;
}

} // namespace

bool Catalogue::Load(std::string_view folder) {
    bool ok = ReadFile(folder, kCars, cars);
    // The call stands to the right of &=, which does not short-circuit, so the file is read even
    // after an earlier failure.
    ok &= ReadFile(folder, kColors, _colorList);
    ok &= ReadFile(folder, kWheels, _wheelList);
    ok &= ReadFile(folder, kPlates, _plateList);
    ok &= ReadFile(folder, kBodyKits, _bodyKitList);
    ok &= ReadFile(folder, kRims, _rimList);
    ok &= ReadFile(folder, kPlayerLevels, playerExpDataBase);
    ok &= ReadFile(folder, kAI, _aIDatas);

    // The last two files hold fields of their own; what they read replaces the current ones.
    LevelCustomConfigFile custom{levelCustomConfigs, levelCustomConfigDefault};
    ok &= ReadFile(folder, kLevelCustomConfigs, custom);
    // The struct began with the current values, so after a failed read this hands the same list
    // back.
    levelCustomConfigs = std::move(custom.levelCustomConfigs);
    levelCustomConfigDefault = custom.levelCustomConfigDefault;
    RivalTuningFile rival{aiDiffRandomList};
    ok &= ReadFile(folder, kRivalTuning, rival);
    aiDiffRandomList = std::move(rival.aiDiffRandomList);
    return ok;
}
