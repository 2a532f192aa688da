#include "services/analytics/FirebaseLogger.h"

#include "engine/core/Log.h"

namespace {

std::string Common(ModeOption mode, int level, int car) {
    return std::string(" mode_id=") + ToString(mode) + " level_id=" + std::to_string(level) +
           " car_id=" + std::to_string(car);
}

void Send(const std::string& line) { engine::Log::Debug("[FirebaseLogger] " + line); }

} // namespace

void FirebaseLogger::LevelStart(ModeOption mode_id, int level_id, int car_id) {
    Send("LevelStart" + Common(mode_id, level_id, car_id));
}
void FirebaseLogger::LevelSuccess(ModeOption mode_id, int level_id, int car_id, int time) {
    Send("LevelSuccess" + Common(mode_id, level_id, car_id) + " time=" + std::to_string(time));
}
void FirebaseLogger::LevelFailTimeup(ModeOption mode_id, int level_id, int car_id, ControlVihecle control) {
    Send("LevelFailTimeup" + Common(mode_id, level_id, car_id) + " control=" + ToString(control));
}
void FirebaseLogger::LevelFailCrashed(ModeOption mode_id, int level_id, int car_id, int botIndex,
                                      ControlVihecle control) {
    Send("LevelFailCrashed" + Common(mode_id, level_id, car_id) + " bot=" + std::to_string(botIndex) +
         " control=" + ToString(control));
}
void FirebaseLogger::LevelRevive(ModeOption mode_id, int level_id, int car_id, const std::string& failType) {
    Send("LevelRevive" + Common(mode_id, level_id, car_id) + " fail=" + failType);
}
void FirebaseLogger::BuyCar(ModeOption mode_id, int level_id, int car_id, const std::string& type_buy) {
    Send("BuyCar" + Common(mode_id, level_id, car_id) + " type=" + type_buy);
}
void FirebaseLogger::ScreenWinX3(ModeOption mode_id, int level_id, int car_id) {
    Send("ScreenWinX3" + Common(mode_id, level_id, car_id));
}
void FirebaseLogger::SelectControlType(ControlVihecle name) { Send(std::string("SelectControlType ") + ToString(name)); }
