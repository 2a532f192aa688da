/*
 * Takes the application id as the save name on waking, and on reset wipes the preferences before
 * the file.
 */
#include "foundation/data/DataManagerBase.h"

#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"

std::string DataManagerBase::SAVEFILE = "game";

void DataManagerBase::Awake() {
    SAVEFILE = engine::Application::identifier();
}

void DataManagerBase::Reset() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    FileDataHelper::Delete(SAVEFILE);
}
