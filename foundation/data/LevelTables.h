#pragma once
// The eight level tables of the race modes, parsed from comma-separated texts (no
// header line; every line is a row), the trap grid, and the per-mode row getters.
// The data hub owns one and runs the loaders in its load sequence, in the order
// Mission, Trap, Endless, Challenge parts, Challenge levels, Special, Event, Dual;
// each loader parses its whole table in one step and then waits a frame.
//
// A table comes from its authored text when one is set, else from the text resource at
// its path; a missing table stays empty without a message, and the getters then return
// new records. A row whose declared trap or item count needs more cells than it has
// ends its table silently; a cell that is not an integer, or a row too short to reach a
// cell, ends its table with the error logged. Either way the rows before it stay.
// Main thread.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"
#include "foundation/data/ChallengeLevelData.h"
#include "foundation/data/ChallengePartData.h"
#include "foundation/data/DualLevelData.h"
#include "foundation/data/EventLevelData.h"
#include "foundation/data/LevelData.h"
#include "foundation/data/LevelDataEndless.h"
#include "foundation/data/SpecialLevelData.h"
#include "foundation/data/TrapGrid.h"

class GameData;

class LevelTables {
public:
    // Authored texts; none means "read the resource".
    std::optional<std::string> levelDataFile, trapDataFile, levelDataEndlessFile, partChallengeDataFile,
        levelChallengeDataFile, specialLevelDataFile, levelEventDataFile, levelDualDataFile;
    // Resource paths.
    std::string filenameLevelData = "Data/LevelData";
    std::string filenameTrapData = "Data/TrapData";
    std::string filenameLevelEndlessData = "Data/LevelDataEndless";
    std::string filenameChallengePartData = "Data/ChallengePartData";
    std::string filenameChallengeLevelData = "Data/ChallengeLevelData";
    std::string filenameSpecialLevelData = "Data/SpecialLevelData";
    std::string filenameEventLevelData = "Data/EventLevelData";
    std::string filenameDualLevelData = "Data/DualLevelData";

    TrapGrid trapData;
    std::vector<LevelData> levelDatas;
    std::map<int, std::vector<LevelDataEndless>> levelEndlessDatas;  // by difficulty, file order
    std::vector<SpecialLevelData> specialLevelDatasList;
    std::map<int, std::vector<ChallengePartData>> challengePartDataList;  // by difficulty, file order
    std::vector<ChallengeLevelData> challengeLevelDatas;
    std::vector<EventLevelData> eventLevelDatas;
    std::vector<DualLevelData> dualLevelDatas;

    // The loaders: parse, then wait for the end of the frame (Mission, Challenge levels,
    // Event, Dual) or the next frame (the others).
    engine::Sequence LoadLevelDataMission();
    engine::Sequence LoadTrapData();
    engine::Sequence LoadLevelDataEndless();
    engine::Sequence LoadChallangePartData();
    engine::Sequence LoadChallengeLevelData();
    engine::Sequence LoadSpecialLevelData();
    engine::Sequence LoadEventLevelData();
    engine::Sequence LoadDualLevelData();

    // The parsing step of each loader, on a given text (none: a missing table). Each
    // empties its list or map first.
    void ParseLevelDataMission(const std::optional<std::string>& text);
    void ParseTrapData(const std::optional<std::string>& text);
    void ParseLevelDataEndless(const std::optional<std::string>& text);
    void ParseChallangePartData(const std::optional<std::string>& text);
    void ParseChallengeLevelData(const std::optional<std::string>& text);
    void ParseSpecialLevelData(const std::optional<std::string>& text);
    void ParseEventLevelData(const std::optional<std::string>& text);
    void ParseDualLevelData(const std::optional<std::string>& text);

    // The authored text when set, else the resource at `path` (none when missing).
    static std::optional<std::string> SourceText(const std::optional<std::string>& authored, std::string_view path);

    int totalLevelMission() const { return static_cast<int>(levelDatas.size()); }
    int totalLevelChallenge() const { return static_cast<int>(challengeLevelDatas.size()); }
    int totalLevelEvent() const { return static_cast<int>(eventLevelDatas.size()); }
    int totalLevelDual() const { return static_cast<int>(dualLevelDatas.size()); }

    // The rows of the levels being played. Each repairs a stored level (or event index)
    // of 0 to 1 first. Mission: every fifth level is Special, so level L plays row
    // k - 1 with k = L - floor(L / 5) while k fits, then rows repeat from row 11 mod T.
    // Challenge, Event and Dual repeat from their first row. Special: row (L / 5 - 1)
    // mod T, for Mission levels that are positive multiples of 5.
    LevelData currentLevel(GameData& gameData) const;
    ChallengeLevelData currentChallengeLevel(GameData& gameData) const;
    SpecialLevelData currentLevelSpec(const GameData& gameData) const;
    EventLevelData currentLevelEvent(int& _currentLevelEventIndex) const;
    DualLevelData currentLevelDual(GameData& gameData) const;

    std::array<int, 4> GetTrapByIndex(int _index) const { return trapData.GetTrapByIndex(_index); }
};
