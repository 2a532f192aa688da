#pragma once
// First-run age popup. For now a stand-in: one button that answers and closes; the
// first-run popups issue adds the age choice and its ad settings.
#include "foundation/ui/popupBase.h"

class PupAge : public popupBase {
public:
    void OnConfirm();
};
