/*
 * Turns game, screen and ad happenings into named analytics events, and ad revenue into
 * attribution reports. Each event operation builds its parameter list, often with a small helper
 * such as LevelParams or AdShowParams, and passes it to SendLog, which traces it, adds the common
 * parameters and sends it if AnalyticStatus allows. Level operations send a general event first,
 * then a second one with the level in its name when Detailed accepts the level. Revenue takes a
 * separate path through ReportRevenue and never looks at AnalyticStatus.
 */
#include "services/analytics/FirebaseLogger.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/Device.h"
#include "foundation/data/DataManager.h"
#include "sdk/analytics/Attribution.h"

#include <cstdlib>
#include <exception>
#include <type_traits>
#include <variant>

using Param = FirebaseLogger::Param;
using FL = FirebaseLogger;

namespace {

Param Text(const char* key, std::string value) { return {key, std::move(value)}; }
// Sends the number as decimal text, so 12 arrives as "12". Use Int64 or Double where the service
// must receive a number it can add up.
Param Text(const char* key, int value) { return {key, std::to_string(value)}; }
Param Int64(const char* key, int64_t value) { return {key, value}; }
Param Double(const char* key, double value) { return {key, value}; }

// mode_id by name, level_id as "<level>_<mode>", car_id: the Level_all_ parameters.
std::vector<Param> LevelParams(ModeOption mode, int level, int car) {
    // The mode text serves twice: alone as mode_id and as the tail of level_id. Level 12 gives
    // "12_" plus the mode text, and level -1 gives "-1_" plus it.
    const std::string name = ToString(mode);
    return {Text(FL::P_ModeId, name), Text(FL::P_LevelId, std::to_string(level) + "_" + name),
            Text(FL::P_CarId, car)};
}

// The counterpart of LevelParams for callers that hold the mode as a number: mode_id is that
// number as text and level_id has no mode tail.
std::vector<Param> PlainParams(int mode, int level, int car) {
    return {Text(FL::P_ModeId, mode), Text(FL::P_LevelId, level), Text(FL::P_CarId, car)};
}

// The limit itself is included: with 10, level 10 still gets its own event and level 11 does not.
// Endless, at level -1, passes under any limit that is not below -1.
bool Detailed(int level) { return level <= FL::LogLevelDetail(); }

// The level part of a per-level name where Endless (level -1) writes "endless".
std::string LevelWord(int level) { return level == -1 ? "endless" : FL::TwoDigits(level); }

// Takes level before mode, the reverse of LevelParams and PlainParams. Both are int, so swapped
// arguments compile and end up under the wrong keys.
std::vector<Param> AdShowParams(const std::string& typeAds, const std::string& place, int level, int mode) {
    return {Text(FL::P_TypeAds, typeAds), Text(FL::P_Placement, place), Text(FL::P_LevelId, level),
            Text(FL::P_ModeId, mode)};
}

// The common end of the OnImpressAds family. The amount arrives in millionths: 2,500,000 micros
// are logged and reported as 2.5.
void ReportRevenue(int64_t micros, const std::string& currency) {
    // std::to_string prints six decimals, just enough to show a single micro as 0.000001.
    engine::Log::Debug("[FirebaseLogger] AdRevenue network=" + std::string(FL::AdPlatform) + " currency=" + currency +
                       " revenue=" + std::to_string(static_cast<double>(micros) / FL::microValue));
    sdk::AdRevenue r;
    r.network = FL::AdPlatform;
    r.mediationNetwork = sdk::MediationNetwork::GoogleAdMob;
    r.currency = currency;
    r.revenue = static_cast<double>(micros) / FL::microValue;
    sdk::Attribution::ReportAdRevenue(r);
}

} // namespace

