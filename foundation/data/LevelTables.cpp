/*
 * Turns the CSV text of the level tables into records and picks the record that belongs to a
 * player's current level. Each loader gets its text through SourceText and hands it to a parser,
 * which clears its table first and, except for the trap table, runs one lambda per line through
 * ForEachRow. Records are stored as their rows are accepted, so a row that ends the table leaves
 * the earlier ones in place. The getters map a 1-based level number to a row, repeating rows past
 * the table's end, and return a default record while the table is empty, so the loaders have to
 * run first.
 */
#include "foundation/data/LevelTables.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "foundation/data/GameData.h"
#include "foundation/data/HelperCSV.h"
#include "foundation/data/NumberParse.h"

namespace {

// Ok goes on to the next line; Short ends the table silently and Bad ends it with an error in the
// log. In both of the last two the row itself is not stored.
enum class RowResult { Ok, Short, Bad };

// Both ends are inclusive.
struct Bounds {
    int min, max;
};
// What each kind of table cell may hold.
constexpr Bounds kLength{1, 1000000};        // road units of 10 m
constexpr Bounds kSeconds{1, 86400};
constexpr Bounds kCount{0, 10000};           // traps, items or parts in a row
constexpr Bounds kPosition{0, 1000000};      // road units from the start of the level or part
constexpr Bounds kTrapLine{0, 100000};       // a line of the trap table
constexpr Bounds kItemType{0, 100};
constexpr Bounds kLane{0, 100};
constexpr Bounds kDifficulty{0, 1000};       // a part group key
constexpr Bounds kGoal{1, 3};                // challenge goals, counted from 1
constexpr Bounds kPoints{0, 100000000};
constexpr Bounds kIndex{0, 100000};
constexpr Bounds kSpeedScale{0, 1000};

// The cells of one row, read with the checks the parsers need.
class Row {
public:
    explicit Row(std::vector<std::string> cells) : cells_(std::move(cells)) {}

