#pragma once
// Base of the five customisation shops (colour, wheel, rim, body kit, plate): a panel
// with a horizontal list of item cells that slides up to the garage screen's bottom
// anchor while the shop is open and back to where it started when it closes. The
// shops build their cells once per run (OnInit), mark them for the car being dressed
// each time they open (OnResetItemsStatus), and buy (OnBuy) or grant (OnGetItem) the
// selected item; the base parts below are what those overrides share.
//
// Owned by the garage screen, which lives for the whole run; the showroom is reached
// through its instance and may be missing (previews and effects are then skipped).
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine

class CarModel;
class UIItemBase;
class pupGarage;

class UIShopBase : public engine::Component {
public:
    static constexpr float kSlideTime = 0.8f;   // s, panel in and out
    static constexpr float kScrollTime = 0.5f;  // s, bringing the selected cell into view

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel, viewport;
    engine::Ref<engine::GameObject> parentObj;  // the panel that slides
    engine::Ref<UIItemBase> Item;               // the cell template (inactive)
    engine::Ref<engine::Transform> Content;     // parent of the cells

    // -- state ----------------------------------------------------------------------------
    std::vector<engine::Ref<UIItemBase>> _uIItemBaseList;
    engine::Ref<UIItemBase> _currentItem;  // the selected cell, or none
    CarModel* _carModel = nullptr;         // the car being dressed (an entry of the data hub)
    engine::Vector3 originPosition{0.0f};  // local position of parentObj when the shop starts
    engine::Ref<::pupGarage> pupGarage;

    void Start() override;
    void OnDisable() override;

    // Stores the garage screen.
    virtual void OnInit(::pupGarage* garage);
    // Un-highlights and forgets the selection and slides the panel back.
    virtual void OnHideShop();
    // Refreshes the Race/Buy pair for the selected item (Race once it is owned).
    virtual void OnBuy();
    // Stores the car when it is not null.
    virtual void OnResetItemsStatus(CarModel* car);
    // Refreshes the Race/Buy pair for the selected item.
    virtual void OnGetItem();

    // Slides the panel up to the bottom anchor's height on screen.
    void OnShop();
    // Closes the shop without re-selecting the equipped item (the return from a race).
    void OnHideShopAfterRace();
    void OnShowShop(CarModel* car);
    // Scrolls the selected cell into view.
    void AutoScroll();

protected:
    void RecordOrigin();
    void StopScroll();
    void RefreshRaceOrBuy();
    ::pupGarage* Garage() const;

private:
    bool originRecorded_ = false;
};
