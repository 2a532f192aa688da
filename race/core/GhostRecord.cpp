/*
 * Samples a pose per step into a list in memory and writes that list out as JSON on request.
 * StartRecordingGhost checks the name and sets the target, RecordFrame appends while
 * `recordingFrame` is set, and SaveGhostToFile serialises what has gathered. Saving doesn't clear
 * the list; the next start does.
 */
#include "race/core/GhostRecord.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/AtomicFile.h"
#include "race/core/GhostData.h"

using engine::Log;

bool GhostRecord::StartRecordingGhost(engine::Transform* _target, const std::string& _fileName) {
    // Checked before any field changes, so a refused name leaves a recording already under way
    // untouched.
    if (!GhostData::IsPlainName(_fileName)) {
        Log::Warning("[GhostRecord] refused the recording name \"" + _fileName + "\": not a plain file name");
        return false;
    }
    target = _target;
    currentPath = _fileName;
    StartRecording();
    return true;
}

void GhostRecord::StartRecording() {
    framesList.clear();
    recordTime = engine::Time::time() * 1000.0f;
    recordingFrame = true;
}

void GhostRecord::RecordFrame() {
    if (!recordingFrame) return;
    // The clock starts at game time and advances before the shot: a start at 12 s with 0.02 s
    // steps marks the first shot 12020.
    recordTime += engine::Time::smoothDeltaTime() * 1000.0f;
    const engine::Transform* of = target ? target.get() : transform();
    GhostShot shot;
    shot.timeMark = recordTime;
    shot.posMark = of->position();
    shot.rotMark = of->rotation();
    framesList.push_back(shot);
}

bool GhostRecord::SaveGhostToFile() {
    // Checked again because `currentPath` is a public field and is empty until a recording has
    // been named.
    if (!GhostData::IsPlainName(currentPath)) {
        Log::Warning("[GhostRecord] refused the recording name \"" + currentPath + "\": not a plain file name");
        return false;
    }
    const std::filesystem::path path = GhostData::FilePath(currentPath);
    Log::Debug("[GhostRecord] File Location: " + path.string());
    if (engine::AtomicFile::Write(path, ToJson())) return true;
    Log::Error("[GhostRecord] could not save the recording \"" + currentPath + "\" (" +
               std::to_string(framesList.size()) + " shots)");
    return false;
}

std::string GhostRecord::ToJson() const {
    GhostData data;
    data.ghostShots = framesList;
    return engine::ToJsonText(data);
}