    size_t size() const { return cells_.size(); }
    // An integer cell within its field's bounds. A value outside them is refused (the
    // field keeps its default, and the row goes on), so sums and differences formed from
    // table values stay far from overflow and every reader can trust the record.
    bool Int(size_t i, int& out, Bounds bounds) {
        if (i >= cells_.size()) return Fail("no cell " + std::to_string(i) + " (the row has " +
                                            std::to_string(cells_.size()) + ")");
        int value = 0;
        if (!NumberParse::TryParseInt32(cells_[i], value))
            return Fail("cell " + std::to_string(i) + " \"" + cells_[i] + "\" is not an integer");
        // Out of bounds still counts as success: `out` is left untouched and only a warning is
        // noted. A Mission time of 0, for example, lies outside 1..86400, so the level keeps its
        // default of 30.
        if (value < bounds.min || value > bounds.max) {
            warnings_.push_back("cell " + std::to_string(i) + " value " + cells_[i] + " is outside " +
                                std::to_string(bounds.min) + ".." + std::to_string(bounds.max) + "; kept " +
                                std::to_string(out));
            return true;
        }
        out = value;
        return true;
    }
    const std::vector<std::string>& warnings() const { return warnings_; }
    bool Text(size_t i, std::string& out) {
        if (i >= cells_.size()) return Fail("no cell " + std::to_string(i) + " (the row has " +
                                            std::to_string(cells_.size()) + ")");
        out = cells_[i];
        return true;
    }
    // True when the row holds fewer than 3 * triples + first cells.
    bool ShortOf(int64_t triples, int64_t first) const {
        // With 2 triples starting at cell 4 a row needs 3 * 2 + 4 = 10 cells; 9 are short, and
        // extra cells are allowed. The sum is 64-bit, so it cannot overflow for any int count.
        return static_cast<int64_t>(cells_.size()) < 3 * triples + first;
    }
    const std::string& error() const { return error_; }

private:
    // Returns false so that a reader can record the reason and give up in one statement;
    // ForEachRow prints the reason when the row turns out Bad.
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    std::vector<std::string> cells_;
    std::string error_;
    std::vector<std::string> warnings_;
};

// Runs `parseRow` on every line (CRs trimmed from its ends) until a row ends the table.
template <class ParseRow>
void ForEachRow(std::string_view table, const std::optional<std::string>& text, ParseRow parseRow) {
    // No text means no rows: the parser has already cleared its table, which then stays empty.
    if (!text) return;
    // The lines of HelperCSV::SplitCsvToLines, walked in place.
    std::string_view rest = *text;
    for (size_t n = 1;; ++n) {
        size_t nl = rest.find('\n');
        // A CR left at the end would split off as one more, empty cell and could let a short row
        // pass ShortOf. When no newline is left, nl is npos and substr takes the whole rest. Lines
        // are cut before quotes are looked at, so a quoted cell cannot span two lines.
        Row row(HelperCSV::SplitCsvLine(HelperCSV::TrimCR(rest.substr(0, nl))));
        RowResult result = parseRow(row);
        // Logged before the result is examined, so that a row which ends the table still reports
        // its refused values.
        for (const std::string& w : row.warnings())
            engine::Log::Warning("[LevelTables] " + std::string(table) + " line " + std::to_string(n) + ": " + w);
        if (result == RowResult::Short) return;
        if (result == RowResult::Bad) {
            engine::Log::Error("[LevelTables] " + std::string(table) + " line " + std::to_string(n) + ": " +
                               row.error() + "; the table stops here");
            return;
        }
        // Has to come before the remove_prefix: npos + 1 wraps to 0, and the last line would be
        // parsed again without end. Text that ends in a newline gives one more row with no cells,
        // which the parsers answer with Bad.
        if (nl == std::string_view::npos) return;
        rest.remove_prefix(nl + 1);
    }
}

// Reads `count` triples of table line, spec and position, the first at cell `first`. On failure
// `out` keeps the triples read so far, so the caller must drop the record. The spec is taken as
// SplitCsvLine leaves it, with doubled quotes still doubled.
bool ReadTraps(Row& row, size_t first, int count, std::vector<TrapDetail>& out) {
    for (int t = 0; t < count; ++t) {
        TrapDetail trap;
        // From first = 4, trap t = 2 takes cells 10, 11 and 12.
        size_t c = first + 3 * static_cast<size_t>(t);
        if (!row.Int(c, trap.trapIndex, kTrapLine) || !row.Text(c + 1, trap.trapSpec) || !row.Int(c + 2, trap.trapPostion, kPosition))
            return false;
        out.push_back(std::move(trap));
    }
    return true;
}

// The item counterpart of ReadTraps. The cells run type, lane, position, which is not the order of
// the fields in ItemDetail.
bool ReadItems(Row& row, size_t first, int count, std::vector<ItemDetail>& out) {
    for (int t = 0; t < count; ++t) {
        ItemDetail item;
        size_t c = first + 3 * static_cast<size_t>(t);
        if (!row.Int(c, item.itemType, kItemType) || !row.Int(c + 1, item.itemLane, kLane) || !row.Int(c + 2, item.itemPostion, kPosition))
            return false;
        out.push_back(item);
    }
    return true;
}

// Part lists take one cell per entry, not three. Callers make no ShortOf check before this, so a
// missing entry makes the row Bad and is logged, where a missing trap triple ends the table
// silently.
bool ReadParts(Row& row, size_t first, int count, std::vector<int>& out) {
    for (int p = 0; p < count; ++p) {
        int difficulty = 0;
        if (!row.Int(first + static_cast<size_t>(p), difficulty, kDifficulty)) return false;
        out.push_back(difficulty);
    }
    return true;
}

// Row r of a table of T rows for a 1-based level: (level - 1) mod T, clamped to the
// table; with the familiar runtime's remainder, which keeps the sign.
int RepeatingRow(int level, int rows) {
    // Level 7 of 5 rows gives 6 % 5 = row 1; level 0 gives -1, which is raised to row 0. The
    // subtraction is 64-bit so that the lowest int does not overflow. `rows` must not be 0, so
    // callers test for an empty table first.
    int64_t r = (static_cast<int64_t>(level) - 1) % rows;
    if (r < 0) r = 0;
    if (r > rows - 1) r = rows - 1;
    return static_cast<int>(r);
}

} // namespace

