#pragma once
// The gift and "get it free" popup. For now a stand-in: it names the gift and offers the
// action button (the grant runs on the main thread and is followed by a save) and Close
// (the cancel); the gift-popups issue adds the icons, the texts per gift and the ad offer.
#include "engine/render/Sprite.h"
#include "foundation/ui/popupBase.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}
class CarModel;
class ItemDataBase;
struct UpgradeItem;

class PopupGift : public popupBase {
public:
    static PopupGift* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::Text> giftText;

    void ShowCarGift(CarModel* car, std::function<void()> onAction, std::function<void()> onCancel,
                     const std::string& title);
    void ShowItemGift(ItemDataBase* item, std::function<void()> onAction, const std::string& title,
                      std::function<void()> onCancel);
    void ShowNitroGift(std::function<void()> onAction, std::function<void()> onCancel);
    // The "get it free" offer of an upgrade level the player cannot pay for. For now the
    // offer's button grants at once (no ad yet), like the other stand-in shows.
    void ShowUpgradeItemReward(UpgradeItem* item, engine::SpritePtr upgradeIcon, std::function<void()> callbackAction,
                               std::function<void()> onCancel);

    void OnMainAction();
    void OnCloseClick();

private:
    void Open(const std::string& text, std::function<void()> onAction, std::function<void()> onCancel);
    std::function<void()> onMain_, onCancel_;
    static inline engine::Ref<PopupGift> instance_;
};
