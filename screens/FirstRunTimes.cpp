/*
 * Reads the popup timings from the data hub's configuration at each call, so nothing is cached
 * here.
 */
#include "screens/FirstRunTimes.h"

#include "foundation/data/DataManager.h"

namespace FirstRunTimes {

float AutoClose() {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig.TimeAutoCloseAge : 15;
}

float DelayDone() {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig.TimeShowCloseAge : 5;
}

} // namespace FirstRunTimes
