#pragma once
// The rival's difficulty data, one instance in the main scene. For now it holds only
// the bag of random speed bonuses that the data hub draws from without repetition (and
// whose size sizes the two draw-flag lists of the save); the rival racer work adds the
// progress curves and the Dual speed settings. Main thread.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AIGameLevel : public engine::Component {
public:
    // The first instance created; a later one does not replace it while it lives.
    static inline engine::Ref<AIGameLevel> instance;

    // Scene data: rival speed bonuses in percent, at most 32 (only 32 draw flags fit
    // the save). The main scene fills it from the catalogue's rival tuning.
    std::vector<float> aiDiffRandomList;

    void Awake() override;

    // Size of the bag; 0 without an instance.
    static int AiDiffRandomListCount();
    // Entry `index` of the bag; 0 (no bonus) without an instance or out of range, logged.
    static float GetAISPeedRandom(int index);
};
