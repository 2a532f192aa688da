#pragma once
// The whole saved state of a player, one record, written whole to the save file by the
// data hub and read once at start-up. Fields in the order the file holds them; the
// values here are those of a freshly made record (the hub's first-run values differ).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "foundation/data/CarModelSaveData.h"
#include "foundation/data/ControlVihecle.h"
#include "foundation/data/LevelResultDatas.h"

class GameData {
public:
    bool canShowRate = true;        // the rate popup may still be offered
    int goldCollected = 0;
    int diamondCollected = 0;
    int currentLevel = 1;           // next Mission level, 1-based
    int nitroCollected = 1;         // nitro charges owned
    std::string plateNumberString;  // licence-plate text
    ControlVihecle controlVihecle = ControlVihecle::Right;
    int CurrentCarIndex = 1;        // carId of the selected car
    std::vector<CarModelSaveData> carDatas;  // rebuilt from the catalogue before each save
    bool chooseLang = false;
    bool chooseAge = false;
    int dayLogin = 1;               // daily-reward day
    engine::DateTime lastLogin = engine::DateTime::UtcNow();  // last daily-reward claim, UTC
    int freeSpin = 1;
    int currentLevelChallenge = 1;
    int playerLevel = 1;
    float currentExp = 0;
    int currentLevelEvent = 1;
    int eventClaimSaveData = 0;     // mask: event rewards claimed
    int tutorialSaveData = 0;       // mask: tutorials done
    engine::DateTime lastLoseEvent = engine::DateTime::MinValue;  // end of the event-loss cool-down, local
    std::string eventPlayerName;
    // The hub's live statistics object; empty only when a file lacked it.
    std::shared_ptr<LevelResultDatas> levelResultDatas = std::make_shared<LevelResultDatas>();
    int currentLevelDual = 1;
    int currentEventCount = 0;      // event week last taken from remote configuration
    bool firstOpen = true;          // no operation clears it
    int aiRandomSpeedSaveData = 0;       // mask: rival speed entries drawn, Dual
    int aiRandomSpeedSaveDataEvent = 0;  // mask: the same, Event
};
