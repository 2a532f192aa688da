#pragma once
// Plays a recording back on a ghost: a copy of a template (a translucent car) made under
// this object, moved one shot per physics step (GhostManager drives it) and hidden after
// the last. A recording comes from the data folder, else from the built-in resources;
// when neither has it, or its file cannot be read or parsed, the list loaded before
// stays, and a replay started then plays that one. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/core/GhostShot.h"

namespace engine {
class GameObject;
}

class GhostReplay : public engine::Component {
public:
    std::optional<std::vector<GhostShot>> lastReplayList;  // none until a recording loads
    float replayTimescale = 1.0f;
    int replayIndex = 0;
    bool playRecording = false;
    float replayTime = 0.0f;  // ms; never reset
    engine::Ref<engine::GameObject> theGhost;

    // True when a recording of `_path` was found and loaded.
    bool loadFromFile(const std::string& _path);
    // True when the text is a recording; otherwise logged and the loaded list kept.
    bool LoadFromJson(std::string_view a_Json);
    // Makes a ghost from the named template and starts it on the loaded list; does
    // nothing without a list or a template that builds.
    void playGhostRecording(std::string_view ghostTemplate);
    engine::GameObject* CreateGhost(std::string_view ghostTemplate);
    // One shot, while playing; called once per physics step.
    void MoveGhost();
    void DoLerp(const GhostShot& a, const GhostShot& b);
    void StopReplay();
};
