#pragma once
// The garage walkthroughs. For now a stand-in that logs the walkthrough asked for; the
// tutorials issue adds the pointer and the masks.
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
class Transform;
}

class TutorialManager : public engine::Component {
public:
    void Hide() {}
    void UpgradeTutorial(engine::Transform*) { engine::Log::Info("[TutorialManager] upgrade walkthrough (not built yet)"); }
    void ClaimSpoilerTutorial(engine::Transform*, int id) {
        engine::Log::Info("[TutorialManager] spoiler walkthrough for kit " + std::to_string(id) + " (not built yet)");
    }
};
