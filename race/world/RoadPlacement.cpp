/*
 * Turns table rows into places on the road by calculation alone. TrapCars expands trap entries
 * into lane, row and kind, asking SpecType for the kind, and PoseFor then gives a car its position
 * and heading; Items and ItemPosition do the same work for pickups. The part-key functions yield
 * the key for PartGroup to look up. No state is kept between calls.
 */
#include "race/world/RoadPlacement.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace RoadPlacement {

void LogSkipped(const std::string& what) { engine::Log::Warning("[AISpawn] " + what); }

bool SpecType(const std::string& trapSpec, int lane, BotType& type) {
    type = BotType::Random;
    if (trapSpec == "0") return true;
    // Lanes are read from the end of a five-character spec: in "02143" lane 0 takes the 3 and lane
    // 3 takes the 2, while character 0 is not used as a kind.
    int at = 4 - lane;
    if (lane < 0 || at < 1 || at >= static_cast<int>(trapSpec.size())) return false;
    char c = trapSpec[static_cast<size_t>(at)];
    if (c >= '0' && c <= '4') type = static_cast<BotType>(c - '0');
    return true;
}

std::vector<TrapCar> TrapCars(const std::vector<TrapDetail>& traps, int trapCount, int rowOffset,
                              const std::function<std::array<int, 4>(int)>& grid, int lanes) {
    std::vector<TrapCar> cars;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size and take in the whole list.
    size_t count = std::min(traps.size(), static_cast<size_t>(std::max(trapCount, 0)));
    for (size_t t = 0; t < count; ++t) {
        const TrapDetail& trap = traps[t];
        std::array<int, 4> flags = grid ? grid(trap.trapIndex) : std::array<int, 4>{};
        for (int lane = 0; lane < 4 && lane < lanes; ++lane) {
            if (flags[static_cast<size_t>(lane)] == 0) continue;
            TrapCar car;
            if (!SpecType(trap.trapSpec, lane, car.type)) {
                LogSkipped("trap spec '" + trap.trapSpec + "' at row " + std::to_string(trap.trapPostion) +
                           " names no car for lane " + std::to_string(lane) + "; car skipped");
                continue;
            }
            car.lane = lane;
            car.row = static_cast<float>(rowOffset + trap.trapPostion);
            cars.push_back(car);
        }
    }
    return cars;
}

CarPose PoseFor(const TrapCar& car, const Road& road) {
    CarPose pose;
    pose.botIndex = static_cast<int>(car.row);
    // The head start in rows. With the defaults, row 10 gets 0.4 * 10 = 4, row 30 gets 12, and
    // farther rows stay at 12.
    float b = road.distanceToActiveBot >= static_cast<float>(pose.botIndex)
                  ? road.deltaSpeed * static_cast<float>(pose.botIndex)
                  : road.deltaActive;
    pose.reverse = !road.oneWay && car.lane >= road.lanes / 2;
    pose.lane = car.lane;
    // A Turn car starts in the other lane of its pair and turns into the trap's lane.
    if (car.type == BotType::Turn && car.lane >= 0 && car.lane <= 3) {
        static constexpr int kPair[] = {1, 0, 3, 2};
        // The direction was settled from the trap's lane; swapping within 0/1 or 2/3 keeps the car
        // on that side of a four-lane road.
        pose.lane = kPair[car.lane];
    }
    // With a head start of 4, row 10 becomes 14 for an oncoming car and 6 for one driving towards
    // higher z.
    float row = pose.reverse ? car.row + b : car.row - b;
    pose.position = engine::Vector3(-static_cast<float>(pose.lane) * road.xLaneSize, 0.0f,
                                    row * road.zBotSize * (1.0f + road.extraDistance));
    pose.yaw = pose.reverse ? 180.0f : 0.0f;
    return pose;
}

std::vector<Item> Items(const std::vector<ItemDetail>& items, int itemCount, int rowOffset) {
    std::vector<Item> out;
    size_t count = std::min(items.size(), static_cast<size_t>(std::max(itemCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        const ItemDetail& d = items[i];
        if (d.itemType <= 0) {
            LogSkipped("pickup type " + std::to_string(d.itemType) + " at row " + std::to_string(d.itemPostion) +
                       " is not a pickup; skipped");
            continue;
        }
        float row = static_cast<float>(rowOffset + d.itemPostion);
        int type = d.itemType - 1;
        if (type == 0) {
            out.push_back({type, d.itemLane, row + 0.5f});
            out.push_back({type, d.itemLane, row - 0.5f});
        } else {
            out.push_back({type, d.itemLane, row});
        }
    }
    return out;
}

engine::Vector3 ItemPosition(const Item& item, float xLaneSize, float zBotSize) {
    // Table lanes start at 1, so with 4 m lanes lane 3 stands at x -8, in line with traffic lane
    // 2.
    return engine::Vector3(static_cast<float>(item.lane - 1) * -xLaneSize, 0.0f, zBotSize * item.row);
}

float ExtraDistance(int crashes, int allowed) {
    if (crashes <= allowed) return 0;
    // Widened: a save's or table's extreme values must not overflow the difference.
    return static_cast<float>(std::min<int64_t>(int64_t(crashes) - allowed, 4)) / 10.0f;
}

int LevelPartKey(const std::vector<int>& partList, int totalPart, int partIndex) {
    // With totalPart 5 and a list of three, index 7 becomes 4 here and 2 below.
    int64_t i = std::min<int64_t>(partIndex, int64_t(totalPart) - 1);  // widened: any totalPart
    if (i < 0 || partList.empty()) return -1;
    // A list shorter than its declared count repeats its last part.
    i = std::min<int64_t>(i, static_cast<int64_t>(partList.size()) - 1);
    return partList[static_cast<size_t>(i)];
}

int EndlessPartKey(const std::vector<int>& diffList, int partIndex, int groupCount) {
    if (partIndex >= 0 && partIndex < static_cast<int>(diffList.size())) return diffList[static_cast<size_t>(partIndex)];
    // A negative index lands here too. With no groups the key is -1, and PartGroup falls back to 1
    // for a key its table lacks.
    return groupCount - 1;
}

} // namespace RoadPlacement
