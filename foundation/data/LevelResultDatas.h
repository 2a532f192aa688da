#pragma once
// Race statistics of the save file. A fresh record holds all four results; one read
// from a file may lack any of them (empty here), and UpdateFromSaveData then keeps the
// live one.
#include <optional>

#include "foundation/data/LevelEndlessResult.h"
#include "foundation/data/LevelResult.h"
#include "foundation/data/UserPlayResult.h"

struct LevelResultDatas {
    int totalMissionPlay = 0;  // Mission races started
    std::optional<LevelResult> missionResult = LevelResult{};
    std::optional<LevelEndlessResult> endlessResult = LevelEndlessResult{};
    std::optional<UserPlayResult> eventResult = UserPlayResult{};
    std::optional<UserPlayResult> dualResult = UserPlayResult{};

    // Null changes nothing; otherwise totalMissionPlay is copied and each result that
    // `saved` holds replaces the live one.
    void UpdateFromSaveData(const LevelResultDatas* saved);

    bool operator==(const LevelResultDatas&) const = default;
};
