#pragma once
// Records a car's path: one shot of its world pose per physics step (GhostManager drives
// it) while recording, kept in memory until saved as the JSON file of GhostData. The
// game's own flows never record; scene-bound controls and tools do. A name that is not
// a plain file name is refused with a log line, so a recording never leaves the data
// folder. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/core/GhostShot.h"

namespace engine {
class Transform;
}

class GhostRecord : public engine::Component {
public:
    std::vector<GhostShot> framesList;
    std::string currentPath;         // the recording's name
    float recordTime = 0.0f;         // ms
    engine::Ref<engine::Transform> target;  // none: this object is recorded
    bool recordingFrame = false;

    // Starts a fresh recording of `_target` under `_fileName`; false (and nothing starts)
    // for a name that is not a plain file name.
    bool StartRecordingGhost(engine::Transform* _target, const std::string& _fileName);
    void StartRecording();
    // One shot, while recording; called once per physics step.
    void RecordFrame();
    void StopRecordingGhost() { recordingFrame = false; }
    // Replaces the file of `currentPath` with the shots; false, logged, when the name is
    // refused or the write fails (an older file of that name is then left whole).
    bool SaveGhostToFile();
    std::string ToJson() const;
};
