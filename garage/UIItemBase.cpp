/*
 * Keeps one shop cell's visuals in step with its model and ownership entry. setData supplies the
 * model, OnResetItemsStatus the lock, and Active and DeActive swap the backgrounds.
 */
#include "garage/UIItemBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/ItemDataBase.h"
#include "foundation/data/Itembase.h"
#include "garage/GarageControler.h"
#include "garage/ItemThumbs.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;

namespace {
void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
} // namespace

// A cell without a model reports 0, so the result alone does not tell it from an item with id 0.
int UIItemBase::itemId() const { return itemData ? itemData->itemId : 0; }

void UIItemBase::setData(const ItemDataBase* model, UIShopBase*) {
    itemData = model;
    Image* thumb = iconItemThumb.get();
    if (!thumb) return;
    SpritePtr picture = model && !model->itemThumb.empty() ? ItemThumbs::For(*model) : nullptr;
    thumb->sprite = picture;
    thumb->gameObject()->SetActive(picture != nullptr);
}

void UIItemBase::OnResetItemsStatus(Itembase* entry, bool carOwner) {
    if (!entry) return;
    // Keeps the pointer, not a copy, so the entry has to outlive the cell's use of it.
    _saveData = entry;
    SetShown(iconItemLock, !(carOwner && entry->isOwner));
}

void UIItemBase::Active() {
    SetShown(bgChoose, true);
    SetShown(bgDefault, false);
}

void UIItemBase::DeActive() {
    SetShown(bgChoose, false);
    SetShown(bgDefault, true);
}

// Sets the backgrounds directly instead of calling the virtual Active, so a derived cell's extra
// selection effect does not run from here.
void UIItemBase::OnBuySucess(const ItemDataBase*) {
    SetShown(bgChoose, true);
    SetShown(bgDefault, false);
    SetShown(iconItemLock, false);
    if (GarageControler* g = GarageControler::Instance()) g->OnBuyItem();
    if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
    if (DataManager* dm = DataManager::Instance()) dm->Save();
}
