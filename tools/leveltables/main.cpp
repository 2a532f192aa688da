// Writes the eight level tables of the race modes from a few difficulty parameters.
// The output is deterministic (a fixed-seed generator with its own range mapping), so
// a run reproduces the committed tables exactly.
//
// Layouts (no header line): see the game's LevelTables. Distances are road units of
// 10 m; lanes 0..3, trap-table columns 1..4 hold lanes 3..0; a trap spec is "0" or five
// digits, character k for column k (0 for the label column), each a traffic kind
// 0 Random, 1 A, 2 B, 3 C, 4 Turn.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- parameters ---------------------------------------------------------------------

constexpr uint64_t kSeed = 20240611;
constexpr int kMissionLevels = 120;
constexpr int kSpecialLevels = 30;        // one per fifth Mission level
constexpr int kDifficulties = 5;          // 0 (calm) .. 4 (dense)
constexpr int kPiecesPerDifficulty = 6;   // Endless pieces and challenge parts each
constexpr int kPartLength = 100;          // road units per Endless piece / challenge part
constexpr int kChallengeLevels = 60;
constexpr int kEventLevels = 20;
constexpr int kDualLevels = 30;

// Mission: length rises linearly; the time limit asks for a rising average speed.
constexpr int kMissionLengthFirst = 100, kMissionLengthStep = 3;
constexpr double kMissionSpeedFirst = 22, kMissionSpeedLast = 32;  // m/s average asked for
constexpr int kMissionTimeSlack = 6;                               // s
constexpr double kMissionGapFirst = 12, kMissionGapLast = 5;       // road units between traps

// --- helpers ------------------------------------------------------------------------

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {  // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int min, int maxExclusive) {
        return min + static_cast<int>(Next() % static_cast<uint64_t>(maxExclusive - min));
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t state_;
};

// The trap patterns: the lanes each one fills. Never all four, so a gap always stays.
const std::vector<std::vector<int>> kPatterns = {
    {0}, {1}, {2}, {3},                                  // 0-3 one car
    {0, 1}, {1, 2}, {2, 3}, {0, 2}, {1, 3}, {0, 3},      // 4-9 two cars
    {0, 1, 2}, {1, 2, 3}, {0, 1, 3}, {0, 2, 3},          // 10-13 three cars
};

int PickPattern(Rng& rng, double difficulty) {
    double pTriple = difficulty < 0.3 ? 0.0 : 0.05 + 0.3 * difficulty;
    double pDouble = 0.2 + 0.5 * difficulty;
    double u = rng.Unit();
    if (u < pTriple) return rng.Range(10, 14);
    if (u < pTriple + pDouble) return rng.Range(4, 10);
    return rng.Range(0, 4);
}

// A Turn car starts in the other lane of its pair (0-1, 2-3) and turns into its own.
constexpr int kPairLane[] = {1, 0, 3, 2};

bool Fills(const std::vector<int>& lanes, int lane) { return std::find(lanes.begin(), lanes.end(), lane) != lanes.end(); }

std::string PickSpec(Rng& rng, int pattern, double difficulty) {
    if (!rng.Chance(0.2 + 0.4 * difficulty)) return "0";
    std::string spec = "00000";
    const std::vector<int>& lanes = kPatterns[pattern];
    for (int lane : lanes) {
        // Only into a pair whose other lane the trap leaves empty: else the Turn car would
        // start inside the standing car, or two of them would cross through each other.
        bool turn = rng.Chance(0.15 + 0.2 * difficulty) && !Fills(lanes, kPairLane[lane]);
        char kind = turn ? '4' : static_cast<char>('1' + rng.Range(0, 3));
        spec[4 - lane] = kind;  // lane 0 is column 4
    }
    return spec;
}

struct Trap {
    int index;
    std::string spec;
    int position;
};
struct Item {
    int type;  // 1 gold, 2 diamond, 3 nitro
    int lane;  // 1..4
    int position;
};

