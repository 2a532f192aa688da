#pragma once
// The ghost's entry points for scene-bound controls and tools: start and stop a
// recording, start a replay. Its physics step advances the recorder and the replay only
// while the scene turns `isPlay` on (the shipped scenes leave it off). No game flow
// calls it. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GhostRecord;
class GhostReplay;
namespace engine {
class Transform;
}

class GhostManager : public engine::Component {
public:
    engine::Ref<GhostRecord> recorder;
    engine::Ref<GhostReplay> replay;
    bool isPlay = false;  // scene data

    void StartRecord(engine::Transform* _target, const std::string& _path);
    // Stops the recording and saves it.
    void StopRecord();
    // Loads `_path` and plays it on a copy of the template `ghostTemplate`.
    void StartReplay(std::string_view ghostTemplate, const std::string& _path);

    void FixedUpdate() override;
};
