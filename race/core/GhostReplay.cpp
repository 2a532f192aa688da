/*
 * Loads a recording into `lastReplayList`, builds a ghost from a template and walks it through the
 * shots. Loading and playing are separate steps joined only by that list, so a load must have
 * succeeded at least once before a replay can start. Each MoveGhost call advances `replayIndex`
 * and passes a pair of neighbouring shots to DoLerp, until the index runs off the list and
 * StopReplay ends the run.
 */
#include "race/core/GhostReplay.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Resources.h"
#include "race/core/GhostData.h"

using engine::Log;

bool GhostReplay::loadFromFile(const std::string& _path) {
    if (!GhostData::IsPlainName(_path)) {
        Log::Warning("[GhostReplay] refused the recording name \"" + _path + "\": not a plain file name");
        return false;
    }
    const std::filesystem::path file = GhostData::FilePath(_path);
    std::error_code ec;
    // The error code overload doesn't throw; a failed check counts as no file and falls through to
    // the built-in resource.
    if (std::filesystem::exists(file, ec)) {
        // A file that is there but unreadable or broken is a failed load, not a reason
        // to play something else under its name.
        std::optional<std::string> text = engine::AtomicFile::ReadAll(file);
        if (!text) {
            Log::Warning("[GhostReplay] could not read " + file.string() + "; the loaded recording stays");
            return false;
        }
        return LoadFromJson(*text);
    }
    Log::Debug("[GhostReplay] No Ghost Found, read from resource");
    if (std::optional<std::string> text = engine::Resources::LoadText(GhostData::ResourcePath(_path)))
        return LoadFromJson(*text);
    return false;
}

bool GhostReplay::LoadFromJson(std::string_view a_Json) {
    GhostData data;
    std::vector<std::string> errors;
    // A parse that succeeds but reports field errors is refused too, so a half-read recording
    // never replaces the list.
    if (!engine::FromJson(a_Json, data, &errors) || !errors.empty()) {
        Log::Warning("[GhostReplay] not a recording (" + (errors.empty() ? std::string("no JSON object") : errors.front()) +
                     "); the loaded recording stays");
        return false;
    }
    // Assigned only after every check. A valid recording with no shots still counts as loaded.
    lastReplayList = std::move(data.ghostShots);
    return true;
}

void GhostReplay::playGhostRecording(std::string_view ghostTemplate) {
    if (!lastReplayList || ghostTemplate.empty()) return;
    // The play state changes only once a ghost exists; a template that fails to build leaves
    // `replayIndex` and `playRecording` as they were.
    if (!CreateGhost(ghostTemplate)) return;
    replayIndex = 0;
    playRecording = true;
}

engine::GameObject* GhostReplay::CreateGhost(std::string_view ghostTemplate) {
    engine::GameObject* ghost = engine::Instantiate(ghostTemplate, transform());
    if (ghost) theGhost = ghost;
    return ghost;
}

void GhostReplay::MoveGhost() {
    if (!lastReplayList || !playRecording) return;
    const std::vector<GhostShot>& shots = *lastReplayList;
    // Advancing first keeps `replayIndex - 1` valid from the first step. With 3 shots, steps one
    // and two use pairs 0-1 and 1-2, and step three stops. An empty or one-shot list stops on its
    // first step.
    replayIndex += 1;
    if (replayIndex >= static_cast<int>(shots.size())) {
        StopReplay();
        return;
    }
    DoLerp(shots[replayIndex - 1], shots[replayIndex]);
    replayTime += engine::Time::smoothDeltaTime() * 1000.0f * replayTimescale;
}

// The clamp runs in milliseconds and the result is then read as a fraction, so any
// marks past 1 ms put the ghost on shot b: one shot per step, the rate they were taken.
void GhostReplay::DoLerp(const GhostShot& a, const GhostShot& b) {
    engine::GameObject* ghost = theGhost.get();
    if (!ghost) return;
    const float t = engine::Mathf::Clamp(replayTime, a.timeMark, b.timeMark);
    ghost->transform()->SetPositionAndRotation(engine::Vec::Slerp(a.posMark, b.posMark, t),
                                               engine::Quat::Slerp(a.rotMark, b.rotMark, t));
}

void GhostReplay::StopReplay() {
    playRecording = false;
    // The ghost is hidden, not destroyed, and `theGhost` still refers to it.
    if (engine::GameObject* ghost = theGhost.get()) ghost->SetActive(false);
}