std::optional<std::string> LevelTables::SourceText(const std::optional<std::string>& authored, std::string_view path) {
    // An authored text wins even when it is empty; only an absent one falls back to the resource
    // at `path`.
    if (authored) return authored;
    return engine::Resources::LoadText(path);
}

// --- parsers ----------------------------------------------------------------------------

void LevelTables::ParseLevelDataMission(const std::optional<std::string>& text) {
    levelDatas.clear();
    ForEachRow("LevelData", text, [&](Row& row) {
        LevelData level;
        // Cell 0 is not read; the level's number comes from its place in the table.
        if (!row.Int(1, level.length, kLength) || !row.Int(2, level.maxTime, kSeconds) || !row.Int(3, level.trapCount, kCount))
            return RowResult::Bad;
        if (row.ShortOf(level.trapCount, 4)) return RowResult::Short;
        if (!ReadTraps(row, 4, level.trapCount, level.trapDetail)) return RowResult::Bad;
        // Taken before the push, so the first stored level gets index 0 and name "1".
        level.index = static_cast<int>(levelDatas.size());
        level.name = std::to_string(level.index + 1);
        levelDatas.push_back(std::move(level));
        return RowResult::Ok;
    });
}

void LevelTables::ParseTrapData(const std::optional<std::string>& text) {
    trapData.Clear();
    if (!text) return;
    // This table is kept as a grid indexed [column][row] and is not checked cell by cell here, so
    // none of the row results or warnings apply to it.
    trapData.Build(HelperCSV::SplitCsvGrid(*text));
}

void LevelTables::ParseLevelDataEndless(const std::optional<std::string>& text) {
    levelEndlessDatas.clear();
    ForEachRow("LevelDataEndless", text, [&](Row& row) {
        LevelDataEndless piece;
        if (!row.Int(0, piece.difficulty, kDifficulty) || !row.Int(1, piece.length, kLength) ||
            !row.Int(2, piece.itemCount, kCount) || !row.Int(3, piece.trapCount, kCount))
            return RowResult::Bad;
        // Trap triples come first and item triples after them, although the item count stands
        // before the trap count. With 2 traps and 1 item the row needs 3 * 3 + 4 = 13 cells: traps
        // in 4 to 9, the item in 10 to 12.
        if (row.ShortOf(static_cast<int64_t>(piece.trapCount) + piece.itemCount, 4)) return RowResult::Short;
        if (!ReadTraps(row, 4, piece.trapCount, piece.trapDetail) ||
            !ReadItems(row, 4 + 3 * static_cast<size_t>(std::max(piece.trapCount, 0)), piece.itemCount,
                       piece.ItemDetail))
            return RowResult::Bad;
        // Pieces of equal difficulty gather in one group in table order. A refused difficulty
        // stays 0, so its piece joins group 0.
        levelEndlessDatas[piece.difficulty].push_back(std::move(piece));
        return RowResult::Ok;
    });
}

void LevelTables::ParseChallangePartData(const std::optional<std::string>& text) {
    challengePartDataList.clear();
    ForEachRow("ChallengePartData", text, [&](Row& row) {
        ChallengePartData part;
        if (!row.Int(0, part.difficulty, kDifficulty) || !row.Int(1, part.length, kLength) ||
            !row.Int(2, part.trapCount, kCount))
            return RowResult::Bad;
        // Here the triples start at cell 3, as this row has a trap count but no item count.
        if (row.ShortOf(part.trapCount, 3)) return RowResult::Short;
        if (!ReadTraps(row, 3, part.trapCount, part.trapDetail)) return RowResult::Bad;
        challengePartDataList[part.difficulty].push_back(std::move(part));
        return RowResult::Ok;
    });
}

