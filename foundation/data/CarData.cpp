/*
 * Moves the player's per-car state between the catalogue and save records. UpdateFromSaveData
 * finds the car for each record, then merges ownership, upgrade lines and equipped ids in place,
 * so pointers into listCars stay good. saveDataList builds the records back from the same fields.
 * Cars, items and upgrade lines that the save holds but the catalogue lacks are dropped, and an
 * equipped id that fails its check leaves the car's own in place.
 */
#include "foundation/data/CarData.h"

#include <cmath>

#include "engine/core/Log.h"

namespace {

// Only isOwner is taken over, matched by id; items missing from the save keep their flag. The
// search stops at the first item with the id, so ids are expected to be unique within a list.
template <class Entry, class Saved>
void MergeOwnership(std::vector<Entry>& items, const std::vector<Saved>& saved) {
    for (const auto& s : saved)
        for (auto& item : items)
            if (item.id == s.id) {
                item.isOwner = s.isOwner;
                break;
            }
}

template <class Entry>
bool Lists(const std::vector<Entry>& items, int id) {
    for (const auto& item : items)
        if (item.id == id) return true;
    return false;
}

std::string CarTag(const CarModel& car) { return "[CarData] car " + std::to_string(car.carId) + ": "; }

// Older or damaged saves may lack a line or hold nonsense; a car must keep all four.
void MergeUpgrades(CarModel& car, const std::vector<UpgradeSaveItem>& saved) {
    // The catalogue's lines drive the loop, so the car keeps its own set of lines and saved lines
    // with other names are ignored.
    for (auto& line : car.upgrade) {
        const UpgradeSaveItem* s = nullptr;
        for (const auto& candidate : saved)
            if (candidate.name == line.name) {
                s = &candidate;
                break;
            }
        if (!s) {
            engine::Log::Warning(CarTag(car) + "the save has no upgrade line \"" + line.name + "\"; kept the catalogue's");
            continue;
        }
        line.id = s->id;
        line.maxLevel = s->maxLevel;
        line.level = s->level < 0 ? 0 : s->level;
        // A NaN or infinity let in here would spread to whatever is calculated from the base
        // value.
        if (std::isfinite(s->valueBase)) line.valueBase = s->valueBase;
        else engine::Log::Warning(CarTag(car) + "saved base value of \"" + line.name + "\" is not finite; kept the catalogue's");
    }
}

// Replaces current only when the saved id passes. With items 1, 2 and 3, a saved 2 is taken, while
// a saved 7 leaves current alone and logs a warning; a saved 0 is taken here only if zeroMeansNone
// is set.
template <class Entry>
void MergeEquipped(const CarModel& car, int& current, int saved, const std::vector<Entry>& items,
                   const char* what, bool zeroMeansNone = false) {
    if ((zeroMeansNone && saved == 0) || Lists(items, saved)) {
        current = saved;
        return;
    }
    engine::Log::Warning(CarTag(car) + "saved " + what + " " + std::to_string(saved) + " is not in its list; kept " +
                         std::to_string(current));
}

} // namespace

void CarData::UpdateFromSaveData(const std::vector<CarModelSaveData>& saveData) {
    // Records are applied in order, so of two with the same id the later one is merged over the
    // earlier.
    for (const auto& record : saveData) {
        CarModel* car = nullptr;
        for (auto& candidate : listCars)
            if (candidate.carId == record.id) {
                car = &candidate;
                break;
            }
        if (!car) continue;

        car->isRented = record.isRented;
        car->rentCount = record.rentCount;
        car->isOwner = record.isOwner;
        car->adsCount = record.adsCount;

        MergeOwnership(car->wheel, record.wheel);
        MergeOwnership(car->plate, record.plate);
        MergeOwnership(car->color, record.color);
        MergeOwnership(car->rim, record.rim);
        MergeOwnership(car->bodyKit, record.bodyKit);

        MergeUpgrades(*car, record.upgrade);

        MergeEquipped(*car, car->currentColorIndex, record.currentColorIndex, car->color, "colour");
        MergeEquipped(*car, car->currentWheelIndex, record.currentWheelIndex, car->wheel, "tyre");
        MergeEquipped(*car, car->currentPlateIndex, record.currentPlateIndex, car->plate, "plate");
        MergeEquipped(*car, car->currentBodykitIndex, record.currentBodykitIndex, car->bodyKit, "body kit", true);
        MergeEquipped(*car, car->currentRimIndex, record.currentRimIndex, car->rim, "rim");
    }
}

std::vector<CarModelSaveData> CarData::saveDataList() const {
    std::vector<CarModelSaveData> list;
    list.reserve(listCars.size());
    for (const auto& car : listCars) {
        CarModelSaveData r;
        r.id = car.carId;
        r.isOwner = car.isOwner;
        r.isRented = car.isRented;
        r.rentCount = car.rentCount;
        r.adsCount = car.adsCount;
        r.currentColorIndex = car.currentColorIndex;
        r.currentWheelIndex = car.currentWheelIndex;
        r.currentPlateIndex = car.currentPlateIndex;
        r.currentBodykitIndex = car.currentBodykitIndex;
        r.currentRimIndex = car.currentRimIndex;
        // Filled by position, so the order here must match the members of UpgradeSaveItem.
        for (const auto& line : car.upgrade)
            r.upgrade.push_back({line.name, line.id, line.level, line.maxLevel, line.valueBase});
        // The item lists are copied whole, unowned items included.
        r.color = car.color;
        r.wheel = car.wheel;
        r.plate = car.plate;
        r.bodyKit = car.bodyKit;
        r.rim = car.rim;
        list.push_back(std::move(r));
    }
    return list;
}

void CarData::UnlockAll() {
    for (auto& car : listCars) car.UnlockAll();
}