std::string FirebaseLogger::TwoDigits(int level) {
    // Widened to long long first, because the absolute value of the smallest int does not fit in
    // an int.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(level)));
    // The sign is put on after padding and does not count as a digit: 7 gives "07", -1 gives
    // "-01", and 12 and 123 stay as they are.
    return (level < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

int FirebaseLogger::LogLevelDetail() {
    // Looked up on each call, so a changed configuration applies from the next event. Without a
    // DataManager the limit is 10.
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameConfig.LogLevelDetail : 10;
}

// Takes the list by value because it appends to it. Standard and other exceptions raised while
// building or sending are caught here and logged, so the event is given up and the game goes on.
void FirebaseLogger::SendLog(const std::string& logName, std::vector<Param> param) {
    try {
        // The trace is built before the common parameters are added and before the status test.
        // That is why it holds only the event's own parameters and also appears for events that
        // are dropped.
        std::string trace = "[FirebaseLogger] " + logName;
        for (const Param& p : param)
            std::visit([&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // std::to_string has no overload for strings, so text values must take a branch of
                // their own at compile time.
                if constexpr (std::is_same_v<V, std::string>) trace += " " + p.name + "=" + v;
                else trace += " " + p.name + "=" + std::to_string(v);
            }, p.value);
        engine::Log::Debug(trace);
        param.push_back(Text(P_DeviceId, engine::Device::deviceUniqueIdentifier()));
        param.push_back(Int64(P_TimeStamp, engine::DateTime::UtcNow().TicksSinceUnixEpoch()));
        param.push_back(Text(P_Network, engine::ToString(engine::Device::reachability())));
        // Only Initialized passes. Any other status ends the event here, and nothing is kept to be
        // sent later.
        if (AnalyticStatus.load() != FirebaseStatus::Initialized) return;
        sdk::Analytics::LogEvent(logName, param);
    } catch (const std::exception& e) {
        engine::Log::Error("[FirebaseLogger] " + logName + " not sent: " + e.what());
    } catch (...) {
        engine::Log::Error("[FirebaseLogger] " + logName + " not sent");
    }
}

// For events that need no parameters of their own; SendLog still adds the common ones.
void FirebaseLogger::RegularEvent(const std::string& name) { SendLog(name); }

// ---- levels ------------------------------------------------------------------------------

void FirebaseLogger::LevelStart(ModeOption mode_id, int level_id, int car_id) {
    SendLog(E_LevelAllStart, LevelParams(mode_id, level_id, car_id));
    // Level 7 gives "Level_07_start_" plus the mode text, and level -1 gives
    // "Level_endless_start_" plus it.
    if (Detailed(level_id)) SendLog("Level_" + LevelWord(level_id) + "_start_" + ToString(mode_id));
}

void FirebaseLogger::LevelSuccess(ModeOption mode_id, int level_id, int car_id, int time) {
    auto p = LevelParams(mode_id, level_id, car_id);
    // Text in this event, while the per-level event below sends the same time as a number.
    p.push_back(Text(P_TimePlay, time));
    SendLog(E_LevelAllWin, std::move(p));
    // Placed before the detail test, so level_up goes out for a win at any level. With it, a win
    // at a detailed level produces three events.
    LevelUp(level_id, car_id);
    if (!Detailed(level_id)) return;
    // Endless is recognised by mode here, not by level -1 as in LevelWord, and its name has no
    // mode tail. Level 3 in another mode gives "Level_03_win_" plus the mode text.
    std::string name = mode_id == ModeOption::Endless ? std::string("Level_endless_win")
                                                      : "Level_" + TwoDigits(level_id) + "_win_" + ToString(mode_id);
    SendLog(name, {Text(P_CarId, car_id), Int64(P_TimePlay, time)});
}

// The control type goes only into the per-level event, so above the detail limit it is not
// reported.
void FirebaseLogger::LevelFailTimeup(ModeOption mode_id, int level_id, int car_id, ControlVihecle control) {
    SendLog(E_LevelAllFailedTimeup, LevelParams(mode_id, level_id, car_id));
    if (Detailed(level_id))
        SendLog("Level_" + TwoDigits(level_id) + "_failed_timeup_" + ToString(mode_id),
                {Text(P_ControlType, ToString(control))});
}

void FirebaseLogger::LevelFailCrashed(ModeOption mode_id, int level_id, int car_id, int botIndex,
                                      ControlVihecle control) {
    // The general event carries neither the bot index nor the control type; both belong to the
    // per-level events below.
    SendLog(E_LevelAllFailedCrashed, LevelParams(mode_id, level_id, car_id));
    if (!Detailed(level_id)) return;
    if (mode_id == ModeOption::Endless)  // the bot index travels under time_play here
        SendLog("Level_endless_failed_crashed", {Text(P_TimePlay, botIndex)});
    else
        SendLog("Level_" + TwoDigits(level_id) + "_failed_crashed_" + ToString(mode_id),
                {Text(P_BotIndex, botIndex), Text(P_ControlType, ToString(control))});
}

void FirebaseLogger::LevelRevive(ModeOption mode_id, int level_id, int car_id, const std::string& failType) {
    auto p = LevelParams(mode_id, level_id, car_id);
    p.push_back(Text(P_FailType, failType));
    SendLog(E_LevelAllRevive, std::move(p));
    // The fail type becomes part of the event name, so each distinct value creates another event.
    // Keep callers to a small fixed set of short words.
    if (Detailed(level_id)) SendLog("Level_" + LevelWord(level_id) + "_revive_" + failType + "_" + ToString(mode_id));
}

void FirebaseLogger::LevelFail(int mode_id, int level_id, int car_id, const std::string& failType) {
    auto p = PlainParams(mode_id, level_id, car_id);
    p.push_back(Text(P_FailType, failType));
    SendLog(E_LevelAllFail, std::move(p));
    // No mode in this name: level 4 gives "Level_04_failed" whichever mode it was played in. The
    // mode is found only in the general event.
    if (Detailed(level_id)) SendLog("Level_" + TwoDigits(level_id) + "_failed");
}

// Same pattern as LevelFail without a fail type: mode as a number in the general event, and no
// mode in the per-level name.
void FirebaseLogger::LevelRestart(int mode_id, int level_id, int car_id) {
    SendLog(E_LevelAllRestart, PlainParams(mode_id, level_id, car_id));
    if (Detailed(level_id)) SendLog("Level_" + TwoDigits(level_id) + "_restart");
}

void FirebaseLogger::LevelUp(int level_id, int car_id) {
    // "level_up" and "character" are names Firebase predefines, so they are spelled out here and
    // must not be changed to match the catalogue's style.
    SendLog("level_up", {Text("level_name", level_id), Text("character", car_id)});
}

// ---- screens -----------------------------------------------------------------------------

void FirebaseLogger::ScreenWinX3(ModeOption mode_id, int level_id, int car_id) {
    // The mode goes out by name, but level_id is the bare number, without the mode tail that
    // LevelParams adds.
    SendLog(E_ScreenWinX3, {Text(P_ModeId, ToString(mode_id)), Text(P_LevelId, level_id), Text(P_CarId, car_id)});
}
// The plain screen operations share PlainParams, so their events differ only in name and can be
// compared key by key.
void FirebaseLogger::ScreenWinShow(int m, int l, int c) { SendLog(E_ScreenWinShow, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenWinNext(int m, int l, int c) { SendLog(E_ScreenWinNext, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenFail(int m, int l, int c) { SendLog(E_ScreenFailed, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenFailResumeAds(int m, int l, int c) {
    SendLog(E_ScreenFailedResumeAds, PlainParams(m, l, c));
}
void FirebaseLogger::ScreenFailReplay(int m, int l, int c) { SendLog(E_ScreenFailedReplay, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenFailHome(int m, int l, int c) { SendLog(E_ScreenFailedHome, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenTimeup(int m, int l, int c) { SendLog(E_ScreenTimeup, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenTimeupContinueAds(int m, int l, int c) {
    SendLog(E_ScreenTimeupContinueAds, PlainParams(m, l, c));
}
void FirebaseLogger::ScreenTimeupHome(int m, int l, int c) { SendLog(E_ScreenTimeupHome, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenTimeupReplay(int m, int l, int c) { SendLog(E_ScreenTimeupReplay, PlainParams(m, l, c)); }
void FirebaseLogger::ScreenHomeClick(const std::string& button) { SendLog(E_ScreenHomeClick, {Text(P_Name, button)}); }
void FirebaseLogger::ScreenGetCarAds(const std::string& button, int mode_id, int level_id) {
    // The button shares the "name" key with the home-screen, click and control events; the event
    // name tells which kind of name it is.
    SendLog(E_ScreenGetCarAds, {Text(P_Name, button), Text(P_ModeId, mode_id), Text(P_LevelId, level_id)});
}

// ---- garage, purchases, controls ---------------------------------------------------------

void FirebaseLogger::BuyCar(ModeOption mode_id, int level_id, int car_id, const std::string& type_buy) {
    // car_id is the car being bought, and type_buy is the caller's text, passed on unchanged.
    SendLog(E_BuyCarAll, {Text(P_ModeId, ToString(mode_id)), Text(P_TypeBuy, type_buy), Text(P_CarId, car_id),
                          Text(P_LevelId, level_id)});
}
void FirebaseLogger::UpgradeSuccess(int level_id, int car_id, const std::string& type_buy, const std::string& type) {
    // Two texts travel side by side: type_buy goes under "type_buy" and type under "Upgrade_Type".
    // Both are strings, so a swap would compile.
    SendLog(E_UpgradeSuccess, {Text(P_CarId, car_id), Text(P_TypeBuy, type_buy), Text(P_LevelId, level_id),
                               Text(P_UpgradeType, type)});
}
void FirebaseLogger::BuyItem(const std::string& name, const std::string& type, int level_id) {
    SendLog(E_BuyItemCharacter, {Text(P_NameItem, name), Text(P_TypeBuy, type), Text(P_LevelId, level_id)});
}
void FirebaseLogger::ClickButton(const std::string& name, int level_id) {
    SendLog(E_ClickButton, {Text(P_Name, name), Text(P_LevelId, level_id)});
}
void FirebaseLogger::SelectControlType(ControlVihecle name) {
    SendLog(E_ControlSelected, {Text(P_Name, ToString(name))});
}
void FirebaseLogger::DayRetention(int day, int level_id) {
    // The day is part of the event name, so day 7 sends "D7Retention". Each day is therefore an
    // event of its own and not a parameter value.
    SendLog("D" + std::to_string(day) + E_Retention, {Text(P_LevelId, level_id)});
}
void FirebaseLogger::EarnVirtualCurrency(int value, const std::string& name) {
    // Event and parameter names are Firebase's predefined ones, and value is sent as a number so
    // that reports can sum it.
    SendLog("earn_virtual_currency", {Int64("value", value), Text("virtual_currency_name", name)});
}
void FirebaseLogger::SpendVirtualCurrency(int value, const std::string& name) {
    SendLog("spend_virtual_currency", {Int64("value", value), Text("virtual_currency_name", name)});
}

// ---- ads ---------------------------------------------------------------------------------

void FirebaseLogger::BannerCall(const std::string& t) { SendLog(E_BannerCall, {Text(P_TypeAds, t)}); }
// MrecBanner passes its slot name as the ad type, so each slot can be followed from call to ready
// or fail.
void FirebaseLogger::BannerReady(const std::string& t) { SendLog(E_BannerReady, {Text(P_TypeAds, t)}); }
void FirebaseLogger::BannerCallFail(const std::string& t, int errorCode) {
    SendLog(E_BannerCallFail, {Text(P_TypeAds, t), Text(P_Error, errorCode)});
}
void FirebaseLogger::OpenadsCall() { SendLog(E_OpenadCall); }
void FirebaseLogger::OpenadsReady() { SendLog(E_OpenadReady); }
void FirebaseLogger::OpenadsShow() { SendLog(E_OpenadShow); }
void FirebaseLogger::OpenadsShowSuccess() { SendLog(E_OpenadShowSuccess); }
void FirebaseLogger::OpenadsNotReady() { SendLog(E_OpenadNotReady); }
// The load failure; OpenadsShowFail below reports a failure while showing. Each has its own event
// name, with the code under the same "Error" key.
void FirebaseLogger::OpenadsFail(int errorCode) { SendLog(E_OpenadCallFail, {Text(P_Error, errorCode)}); }
void FirebaseLogger::OpenadsShowFail(int errorCode) { SendLog(E_OpenadShowFail, {Text(P_Error, errorCode)}); }
// The native events are keyed by ad id, where the banner, interstitial and rewarded ones are keyed
// by ad type.
void FirebaseLogger::NativeCall(const std::string& id) { SendLog(E_NativeCall, {Text(P_AdId, id)}); }
void FirebaseLogger::NativeReady(const std::string& id) { SendLog(E_NativeReady, {Text(P_AdId, id)}); }
void FirebaseLogger::NativeImpression(const std::string& id) { SendLog(E_NativeImpression, {Text(P_AdId, id)}); }
void FirebaseLogger::NativeCallFail(const std::string& id) { SendLog(E_NativeCallFail, {Text(P_AdId, id)}); }

void FirebaseLogger::InterCall(const std::string& t) { SendLog(E_InterCall, {Text(P_TypeAds, t)}); }
// Pairs with InterCall: a request should end in this event or in InterCallFail, which makes the
// fill rate countable by ad type.
void FirebaseLogger::InterReady(const std::string& t) { SendLog(E_InterCallAvailable, {Text(P_TypeAds, t)}); }
void FirebaseLogger::InterCallFail(const std::string& t, int errorCode) {
    SendLog(E_InterCallFailed, {Text(P_TypeAds, t), Text(P_Error, errorCode)});
}
void FirebaseLogger::InterShow(const std::string& t, const std::string& place, int level_id, int mode_id) {
    // Arguments are handed on in the order received, level before mode, matching AdShowParams.
    SendLog(E_InterShowActive, AdShowParams(t, place, level_id, mode_id));
}
void FirebaseLogger::InterShowSuccess(const std::string& t, const std::string& place, int level_id, int mode_id) {
    SendLog(E_InterShowSuccess, AdShowParams(t, place, level_id, mode_id));
}
void FirebaseLogger::InterShowNotReady(const std::string& t, const std::string& place, int level_id, int mode_id) {
    SendLog(E_InterShowUnavailable, AdShowParams(t, place, level_id, mode_id));
}
void FirebaseLogger::InterShowFail(const std::string& t, const std::string& place, int level_id, int mode_id,
                                   int errorCode) {
    auto p = AdShowParams(t, place, level_id, mode_id);
    // Added after the shared parameters, so a failed show has the same keys as a successful one
    // plus "Error".
    p.push_back(Text(P_Error, errorCode));
    SendLog(E_InterShowFailed, std::move(p));
}

void FirebaseLogger::RewardCall(const std::string& t) { SendLog(E_RewardCall, {Text(P_TypeAds, t)}); }
void FirebaseLogger::RewardReady(const std::string& t) { SendLog(E_RewardCallAvailable, {Text(P_TypeAds, t)}); }
void FirebaseLogger::RewardCallFail(const std::string& t, int errorCode) {
    // The code of a failed load. RewardShowFail uses the same key under another event name, so
    // always read the code together with the event.
    SendLog(E_RewardCallFailed, {Text(P_TypeAds, t), Text(P_Error, errorCode)});
}
void FirebaseLogger::RewardShow(const std::string& t, const std::string& place, int level_id, int mode_id) {
    SendLog(E_RewardShowActive, AdShowParams(t, place, level_id, mode_id));
}
void FirebaseLogger::RewardShowSuccess(const std::string& t, const std::string& place, int level_id, int mode_id) {
    SendLog(E_RewardShowSuccess, AdShowParams(t, place, level_id, mode_id));
}
void FirebaseLogger::RewardShowNotReady(const std::string& t, const std::string& place, int level_id, int mode_id) {
    // mode_id before level_id here: dashboards read this order.
    SendLog(E_RewardShowUnavailable,
            {Text(P_TypeAds, t), Text(P_Placement, place), Text(P_ModeId, mode_id), Text(P_LevelId, level_id)});
}
void FirebaseLogger::RewardShowFail(const std::string& t, const std::string& place, int level_id, int mode_id,
                                    int errorCode) {
    // Unlike RewardShowNotReady, this uses the shared order, level before mode, with the error
    // last.
    auto p = AdShowParams(t, place, level_id, mode_id);
    p.push_back(Text(P_Error, errorCode));
    SendLog(E_RewardShowFailed, std::move(p));
}

namespace {
// Shared by the four in-game ad events, so they carry identical keys. The id is sent as text
// beside the name.
std::vector<Param> IngameParams(int adId, const std::string& adName, int level) {
    return {Text(FL::P_AdIngameId, adId), Text(FL::P_AdIngameName, adName), Text(FL::P_LevelId, level)};
}
} // namespace

void FirebaseLogger::AdIngameActive(int id, const std::string& n, int l) {
    SendLog(E_AdIngameActive, IngameParams(id, n, l));
}
void FirebaseLogger::AdIngameActiveFail(int id, const std::string& n, int l) {
    SendLog(E_AdIngameActiveFail, IngameParams(id, n, l));
}
void FirebaseLogger::AdIngameDeactive(int id, const std::string& n, int l) {
    SendLog(E_AdIngameDeactive, IngameParams(id, n, l));
}
void FirebaseLogger::AdIngameViewed(int id, const std::string& n, int l) {
    SendLog(E_AdIngameViewed, IngameParams(id, n, l));
}
void FirebaseLogger::InitIrsSuccess() { SendLog(E_InitIronsSuccess); }
// The code is sent as text, like the other error codes in this catalogue.
void FirebaseLogger::InitIrsFail(int errorCode) { SendLog(E_InitIronsFailed, {Text(P_Error, errorCode)}); }
void FirebaseLogger::TroasRevenue(double revenue) {
    // The amount is sent as received, without division by microValue, so callers must pass whole
    // dollars: 0.25 means 25 cents.
    SendLog(E_DailyAdsRevenue, {Text("currency", V_Currency), Double("value", revenue)});
}
void FirebaseLogger::PaidAdIos(int64_t valueMicros, const std::string& currencyCode) {
    // Here the amount is in millionths and is divided: 1,500,000 becomes 1.5, in the currency the
    // caller names.
    SendLog("ad_impression_ios",
            {Text("currency", currencyCode), Double("value", static_cast<double>(valueMicros) / microValue)});
}

// ---- revenue -----------------------------------------------------------------------------

void FirebaseLogger::OnImpressAds(const sdk::ads::AdValue& value, const std::string& adType) {
    // Unpacks the SDK value and leaves the work to the overload below, so both forms give the same
    // report.
    OnImpressAds(value.valueMicros, value.currencyCode, adType);
}
// The ad type is accepted but left unnamed, because the attribution report has no place for it
// here.
void FirebaseLogger::OnImpressAds(int64_t valueMicros, const std::string& currencyCode, const std::string&) {
    ReportRevenue(valueMicros, currencyCode);
}
void FirebaseLogger::OnImpressAdsAndroidNative(int64_t adValue, const std::string& currencyCode) {
    // adValue is in millionths like the others, since ReportRevenue does the division.
    ReportRevenue(adValue, currencyCode);
}