void LevelTables::ParseChallengeLevelData(const std::optional<std::string>& text) {
    challengeLevelDatas.clear();
    ForEachRow("ChallengeLevelData", text, [&](Row& row) {
        ChallengeLevelData level;
        int goal = 1;
        // The order of this chain matters: ReadParts needs level.totalPart, which the Int before
        // it fills in, and || stops at the first failure.
        if (!row.Int(1, goal, kGoal) || !row.Int(2, level.maxTime, kSeconds) || !row.Int(3, level.point, kPoints) ||
            !row.Int(4, level.totalPart, kCount) || !ReadParts(row, 5, level.totalPart, level.partList))
            return RowResult::Bad;
        // Goals 1 to 3 become enum values 0 to 2. A goal outside that range leaves `goal` at 1 and
        // so gives value 0.
        level.challangeType = static_cast<ChallangeType>(goal - 1);  // the table counts goals from 1
        level.index = static_cast<int>(challengeLevelDatas.size());
        level.name = std::to_string(level.index + 1);
        challengeLevelDatas.push_back(std::move(level));
        return RowResult::Ok;
    });
}

void LevelTables::ParseSpecialLevelData(const std::optional<std::string>& text) {
    specialLevelDatasList.clear();
    ForEachRow("SpecialLevelData", text, [&](Row& row) {
        SpecialLevelData level;
        // Unlike the other level lists, the index comes from the table itself. currentLevelSpec
        // picks by place in the list and does not look at it.
        if (!row.Int(0, level.index, kIndex) || !row.Int(1, level.timePlay, kSeconds) ||
            !row.Int(2, level.itemCount, kCount) || !row.Int(3, level.trapCount, kCount))
            return RowResult::Bad;
        if (row.ShortOf(static_cast<int64_t>(level.trapCount) + level.itemCount, 4)) return RowResult::Short;
        if (!ReadTraps(row, 4, level.trapCount, level.trapDetail) ||
            !ReadItems(row, 4 + 3 * static_cast<size_t>(std::max(level.trapCount, 0)), level.itemCount,
                       level.ItemDetail))
            return RowResult::Bad;
        specialLevelDatasList.push_back(std::move(level));
        return RowResult::Ok;
    });
}

void LevelTables::ParseEventLevelData(const std::optional<std::string>& text) {
    eventLevelDatas.clear();
    ForEachRow("EventLevelData", text, [&](Row& row) {
        EventLevelData level;
        // Parts start at cell 4 because the speed scale takes cell 3; the Dual table has no such
        // column and starts them at 3.
        if (!row.Int(1, level.length, kLength) || !row.Int(2, level.totalPart, kCount) ||
            !row.Int(3, level.aiscaleSpeed, kSpeedScale) ||
            !ReadParts(row, 4, level.totalPart, level.partList))
            return RowResult::Bad;
        level.index = static_cast<int>(eventLevelDatas.size());
        level.name = std::to_string(level.index + 1);
        eventLevelDatas.push_back(std::move(level));
        return RowResult::Ok;
    });
}

void LevelTables::ParseDualLevelData(const std::optional<std::string>& text) {
    dualLevelDatas.clear();
    ForEachRow("DualLevelData", text, [&](Row& row) {
        DualLevelData level;
        if (!row.Int(1, level.length, kLength) || !row.Int(2, level.totalPart, kCount) ||
            !ReadParts(row, 3, level.totalPart, level.partList))
            return RowResult::Bad;
        level.index = static_cast<int>(dualLevelDatas.size());
        level.name = std::to_string(level.index + 1);
        dualLevelDatas.push_back(std::move(level));
        return RowResult::Ok;
    });
}

// --- loaders ----------------------------------------------------------------------------

engine::Sequence LevelTables::LoadLevelDataMission() {
    // The parse runs in one go before the first suspension, so nobody resumed at this await sees a
    // half-filled table. The other loaders work the same way, and since no parser reads another's
    // table, they may run in any order.
    ParseLevelDataMission(SourceText(levelDataFile, filenameLevelData));
    co_await engine::EndOfFrame();
}

engine::Sequence LevelTables::LoadTrapData() {
    ParseTrapData(SourceText(trapDataFile, filenameTrapData));
    co_await engine::NextFrame();
}

