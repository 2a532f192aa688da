/*
 * Chooses an unowned part of a car as a gift and later applies it. Choose counts the unowned
 * records by category, draws one of the counts, maps it back to a category and draws an item id
 * there. The resulting Gift goes to Grant, which marks the record owned, equips it and, except for
 * plates, adds the stat bonus. Choose does not return Nitro itself; an empty result stands for
 * that case.
 */
#include "screens/GiftBoxPicker.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"

#include <algorithm>
#include <string>

namespace {

template <class Record>
std::vector<int> Unowned(const std::vector<Record>& records) {
    std::vector<int> ids;
    for (const Record& r : records)
        if (!r.isOwner) ids.push_back(r.id);
    return ids;
}

std::vector<int> UnownedOf(const CarModel& car, GiftBoxType type) {
    switch (type) {
    case GiftBoxType::Tire: return car.canUseWheel ? Unowned(car.wheel) : std::vector<int>{};
    case GiftBoxType::Rim: return car.canUseWheel ? Unowned(car.rim) : std::vector<int>{};
    case GiftBoxType::Plate: return Unowned(car.plate);
    case GiftBoxType::BodyKit: return car.canUseSpoiler ? Unowned(car.bodyKit) : std::vector<int>{};
    case GiftBoxType::Nitro: break;
    }
    return {};
}

template <class Model>
const ItemDataBase* ById(const std::vector<Model>& list, int itemId) {
    for (const Model& m : list)
        if (m.itemId == itemId) return &m;
    return nullptr;
}

const ItemDataBase* CatalogueItem(const DataManager& hub, GiftBoxType type, int itemId) {
    switch (type) {
    case GiftBoxType::Tire: return ById(hub.wheelList.listWheels, itemId);
    case GiftBoxType::Rim: return ById(hub.rimList.listRims, itemId);
    case GiftBoxType::Plate: return ById(hub.plateList.listPlate, itemId);
    case GiftBoxType::BodyKit: return ById(hub.bodyKitList.listBody, itemId);
    case GiftBoxType::Nitro: break;
    }
    return nullptr;
}

template <class Record>
void Own(std::vector<Record>& records, int id) {
    // Runs through the whole list, so records sharing the id are all marked and none of them is
    // offered again.
    for (Record& r : records)
        if (r.id == id) r.isOwner = true;
}

} // namespace

size_t GiftBoxPicker::RandomDraw(const std::vector<int>& values) {
    return static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(values.size())));
}

std::vector<int> GiftBoxPicker::CandidateCounts(const CarModel& car) {
    std::vector<int> counts;
    // This order must follow the first four values of GiftBoxType, because Choose casts a position
    // in the result straight to the type.
    for (GiftBoxType t : {GiftBoxType::Tire, GiftBoxType::Rim, GiftBoxType::Plate, GiftBoxType::BodyKit})
        counts.push_back(static_cast<int>(UnownedOf(car, t).size()));
    return counts;
}

std::optional<GiftBoxPicker::Gift> GiftBoxPicker::Choose(const CarModel& car, const DataManager& hub,
                                                         const Draw& draw) {
    std::vector<int> counts = CandidateCounts(car);
    // Zero counts are left out so that a category with nothing to give cannot be drawn.
    std::vector<int> positive;
    for (int c : counts)
        if (c > 0) positive.push_back(c);
    if (positive.empty()) return std::nullopt;
    // A position past the end from an injected draw is cut to the last element. The list must not
    // be empty, or size() - 1 would wrap around.
    auto pick = [&draw](const std::vector<int>& list) { return list[std::min(draw(list), list.size() - 1)]; };
    int value = pick(positive);
    // With counts 3, 0, 2, 3 the draw is among 3, 2, 3; either 3 finds position 0, so Tire is
    // offered and BodyKit is not.
    auto first = std::find(counts.begin(), counts.end(), value);
    Gift gift;
    gift.type = static_cast<GiftBoxType>(first - counts.begin());
    // This list is not empty: the count drawn was above 0 and came from the same UnownedOf call on
    // the same car.
    gift.itemId = pick(UnownedOf(car, gift.type));
    gift.model = CatalogueItem(hub, gift.type, gift.itemId);
    if (!gift.model) {
        engine::Log::Warning(std::string("[UIGiftBox] ") + ToString(gift.type) + " " + std::to_string(gift.itemId) +
                             " of car " + std::to_string(car.carId) +
                             " has no catalogue item; offering the nitro gift");
        return std::nullopt;
    }
    return gift;
}

void GiftBoxPicker::Grant(const Gift& gift, CarModel& car, DataManager& hub) {
    // Looked up again: the offer may have waited on an ad for a while.
    auto powerUp = [&] {
        // If the item has left the catalogue by now, the part is still owned and equipped but
        // brings no bonus.
        if (const ItemDataBase* item = CatalogueItem(hub, gift.type, gift.itemId))
            car.carExtraPowerList.UpdateValue(item->powerType, item->extraPower);
    };
    switch (gift.type) {
    case GiftBoxType::Tire:
        Own(car.wheel, gift.itemId);
        // Takes the record's id, not its position in car.wheel; the other current indexes below
        // work the same way.
        car.currentWheelIndex = gift.itemId;
        powerUp();
        break;
    case GiftBoxType::Rim:
        Own(car.rim, gift.itemId);
        car.currentRimIndex = gift.itemId;
        powerUp();
        break;
    case GiftBoxType::BodyKit:
        Own(car.bodyKit, gift.itemId);
        car.currentBodykitIndex = gift.itemId;
        powerUp();
        break;
    case GiftBoxType::Plate:
        Own(car.plate, gift.itemId);
        car.currentPlateIndex = gift.itemId;
        break;
    case GiftBoxType::Nitro: hub.SetNitroColection(hub.nitroColection() + kNitroGift); break;
    }
}
