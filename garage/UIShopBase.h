#pragma once
// A customisation shop panel of the garage (colour, wheel, rim, body kit, plate). For
// now a stand-in: a titled panel that opens and closes with its view; its item list,
// previews and buying come with the shops. Main thread only.
#include "engine/core/Component.h"

#include <string>

class CarModel;
class pupGarage;

class UIShopBase : public engine::Component {
public:
    std::string shopName;  // for the log

    // Keeps the screen; for now nothing to build.
    void OnInit(pupGarage* garage);
    // For now no items to mark.
    void OnResetItemsStatus(CarModel* car);
    // Shows the panel.
    void OnShop();
    // Hides the panel; the showroom car is reset by the screen's return to the main view.
    void OnHideShop();
    // Hides the panel after a race, without touching the showroom.
    void OnHideShopAfterRace();
    // Nothing to buy yet: logged, nothing spent.
    void OnBuy();
};
