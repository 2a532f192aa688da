#pragma once
// The pickup pool of a race: pickups put back (collected, taken or passed) wait here,
// inactive, for the next part's pickups of their type. Filled and emptied by AISpawn.
// Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/car/ItemType.h"

class ItemTrigger;

class ItemManager : public engine::Component {
public:
    std::vector<engine::Ref<ItemTrigger>> itemPool;

    // A new, empty pool.
    void StartGame() { itemPool.clear(); }
    // The first pooled pickup of that type, taken out of the pool; null when none.
    ItemTrigger* GetItemFromPool(ItemType _type);
    void PushToPool(ItemTrigger* _item);
};
