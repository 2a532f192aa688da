#pragma once
// Daily-reward popup. For now a stand-in that shows the day and closes without paying;
// the daily-rewards issue adds the tiles and the claim.
#include "foundation/ui/popupBase.h"

class DataManager;

class UIDailyRewardListView : public popupBase {
public:
    void Init(DataManager*) {}  // no tiles to fill yet
    void OnClaim() { Hide(); }
};
