#include "garage/PlateShop.h"

#include "garage/InputNumber.h"

void PlateShop::AfterSelect(bool owned) {
    ::pupGarage* g = Garage();
    if (!g) return;
    g->ShowInputPlate(true);
    if (InputNumber* input = g->inputNumber.get()) input->OnInputNumber(owned);
}

void PlateShop::BeforeBuySuccess() {
    if (::pupGarage* g = Garage())
        if (InputNumber* input = g->inputNumber.get()) input->OnInputNumber(true);
}

void PlateShop::OnHideShop() {
    ItemShop::OnHideShop();
    // Re-selecting the equipped plate showed the input again; it belongs to this shop.
    if (::pupGarage* g = Garage()) g->ShowInputPlate(false);
}