// Traps from `first` to before `last`, spaced by `gap` road units plus a little jitter.
std::vector<Trap> MakeTraps(Rng& rng, double difficulty, int first, int last, double gap) {
    std::vector<Trap> traps;
    for (double pos = first; pos < last; pos += gap + rng.Range(0, 3)) {
        int pattern = PickPattern(rng, difficulty);
        traps.push_back({pattern, PickSpec(rng, pattern, difficulty), static_cast<int>(pos)});
    }
    return traps;
}

std::vector<Item> MakeItems(Rng& rng, int first, int last, int gapMin, int gapMax, double diamondShare) {
    std::vector<Item> items;
    for (int pos = first; pos < last; pos += rng.Range(gapMin, gapMax + 1)) {
        double u = rng.Unit();
        int type = u < diamondShare ? 2 : (u < diamondShare + 0.06 ? 3 : 1);
        items.push_back({type, rng.Range(1, 5), pos});
    }
    return items;
}

void AppendTraps(std::ostream& out, const std::vector<Trap>& traps) {
    for (const auto& t : traps) out << ',' << t.index << ',' << t.spec << ',' << t.position;
}
void AppendItems(std::ostream& out, const std::vector<Item>& items) {
    for (const auto& i : items) out << ',' << i.type << ',' << i.lane << ',' << i.position;
}

double Progress(int i, int count) { return count <= 1 ? 0.0 : static_cast<double>(i) / (count - 1); }

// --- tables -------------------------------------------------------------------------

std::string TrapTable() {
    std::ostringstream out;
    for (size_t j = 0; j < kPatterns.size(); ++j) {
        out << 'T' << j;
        for (int column = 1; column <= 4; ++column) {
            int lane = 4 - column;
            bool filled = std::find(kPatterns[j].begin(), kPatterns[j].end(), lane) != kPatterns[j].end();
            out << ',' << (filled ? "1" : "");
        }
        out << '\n';
    }
    return out.str();
}

std::string MissionTable(Rng& rng) {
    std::ostringstream out;
    for (int n = 0; n < kMissionLevels; ++n) {
        double d = Progress(n, kMissionLevels);
        int length = kMissionLengthFirst + kMissionLengthStep * n;
        double speed = kMissionSpeedFirst + (kMissionSpeedLast - kMissionSpeedFirst) * d;
        int maxTime = static_cast<int>(std::ceil(length * 10.0 / speed)) + kMissionTimeSlack;
        auto traps = MakeTraps(rng, d, 12, length - 8, kMissionGapFirst + (kMissionGapLast - kMissionGapFirst) * d);
        out << 'L' << (n + 1) << ',' << length << ',' << maxTime << ',' << traps.size();
        AppendTraps(out, traps);
        out << '\n';
    }
    return out.str();
}

std::string SpecialTable(Rng& rng) {
    std::ostringstream out;
    for (int r = 0; r < kSpecialLevels; ++r) {
        double d = Progress(r, kSpecialLevels);
        int timePlay = 40 + static_cast<int>(std::lround(20 * d));
        int reach = timePlay * 5;  // road units a boosting car covers at about 50 m/s
        auto traps = MakeTraps(rng, 0.2 + 0.6 * d, 15, reach, 10 - 4 * d);
        auto items = MakeItems(rng, 8, reach, 3, 6, 0.15);
        out << 5 * (r + 1) << ',' << timePlay << ',' << items.size() << ',' << traps.size();
        AppendTraps(out, traps);
        AppendItems(out, items);
        out << '\n';
    }
    return out.str();
}

double DifficultyShare(int difficulty) { return static_cast<double>(difficulty) / (kDifficulties - 1); }
double PartGap(int difficulty) { return 14 - 2 * difficulty; }

std::string EndlessTable(Rng& rng) {
    std::ostringstream out;
    for (int diff = 0; diff < kDifficulties; ++diff)
        for (int p = 0; p < kPiecesPerDifficulty; ++p) {
            auto traps = MakeTraps(rng, DifficultyShare(diff), 4, kPartLength - 4, PartGap(diff));
            auto items = MakeItems(rng, 6, kPartLength - 6, 10, 16, 0.1 + 0.05 * diff);
            out << diff << ',' << kPartLength << ',' << items.size() << ',' << traps.size();
            AppendTraps(out, traps);
            AppendItems(out, items);
            out << '\n';
        }
    return out.str();
}

