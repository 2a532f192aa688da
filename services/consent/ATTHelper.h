#pragma once
// The tracking-authorisation helper. This platform has no authorisation prompt, so the
// check only waits a moment and ends.
#include "engine/core/Component.h"

class ATTHelper : public engine::Component {
public:
    bool checkAtAwake = false;
    bool autoRequest = false;  // read by nothing

    void Awake() override;
    engine::Sequence DOCheckATT();
};
