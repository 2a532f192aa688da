#pragma once
// One cell of a customisation shop's list: the item's picture, a lock while the car
// does not own it, and the selected or normal background. The cells of the five shops
// derive from it and bind their own button to their shop's select operation when they
// start. The item model and the ownership entry point into the data hub's catalogue
// and car lists, which live for the whole run. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

struct ItemDataBase;
struct Itembase;
class UIShopBase;

class UIItemBase : public engine::Component {
public:
    engine::Ref<engine::Image> iconItemThumb;
    engine::Ref<engine::GameObject> iconItemLock;
    engine::Ref<engine::GameObject> bgChoose, bgDefault;  // selected and normal background
    const ItemDataBase* itemData = nullptr;
    Itembase* _saveData = nullptr;  // the car's ownership entry for this item

    // Selected look, no lock, the showroom's bought-item effect, the buy sound, a save.
    virtual void OnBuySucess(const ItemDataBase* item);
    virtual void Active();
    virtual void DeActive();
    // Stores the model and shows its picture (hidden when the model has none).
    virtual void setData(const ItemDataBase* model, UIShopBase* shop);

    // A null entry changes nothing; otherwise it is kept and the lock shows unless the
    // car may be used and owns the item.
    void OnResetItemsStatus(Itembase* entry, bool carOwner);

    int itemId() const;
};