engine::Sequence LevelTables::LoadLevelDataEndless() {
    ParseLevelDataEndless(SourceText(levelDataEndlessFile, filenameLevelEndlessData));
    co_await engine::NextFrame();
}

engine::Sequence LevelTables::LoadChallangePartData() {
    ParseChallangePartData(SourceText(partChallengeDataFile, filenameChallengePartData));
    co_await engine::NextFrame();
}

engine::Sequence LevelTables::LoadChallengeLevelData() {
    ParseChallengeLevelData(SourceText(levelChallengeDataFile, filenameChallengeLevelData));
    co_await engine::EndOfFrame();
}

engine::Sequence LevelTables::LoadSpecialLevelData() {
    ParseSpecialLevelData(SourceText(specialLevelDataFile, filenameSpecialLevelData));
    co_await engine::NextFrame();
}

engine::Sequence LevelTables::LoadEventLevelData() {
    ParseEventLevelData(SourceText(levelEventDataFile, filenameEventLevelData));
    co_await engine::EndOfFrame();
}

engine::Sequence LevelTables::LoadDualLevelData() {
    ParseDualLevelData(SourceText(levelDualDataFile, filenameDualLevelData));
    co_await engine::EndOfFrame();
}

// --- getters ----------------------------------------------------------------------------

LevelData LevelTables::currentLevel(GameData& gameData) const {
    // Writes the corrected level back into the caller's record, even when the table turns out to
    // be empty. The Challenge, Event and Dual getters do the same with their own counters.
    if (gameData.currentLevel == 0) gameData.currentLevel = 1;
    const int rows = totalLevelMission();
    if (rows == 0) return LevelData{};
    const int64_t level = gameData.currentLevel;
    // floor(L / 5), also for the negative levels a damaged save could hold.
    const int64_t specials = level >= 0 ? level / 5 : -((-level + 4) / 5);
    // Every fifth level is left out of the Mission count: level 7 has one multiple of 5 behind it,
    // so k = 6 and it takes row 5. Level 5 itself gives k = 4, the same row as level 4.
    const int64_t k = level - specials;
    // Past the end the count does not restart at the first row. With 50 rows, level 62 gives k =
    // 50 and the last row, 49; level 63 gives k = 51 and (51 + 10) % 50 = row 11.
    int64_t r = k <= rows ? k - 1 : (k + 10) % rows;
    if (r < 0) r = 0;
    if (r > rows - 1) r = rows - 1;
    return levelDatas[static_cast<size_t>(r)];
}

ChallengeLevelData LevelTables::currentChallengeLevel(GameData& gameData) const {
    if (gameData.currentLevelChallenge == 0) gameData.currentLevelChallenge = 1;
    if (challengeLevelDatas.empty()) return ChallengeLevelData{};
    return challengeLevelDatas[RepeatingRow(gameData.currentLevelChallenge, totalLevelChallenge())];
}

SpecialLevelData LevelTables::currentLevelSpec(const GameData& gameData) const {
    if (specialLevelDatasList.empty()) return SpecialLevelData{};
    // The race asks only at positive multiples of 5; other levels clamp to the table.
    return specialLevelDatasList[RepeatingRow(gameData.currentLevel / 5, static_cast<int>(specialLevelDatasList.size()))];
}

EventLevelData LevelTables::currentLevelEvent(int& _currentLevelEventIndex) const {
    // The counter is passed in by reference instead of a GameData, so the change from 0 to 1 lands
    // in the caller's variable.
    if (_currentLevelEventIndex == 0) _currentLevelEventIndex = 1;
    if (eventLevelDatas.empty()) return EventLevelData{};
    return eventLevelDatas[RepeatingRow(_currentLevelEventIndex, totalLevelEvent())];
}

DualLevelData LevelTables::currentLevelDual(GameData& gameData) const {
    if (gameData.currentLevelDual == 0) gameData.currentLevelDual = 1;
    if (dualLevelDatas.empty()) return DualLevelData{};
    return dualLevelDatas[RepeatingRow(gameData.currentLevelDual, totalLevelDual())];
}
