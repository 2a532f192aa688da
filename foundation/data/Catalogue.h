#pragma once
// The authored catalogue assets, read from the JSON files under "Catalogue/" in the
// resources: cars, the five item catalogues, the player-level table, the AI cars, the
// per-level easing of Mission races and the rival's speed bonuses. The data hub keeps
// one Catalogue as its authored assets and copies each member into its working copies
// (the records are plain values; the paint materials are shared by the copies).
//
// The daily-reward list ("Catalogue/DailyRewardDatabase") and the event ladder
// ("Catalogue/EventDataBase") are authored beside these and read by their own screens.
// Main thread.
#include <string_view>
#include <vector>

#include "foundation/data/AIDatas.h"
#include "foundation/data/BodyKitData.h"
#include "foundation/data/CarData.h"
#include "foundation/data/ColorDatas.h"
#include "foundation/data/LevelCustomConfig.h"
#include "foundation/data/PlateData.h"
#include "foundation/data/PlayerExpData.h"
#include "foundation/data/RimData.h"
#include "foundation/data/WheelData.h"

class Catalogue {
public:
    AIDatas _aIDatas;
    CarData cars;
    ColorDatas _colorList;
    WheelData _wheelList;
    PlateData _plateList;
    BodyKitData _bodyKitList;
    RimData _rimList;
    PlayerExpData playerExpDataBase;
    std::vector<LevelCustomConfig> levelCustomConfigs;  // element i: Mission level i + 1
    LevelCustomConfig levelCustomConfigDefault;         // past the end of the list
    std::vector<float> aiDiffRandomList;                // rival speed bonuses, percent

    // Resource paths of the files, under the folder given to Load.
    static constexpr std::string_view kCars = "CarData", kColors = "ColorDatas", kWheels = "WheelData",
                                      kPlates = "PlateData", kBodyKits = "BodyKitData", kRims = "RimData",
                                      kPlayerLevels = "PlayerExpData", kAI = "AIDatas",
                                      kLevelCustomConfigs = "LevelCustomConfigs", kRivalTuning = "AIGameLevel";

    // Reads every file. A file that is missing or not a JSON object leaves its asset as
    // it was and logs an error; a field that does not fit its type keeps its value and
    // is logged by the JSON mapping. True only when every file read cleanly.
    bool Load(std::string_view folder = "Catalogue");
};
