// The data hub's operations on the player's progress: event state.
#include "foundation/data/DataManager.h"

void DataManager::CheckNewEvent() {
    if (_currentEventRemote == _gameData.currentEventCount) return;
    ResetNewEvent();
    _gameData.currentEventCount = _currentEventRemote;
}

void DataManager::ResetNewEvent() {
    _gameData.currentLevelEvent = 1;
    _currentLevelEventIndex = 1;
    eventClaimSaveDatas.assign(eventClaimSaveDatas.size(), false);
}

void DataManager::CheckEventPlayEnd() {
    if (_gameData.currentLevelEvent > totalLevelEvent()) currentEventStatus = EventStatus::Ended;
}
