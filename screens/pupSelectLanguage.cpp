#include "screens/pupSelectLanguage.h"

#include "foundation/data/DataManager.h"

// The answer reaches the save file with the next save.
void pupSelectLanguage::OnChooseLanguage() {
    if (DataManager* dm = DataManager::Instance()) dm->_gameData.chooseLang = true;
    Hide();
}
