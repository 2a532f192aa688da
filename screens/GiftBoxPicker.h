#pragma once
// The gift of a full gift box, apart from its panel: which unowned item of the car to
// offer, and granting it. A category is drawn by its count of unowned items: one count
// above 0 is picked at random and the first category with that count wins (so of two
// categories with equal counts the earlier one is offered). The random draws are
// injectable for tests. Main thread.
#include "screens/GiftBoxType.h"

#include <functional>
#include <optional>
#include <vector>

class CarModel;
class DataManager;
struct ItemDataBase;

class GiftBoxPicker {
public:
    // Picks one element of a non-empty list and returns its position.
    using Draw = std::function<size_t(const std::vector<int>&)>;

    struct Gift {
        GiftBoxType type = GiftBoxType::Nitro;
        int itemId = 0;                       // the car's save record (and catalogue item) offered
        const ItemDataBase* model = nullptr;  // the catalogue item (the hub's), for the offer's picture
    };

    static constexpr int kNitroGift = 2;  // charges

    // Unowned tyres, rims, plates and body kits of the car, in that order; wheels and kits
    // count 0 on a car that cannot change them.
    static std::vector<int> CandidateCounts(const CarModel& car);
    // The item to offer; none when the car has nothing left to give or the drawn record
    // has no catalogue item (logged), so the nitro gift is offered instead.
    static std::optional<Gift> Choose(const CarModel& car, const DataManager& hub, const Draw& draw = RandomDraw);
    // Owns and equips the item on the car (with its stat bonus), or adds the nitro charges.
    static void Grant(const Gift& gift, CarModel& car, DataManager& hub);

    static size_t RandomDraw(const std::vector<int>& values);
};
