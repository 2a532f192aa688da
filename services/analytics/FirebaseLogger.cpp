#include "services/analytics/FirebaseLogger.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdTypes.h"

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
void FirebaseLogger::UpgradeSuccess(int level_id, int car_id, const std::string& type_buy, const std::string& type) {
    Send("Upgrade_success car_id=" + std::to_string(car_id) + " type_buy=" + type_buy +
         " level_id=" + std::to_string(level_id) + " Upgrade_Type=" + type);
}
void FirebaseLogger::ScreenWinX3(ModeOption mode_id, int level_id, int car_id) {
    Send("ScreenWinX3" + Common(mode_id, level_id, car_id));
}
void FirebaseLogger::SelectControlType(ControlVihecle name) { Send(std::string("SelectControlType ") + ToString(name)); }

namespace {

std::string AdType(const std::string& typeAds) { return " TypeAds=" + typeAds; }
std::string AdShow(const std::string& typeAds, const std::string& place, int level, int mode) {
    return AdType(typeAds) + " Placement=" + place + " level_id=" + std::to_string(level) +
           " mode_id=" + std::to_string(mode);
}
std::string Error(int code) { return " Error=" + std::to_string(code); }

} // namespace

void FirebaseLogger::InterCall(const std::string& t) { Send("Ad_inters_call" + AdType(t)); }
void FirebaseLogger::InterReady(const std::string& t) { Send("Ad_inters_call_available" + AdType(t)); }
void FirebaseLogger::InterCallFail(const std::string& t, int code) { Send("Ad_inters_call_failed" + AdType(t) + Error(code)); }
void FirebaseLogger::InterShow(const std::string& t, const std::string& p, int l, int m) {
    Send("Ad_inters_show_Active" + AdShow(t, p, l, m));
}
void FirebaseLogger::InterShowSuccess(const std::string& t, const std::string& p, int l, int m) {
    Send("Ad_inters_show_Success" + AdShow(t, p, l, m));
}
void FirebaseLogger::InterShowNotReady(const std::string& t, const std::string& p, int l, int m) {
    Send("Ad_inters_show_unavailable" + AdShow(t, p, l, m));
}
void FirebaseLogger::InterShowFail(const std::string& t, const std::string& p, int l, int m, int code) {
    Send("Ad_inters_show_Failed" + AdShow(t, p, l, m) + Error(code));
}
void FirebaseLogger::RewardCall(const std::string& t) { Send("Ad_reward_call" + AdType(t)); }
void FirebaseLogger::RewardReady(const std::string& t) { Send("Ad_reward_call_available" + AdType(t)); }
void FirebaseLogger::RewardCallFail(const std::string& t, int code) { Send("Ad_reward_call_failed" + AdType(t) + Error(code)); }
void FirebaseLogger::RewardShow(const std::string& t, const std::string& p, int l, int m) {
    Send("Ad_reward_show_Active" + AdShow(t, p, l, m));
}
void FirebaseLogger::RewardShowSuccess(const std::string& t, const std::string& p, int l, int m) {
    Send("Ad_reward_show_Success" + AdShow(t, p, l, m));
}
void FirebaseLogger::RewardShowNotReady(const std::string& t, const std::string& p, int l, int m) {
    // This one names the mode before the level.
    Send("Ad_reward_show_unavailable" + AdType(t) + " Placement=" + p + " mode_id=" + std::to_string(m) +
         " level_id=" + std::to_string(l));
}
void FirebaseLogger::RewardShowFail(const std::string& t, const std::string& p, int l, int m, int code) {
    Send("Ad_reward_show_Failed" + AdShow(t, p, l, m) + Error(code));
}
void FirebaseLogger::OpenadsCall() { Send("Openad_call"); }
void FirebaseLogger::OpenadsReady() { Send("Openad_ready"); }
void FirebaseLogger::OpenadsFail(int code) { Send("Openad_call_fail" + Error(code)); }
void FirebaseLogger::OpenadsShow() { Send("Openad_show"); }
void FirebaseLogger::OpenadsNotReady() { Send("Openad_not_ready"); }
void FirebaseLogger::OpenadsShowSuccess() { Send("Openad_show_success"); }
void FirebaseLogger::OpenadsShowFail(int code) { Send("Openad_show_fail" + Error(code)); }
void FirebaseLogger::OnImpressAds(const sdk::ads::AdValue& value, const std::string&) {
    Send("AdRevenue network=admob currency=" + value.currencyCode +
         " revenue=" + std::to_string(static_cast<double>(value.valueMicros) / 1000000.0));
}
