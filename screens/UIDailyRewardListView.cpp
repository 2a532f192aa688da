/*
 * Keeps the tiles in step with the daily table and pays out the day that is due. InitData rebuilds
 * the tiles only when the table changed, then works out every tile's state from dayLogin and
 * remembers the due one in currentItem. OnClaim relies on that tile: it moves the day on, marks
 * the tile, pays through Pay, and saves once at the end.
 */
#include "screens/UIDailyRewardListView.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "garage/GarageControler.h"
#include "garage/pupGarage.h"
#include "screens/UIDailyRewardItem.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;

void UIDailyRewardListView::Init(DataManager* _dataManager) {
    dataManager = _dataManager;
    InitData(_dataManager ? &_dataManager->dailyRewardData.rewards : nullptr);
}

void UIDailyRewardListView::InitData(const std::vector<DailyRewardItem>* _listData) {
    // A null table never counts as a change, so the tiles built earlier stay. The comparison is by
    // value, against the copy kept in list.
    bool changed = _listData && *_listData != list;
    if (uiList.empty() || changed) {
        if (_listData) list = *_listData;
        for (auto& tile : uiList)
            if (UIDailyRewardItem* t = tile.get()) Destroy(t->gameObject());
        uiList.clear();
        UIDailyRewardItem* prefab = itemPrefab.get();
        for (const DailyRewardItem& day : list) {
            if (!prefab) break;
            UIDailyRewardItem* tile = Instantiate(prefab, contentParent ? contentParent.get() : transform());
            tile->gameObject()->SetActive(true);
            // Only the data is set here; the state follows in the loop below and FillData draws
            // the tile after that.
            tile->data = day;
            uiList.emplace_back(tile);
        }
    }
    // Every show reads the states from the login day again, so a second show in one run
    // never offers a day that was claimed already.
    currentItem = nullptr;
    DataManager* dm = dataManager.get();
    int dayLogin = dm ? dm->_gameData.dayLogin : 1;
    for (auto& ref : uiList) {
        UIDailyRewardItem* tile = ref.get();
        if (!tile) continue;
        int index = tile->data.index;
        // With dayLogin 3, day 2 is CLAMPED, day 3 is CANCLAMP and day 4 is LOCK. When dayLogin is
        // past the last day, every tile is claimed and currentItem stays null.
        tile->clampType = index == dayLogin ? ClampType::CANCLAMP : index > dayLogin ? ClampType::LOCK : ClampType::CLAMPED;
        if (tile->clampType == ClampType::CANCLAMP) currentItem = tile;
    }
    FillData();
}

void UIDailyRewardListView::FillData() {
    for (auto& tile : uiList)
        if (UIDailyRewardItem* t = tile.get()) t->Fill();
}

void UIDailyRewardListView::OnClaim() {
    DataManager* dm = dataManager.get();
    if (!dm) return;
    UIDailyRewardItem* tile = currentItem.get();
    if (!tile) {
        Log::Warning("[UIDailyRewardListView] no reward is due today; nothing claimed");
        Hide();
        return;
    }
    // Paid already (a second tap while the popup slides out).
    if (tile->clampType != ClampType::CANCLAMP) return;

    GameData& g = dm->_gameData;
    // Moving from day 3 to day 4 is what makes the next InitData show day 3 as claimed.
    g.dayLogin += 1;
    g.lastLogin = DateTime::UtcNow();
    // Sets the tile to CLAMPED, which is the state the check above tests on a second tap.
    tile->ClamReward();
    Pay(tile->data, dm);
    // Saved after Pay, so the new login day and the reward go into the same save.
    dm->Save();
    Hide([] {
        if (pupGarage* garage = pupGarage::instance()) garage->UpdateCointUI();
    });
}

// The meaning of amount depends on the type: a quantity for gold, diamonds and nitro, a carId for
// a new car. Saving is left to OnClaim.
void UIDailyRewardListView::Pay(const DailyRewardItem& day, DataManager* dm) {
    switch (day.Type) {
        case DailyRewardType::GOLD: dm->OnGoldChange(day.amount); break;
        case DailyRewardType::DIAMOND: dm->OnDiamondChange(day.amount, true); break;
        case DailyRewardType::NITRO: dm->SetNitroColection(dm->nitroColection() + day.amount); break;
        case DailyRewardType::NEWCAR: {
            CarModel* car = nullptr;
            for (CarModel& c : dm->carDatas.listCars)
                if (c.carId == day.amount) car = &c;
            if (!car) {
                Log::Warning("[UIDailyRewardListView] day " + std::to_string(day.index) + " gives car " +
                             std::to_string(day.amount) + ", which is not in the catalogue; nothing granted");
                return;
            }
            if (GarageControler* showroom = GarageControler::Instance()) showroom->OnUnlockCar();
            if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
            // A car the player already owns changes nothing further: ownership and the current car
            // stay as they were.
            if (car->isOwner) return;
            car->isOwner = true;
            // Without a game manager the car is made current directly through the data hub.
            if (GameManager* gm = GameManager::Instance()) {
                gm->OnBuyCar(car);
                gm->UpdateGaraStatus();
            } else {
                dm->SetCurrentCar(car);
            }
            break;
        }
    }
}
