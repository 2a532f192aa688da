#pragma once
// The finish line's celebration: the first player car to enter plays every particle
// system of the list and the effect object hides itself 3 s later. Deactivating the
// object cancels the pending hide. Main thread.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider;
class ParticleSystem;
}

class FinishFXTrigger : public engine::Component {
public:
    static constexpr float kHideAfter = 3.0f;  // s

    std::vector<engine::Ref<engine::ParticleSystem>> particleSystem;
    bool isActive = false;  // played

    void OnTriggerEnter(engine::Collider* other) override;
    void OnDisable() override;

private:
    engine::Sequence HideLater();
    engine::SequenceHandle hide_;
};
