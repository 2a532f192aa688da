#pragma once
// Debug tools. For now a stand-in holding the on/off switch the start-up clears; the
// quality-and-debug issue builds the menu.
#include "foundation/app/StaticInstance.h"

class DebugManager : public PersistentSingleton<DebugManager> {
public:
    bool IsOn = false;
};
