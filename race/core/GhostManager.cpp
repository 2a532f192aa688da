/*
 * Forwards record and replay commands to the two components it references and steps both from one
 * physics tick. A command whose component is gone has no effect beyond, for the starts, a warning.
 * Stepping depends on `isPlay`, which these commands don't touch.
 */
#include "race/core/GhostManager.h"

#include "engine/core/Log.h"
#include "race/core/GhostRecord.h"
#include "race/core/GhostReplay.h"

void GhostManager::StartRecord(engine::Transform* _target, const std::string& _path) {
    if (GhostRecord* r = recorder.get()) r->StartRecordingGhost(_target, _path);
    else engine::Log::Warning("[GhostManager] no recorder; nothing is recorded");
}

void GhostManager::StopRecord() {
    GhostRecord* r = recorder.get();
    if (!r) return;
    r->recordingFrame = false;
    r->SaveGhostToFile();
}

void GhostManager::StartReplay(std::string_view ghostTemplate, const std::string& _path) {
    GhostReplay* r = replay.get();
    if (!r) {
        engine::Log::Warning("[GhostManager] no replay; nothing is played");
        return;
    }
    // Loading comes first because playGhostRecording reads the list that the load leaves behind
    // and does nothing without one.
    r->loadFromFile(_path);
    r->playGhostRecording(ghostTemplate);
}

void GhostManager::FixedUpdate() {
    if (!isPlay) return;
    if (GhostRecord* r = recorder.get()) r->RecordFrame();
    if (GhostReplay* r = replay.get()) r->MoveGhost();
}
