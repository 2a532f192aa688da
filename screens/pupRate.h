#pragma once
// The rate popup. For now a stand-in that closes; the first-run popups issue adds the stars.
#include "foundation/ui/popupBase.h"

class pupRate : public popupBase {
public:
    void OnClose() { Hide(); }
};
