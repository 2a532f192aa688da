#pragma once
// The arithmetic of road placement, apart from the engine: which lanes and rows a trap
// entry fills and with which kind of car, where a traffic car of a row stands (its
// head start, its direction, the Turn car's start lane), where the pickups of a part go,
// the spacing bonus after repeated mission crashes, and which part group a part-by-part
// race reads next. AISpawn turns these into objects. Table values that would index
// past their tables are refused here, with a log line. Plain data; any thread.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/data/BotType.h"
#include "foundation/data/ItemDetail.h"
#include "foundation/data/TrapDetail.h"

namespace RoadPlacement {

// One car a trap entry asks for: lane as the trap grid gives it, row from the start.
struct TrapCar {
    int lane = 0;
    float row = 0;
    BotType type = BotType::Random;
    bool operator==(const TrapCar&) const = default;
};

// The kind of car in `lane` (0..3) of a trap spec: "0" is Random; otherwise the digit
// at character 4 - lane. A character that is not a kind's digit means Random; a spec
// too short for the lane gives false (the car is skipped).
bool SpecType(const std::string& trapSpec, int lane, BotType& type);

// The cars of the first `trapCount` entries, rows offset by `rowOffset`, on a road of
// `lanes` lanes (only lanes 0..3 come from the grid).
std::vector<TrapCar> TrapCars(const std::vector<TrapDetail>& traps, int trapCount, int rowOffset,
                              const std::function<std::array<int, 4>(int)>& grid, int lanes);

struct Road {
    int lanes = 4;
    bool oneWay = true;
    float zBotSize = 10;             // m per row
    float distanceToActiveBot = 30;  // rows
    float deltaSpeed = 0.4f;
    float deltaActive = 12;          // rows
    float extraDistance = 0;         // 0 .. 0.4
    float xLaneSize = 4;             // m
};

// Where a car of a trap stands and which way it drives.
struct CarPose {
    int lane = 0;          // after a Turn car's swap
    bool reverse = false;  // oncoming
    int botIndex = 0;      // the row, truncated
    engine::Vector3 position{0.0f};
    float yaw = 0;  // degrees
};
CarPose PoseFor(const TrapCar& car, const Road& road);

// One pickup: type 0-based (GOLD, DIAMOND, NITRO), lane 1-based as the table gives it.
struct Item {
    int type = 0;
    int lane = 1;
    float row = 0;
    bool operator==(const Item&) const = default;
};
// The pickups of the first `itemCount` entries; gold comes as a pair half a row either
// side. Entries of type 0 or below are skipped (logged).
std::vector<Item> Items(const std::vector<ItemDetail>& items, int itemCount, int rowOffset);
engine::Vector3 ItemPosition(const Item& item, float xLaneSize, float zBotSize);

// The extra spacing of a mission's traffic after `crashes` crash losses over a
// tolerance of `allowed`: 0.1 per crash over, at most 0.4.
float ExtraDistance(int crashes, int allowed);

// The part group a part-by-part race reads: `key` when the table has it, else 1; false
// (logged) when neither exists or the group is empty.
template <typename Part>
const std::vector<Part>* PartGroup(const std::map<int, std::vector<Part>>& table, int key, int& keyUsed);

// The group key of a Challenge, Event or Dual part: the level's part list at
// min(partIndex, totalPart - 1). A list that cannot be read there gives -1.
int LevelPartKey(const std::vector<int>& partList, int totalPart, int partIndex);
// The group key of an Endless part: the scene's difficulty list at the part index when
// it reaches that far, else the last group (groupCount - 1).
int EndlessPartKey(const std::vector<int>& diffList, int partIndex, int groupCount);

void LogSkipped(const std::string& what);

template <typename Part>
const std::vector<Part>* PartGroup(const std::map<int, std::vector<Part>>& table, int key, int& keyUsed) {
    auto it = table.find(key);
    if (it == table.end()) it = table.find(1);
    if (it == table.end() || it->second.empty()) {
        LogSkipped("no road part for difficulty " + std::to_string(key) + " nor 1; part skipped");
        return nullptr;
    }
    keyUsed = it->first;
    return &it->second;
}

} // namespace RoadPlacement
