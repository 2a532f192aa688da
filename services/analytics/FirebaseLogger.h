#pragma once
// The analytics event logger. For now a stand-in: no analytics service is started, so
// each event is written as one debug log line "[FirebaseLogger] Name k=v ..." and goes
// nowhere else; the analytics issue sends them to the analytics stand-in. Fire and
// forget; main thread.
#include "foundation/data/ControlVihecle.h"
#include "foundation/data/ModeOption.h"

#include <string>

class FirebaseLogger {
public:
    static void LevelStart(ModeOption mode_id, int level_id, int car_id);
    static void LevelSuccess(ModeOption mode_id, int level_id, int car_id, int time);
    static void LevelFailTimeup(ModeOption mode_id, int level_id, int car_id, ControlVihecle control);
    static void LevelFailCrashed(ModeOption mode_id, int level_id, int car_id, int botIndex, ControlVihecle control);
    static void LevelRevive(ModeOption mode_id, int level_id, int car_id, const std::string& failType);
    static void BuyCar(ModeOption mode_id, int level_id, int car_id, const std::string& type_buy);
    static void ScreenWinX3(ModeOption mode_id, int level_id, int car_id);
    static void SelectControlType(ControlVihecle name);
};
