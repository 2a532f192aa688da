#include "garage/PopupGift.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/ui/Text.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/UpgradeItem.h"

void PopupGift::Awake() {
    popupBase::Awake();
    if (!instance_) instance_ = this;
}

void PopupGift::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void PopupGift::Open(const std::string& text, std::function<void()> onAction, std::function<void()> onCancel) {
    onMain_ = std::move(onAction);
    onCancel_ = std::move(onCancel);
    if (engine::Text* t = giftText.get()) t->SetText(text);
    engine::Log::Info("[PopupGift] " + text);
    Show();
}

void PopupGift::ShowCarGift(CarModel* car, std::function<void()> onAction, std::function<void()> onCancel,
                            const std::string&) {
    Open("New car unlocked! " + (car ? car->name : std::string()), std::move(onAction), std::move(onCancel));
}

void PopupGift::ShowItemGift(ItemDataBase*, std::function<void()> onAction, const std::string& title,
                             std::function<void()> onCancel) {
    Open("New item unlocked! " + title, std::move(onAction), std::move(onCancel));
}

void PopupGift::ShowNitroGift(std::function<void()> onAction, std::function<void()> onCancel) {
    Open("GET FREE 2 NITRO!", std::move(onAction), std::move(onCancel));
}

void PopupGift::ShowUpgradeItemReward(UpgradeItem* item, engine::SpritePtr, std::function<void()> callbackAction,
                                      std::function<void()> onCancel) {
    if (!item) return;
    Open("NOT ENOUGH GOLD! Get " + item->name + " free?", std::move(callbackAction), std::move(onCancel));
}

void PopupGift::OnMainAction() {
    auto action = std::move(onMain_);
    onMain_ = nullptr;
    onCancel_ = nullptr;
    Hide();
    if (!action) return;
    engine::MainThreadDispatcher::Enqueue([action] {
        action();
        if (DataManager* dm = DataManager::Instance()) dm->Save();
    });
}

void PopupGift::OnCloseClick() {
    auto cancel = std::move(onCancel_);
    onMain_ = nullptr;
    onCancel_ = nullptr;
    Hide(cancel);
}