std::string ChallengePartTable(Rng& rng) {
    std::ostringstream out;
    for (int diff = 0; diff < kDifficulties; ++diff)
        for (int p = 0; p < kPiecesPerDifficulty; ++p) {
            auto traps = MakeTraps(rng, DifficultyShare(diff), 4, kPartLength - 4, PartGap(diff));
            out << diff << ',' << kPartLength << ',' << traps.size();
            AppendTraps(out, traps);
            out << '\n';
        }
    return out.str();
}

// Difficulties of `parts` successive parts, rising from `base` by one every two parts.
std::vector<int> PartList(int parts, int base) {
    std::vector<int> list;
    for (int i = 0; i < parts; ++i) list.push_back(std::min(kDifficulties - 1, base + i / 2));
    return list;
}

void AppendParts(std::ostream& out, const std::vector<int>& parts) {
    for (int p : parts) out << ',' << p;
}

std::string ChallengeLevelTable() {
    // Goal 1 NearMiss, 2 Destroy, 3 Points, in turn; targets rise with the level.
    std::ostringstream out;
    for (int r = 0; r < kChallengeLevels; ++r) {
        double d = Progress(r, kChallengeLevels);
        int goal = 1 + r % 3;
        int point = goal == 1 ? 10 + static_cast<int>(30 * d) : goal == 2 ? 3 + static_cast<int>(12 * d)
                                                                          : 1000 + 100 * static_cast<int>(40 * d);
        int maxTime = 60 + 10 * (r / 12);
        int parts = 5 + r / 20;
        out << 'C' << (r + 1) << ',' << goal << ',' << maxTime << ',' << point << ',' << parts;
        AppendParts(out, PartList(parts, std::min(2, r / 20)));
        out << '\n';
    }
    return out.str();
}

std::string EventLevelTable() {
    std::ostringstream out;
    for (int r = 0; r < kEventLevels; ++r) {
        int length = 200 + 10 * r;
        int parts = 4 + r / 5;
        out << 'E' << (r + 1) << ',' << length << ',' << parts << ',' << 100;
        AppendParts(out, PartList(parts, std::min(2, r / 7)));
        out << '\n';
    }
    return out.str();
}

std::string DualLevelTable() {
    std::ostringstream out;
    for (int r = 0; r < kDualLevels; ++r) {
        int length = 150 + 8 * r;
        int parts = 3 + r / 6;
        out << 'D' << (r + 1) << ',' << length << ',' << parts;
        AppendParts(out, PartList(parts, std::min(2, r / 10)));
        out << '\n';
    }
    return out.str();
}

// Without a line break after the last row: the game reads an empty last line as a bad
// row (harmless, but logged at every start).
bool Write(const std::filesystem::path& dir, const std::string& name, std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "leveltables: cannot write " << (dir / name).string() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the game's level tables"};
    std::string outDir;
    app.add_option("--out", outDir, "folder to write the .csv tables into")->required();
    CLI11_PARSE(app, argc, argv);

    std::filesystem::path dir(outDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    // One generator per table, so changing one table's parameters leaves the others.
    Rng missionRng(kSeed), specialRng(kSeed + 1), endlessRng(kSeed + 2), partRng(kSeed + 3);
    bool ok = Write(dir, "TrapData.csv", TrapTable()) && Write(dir, "LevelData.csv", MissionTable(missionRng)) &&
              Write(dir, "SpecialLevelData.csv", SpecialTable(specialRng)) &&
              Write(dir, "LevelDataEndless.csv", EndlessTable(endlessRng)) &&
              Write(dir, "ChallengePartData.csv", ChallengePartTable(partRng)) &&
              Write(dir, "ChallengeLevelData.csv", ChallengeLevelTable()) &&
              Write(dir, "EventLevelData.csv", EventLevelTable()) && Write(dir, "DualLevelData.csv", DualLevelTable());
    return ok ? 0 : 1;
}
