#pragma once
// The curved-world controller. For now a stand-in that keeps the on/off switch; the
// cameras-and-curved-world issue drives the renderer's bend from it.
#include "foundation/app/StaticInstance.h"

class CurvedWorld : public Singleton<CurvedWorld> {
public:
    void UseCurvedWorld(bool on) { useCurved = on; }
    bool useCurved = false;
};
