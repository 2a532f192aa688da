#pragma once
// Lucky-wheel popup. For now a stand-in that closes; the lucky-wheel issue adds the spin.
#include "foundation/ui/popupBase.h"

class DataManager;

class PupGacha : public popupBase {
public:
    void InitGacha(DataManager*) {}  // nothing to prepare until the wheel exists
    void OnClose() { Hide(); }
};
