#pragma once
// The daily-reward popup: one tile per login day from the data hub's daily table, the
// day that is due claimable, the days before claimed and those after locked. Claim pays
// the due day, moves the login day on, stamps the claim in UTC, saves and closes.
//
// A claim pays only while the due tile is still claimable, so a second tap during the
// closing slide pays nothing; with no due tile (an empty table) Claim only closes.
// UIManager calls Init right before the popup shows. Main thread only.
#include "foundation/ui/popupBase.h"
#include "foundation/data/DailyRewardItem.h"

#include <vector>

namespace engine {
class Button;
}
class DataManager;
class UIDailyRewardItem;

class UIDailyRewardListView : public popupBase {
public:
    // -- scene data -------------------------------------------------------------------
    engine::Ref<engine::Transform> contentParent;
    engine::Ref<UIDailyRewardItem> itemPrefab;  // inactive template
    engine::Ref<engine::Button> claimButton;  // bound to OnClaim by the scene

    std::vector<engine::Ref<UIDailyRewardItem>> uiList;
    std::vector<DailyRewardItem> list;
    engine::Ref<DataManager> dataManager;
    engine::Ref<UIDailyRewardItem> currentItem;

    void Init(DataManager* _dataManager);
    void InitData(const std::vector<DailyRewardItem>* _listData);
    void FillData();
    void OnClaim();

private:
    void Pay(const DailyRewardItem& day, DataManager* dm);
};
