/*
 * Keeps put-back pickups in a flat list searched by type, dropping dead references on each
 * request.
 */
#include "race/core/ItemManager.h"

#include <algorithm>

#include "race/core/ItemTrigger.h"

ItemTrigger* ItemManager::GetItemFromPool(ItemType _type) {
    // Dead references go first because the loop below dereferences every entry.
    std::erase_if(itemPool, [](const engine::Ref<ItemTrigger>& r) { return !r; });
    for (auto it = itemPool.begin(); it != itemPool.end(); ++it) {
        if ((*it)->type != _type) continue;
        ItemTrigger* item = it->get();
        itemPool.erase(it);
        return item;
    }
    return nullptr;
}

void ItemManager::PushToPool(ItemTrigger* _item) {
    if (!_item) return;
    // A pickup pooled twice could be handed out twice while still in use.
    bool pooled = std::any_of(itemPool.begin(), itemPool.end(), [_item](const engine::Ref<ItemTrigger>& r) {
        return r.get() == _item;
    });
    if (!pooled) itemPool.emplace_back(_item);
}
