#include "screens/PupAge.h"

#include "foundation/data/DataManager.h"

// The answer reaches the save file with the next save.
void PupAge::OnConfirm() {
    if (DataManager* dm = DataManager::Instance()) dm->_gameData.chooseAge = true;
    Hide();
}
