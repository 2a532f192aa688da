#pragma once
// First-run language popup. For now a stand-in: one button that takes the default
// language and closes; the first-run popups issue adds the language list.
#include "foundation/ui/popupBase.h"

class pupSelectLanguage : public popupBase {
public:
    void OnChooseLanguage();
};
