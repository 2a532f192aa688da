/*
 * Declares the vocabulary of analytics events and the static operations that send them, so callers
 * name an occurrence and never spell keys themselves. AnalyticStatus is the one piece of shared
 * mutable state: it starts as Initialing, and SendLog sends nothing until it becomes Initialized.
 * Because everything is static, no instance is needed to log. The order of arguments differs
 * between groups, mode first for levels and screens but level first for ad shows, so check it at
 * each call.
 */
#pragma once
// The analytics catalogue: one static operation per event, each building the event's
// parameters and handing them to SendLog, which adds the three common parameters
// ("deviceUniqueIdentifier", "timeStamp" in 100-ns ticks since 1970 UTC, "network")
// and passes the event to the analytics service. Events are sent only once Tracking
// has marked the service Initialized; earlier ones are dropped, never queued. Ad
// revenue goes to the attribution service whatever the status.
//
// Every event, sent or dropped, is also a debug log line "[FirebaseLogger] <name> k=v ..."
// with the event's own parameters, and every revenue report one "[FirebaseLogger]
// AdRevenue ...", so a player's log can be matched to the analytics.
//
// Fire and forget: a failure is logged and the caller goes on. SendLog and the ad
// operations may run on any thread (consent callbacks); the level operations read the
// data hub and run on the main thread.
#include "foundation/data/ControlVihecle.h"
#include "foundation/data/EnumNames.h"
#include "foundation/data/ModeOption.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/analytics/Analytics.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// The status of the analytics service. SendLog compares for equality with Initialized, so later
// values such as Completed or Success do not open the gate, although their numbers are higher.
enum class FirebaseStatus : int {
    // The spellings are repeated in the name table below, so a rename has to be made in both
    // places.
    UnAvailable = 0,
    Checking = 1,
    Available = 2,
    Initialing = 3,
    Initialized = 4,
    Getting = 5,
    Completed = 6,
    Faulted = 7,
    Canceled = 8,
    TimeOut = 9,
    NoInternet = 10,
    UnkownError = 11,
    Success = 12,
    Fetching = 13,
    Pending = 14,
};

constexpr auto EnumNameTable(FirebaseStatus) {
    using E = FirebaseStatus;
    // Keep one row per enumerator; a status added above needs its text here as well.
    return std::to_array<EnumName<E>>(
        {{E::UnAvailable, "UnAvailable"}, {E::Checking, "Checking"},     {E::Available, "Available"},
         {E::Initialing, "Initialing"},   {E::Initialized, "Initialized"}, {E::Getting, "Getting"},
         {E::Completed, "Completed"},     {E::Faulted, "Faulted"},       {E::Canceled, "Canceled"},
         {E::TimeOut, "TimeOut"},         {E::NoInternet, "NoInternet"}, {E::UnkownError, "UnkownError"},
         {E::Success, "Success"},         {E::Fetching, "Fetching"},     {E::Pending, "Pending"}});
}

// Survives scene swaps; its instance does nothing else.
class FirebaseLogger : public engine::Component {
public:
    using Param = sdk::Parameter;

    // A float holds 1,000,000 exactly. Callers convert the amount to double first, so the division
    // runs in double and large sums keep their small digits.
    static constexpr float microValue = 1000000;  // ad values come in millionths

    // Parameter keys.
    static constexpr const char* P_TimeStamp = "timeStamp";
    // SendLog adds this key itself. An operation that also passed it would put it into the event
    // twice.
    static constexpr const char* P_DeviceId = "deviceUniqueIdentifier";
    // How the device is connected, as text from its reachability. It has nothing to do with the ad
    // network, which is AdPlatform below.
    static constexpr const char* P_Network = "network";
    // Holds the mode's name where the operation takes a ModeOption, and its number as text where
    // it takes an int. Queries over several events must expect both forms.
    static constexpr const char* P_ModeId = "mode_id";
    // "<level>_<mode>" in the events built from LevelParams, and the bare level number elsewhere.
    static constexpr const char* P_LevelId = "level_id";
    static constexpr const char* P_CarId = "car_id";
    static constexpr const char* P_Star = "star";
    // Text in Level_all_win and a number in the per-level win event. In the Endless crash event it
    // carries the bot index.
    static constexpr const char* P_TimePlay = "time_play";
    // Capitals are part of a key, and this catalogue mixes styles. Changing one splits the
    // collected data into an old and a new parameter.
    static constexpr const char* P_TypeAds = "TypeAds";
    // The error code as decimal text, for load, show and start-up failures alike; the event name
    // says which.
    static constexpr const char* P_Error = "Error";
    static constexpr const char* P_Placement = "Placement";
    static constexpr const char* P_Name = "name";  // a button's name
    static constexpr const char* P_NameItem = "name_item";
    // Shared by car, upgrade and item purchases, so one query can cover all three.
    static constexpr const char* P_TypeBuy = "type_buy";
    static constexpr const char* P_AdId = "ad_id";
    static constexpr const char* P_AdIngameId = "ad_ingame_id";
    static constexpr const char* P_AdIngameName = "ad_ingame_name";
    // The same word is also built into the per-level revive event's name.
    static constexpr const char* P_FailType = "fail_type";
    static constexpr const char* P_UpgradeType = "Upgrade_Type";
    static constexpr const char* P_BotIndex = "bot_index";
    static constexpr const char* P_ControlType = "control_type";
    // Used only by TroasRevenue. The other revenue operations pass on the currency they are given.
    static constexpr const char* V_Currency = "USD";
    // Names the network in attribution reports and in the AdRevenue log line.
    static constexpr const char* AdPlatform = "admob";

    // Event names.
    static constexpr const char* E_LevelAllStart = "Level_all_start";
    static constexpr const char* E_LevelAllRestart = "Level_all_restart";
    // Sent by LevelFail with the mode as a number. The timeup and crashed events below come from
    // separate operations and carry the mode by name.
    static constexpr const char* E_LevelAllFail = "Level_all_fail";
    static constexpr const char* E_LevelAllFailedTimeup = "Level_all_failed_timeup";
    static constexpr const char* E_LevelAllFailedCrashed = "Level_all_failed_crashed";
    static constexpr const char* E_LevelAllWin = "Level_all_win";
    static constexpr const char* E_LevelAllRevive = "Level_all_revive";
    static constexpr const char* E_ScreenWinShow = "Screen_win_show";
    // The one screen event that sends the mode by name; the others with a mode send its number.
    static constexpr const char* E_ScreenWinX3 = "Screen_win_x3";
    static constexpr const char* E_ScreenWinNext = "Screen_win_next";
    static constexpr const char* E_ScreenHomeClick = "Screen_home_click";
    static constexpr const char* E_ScreenGetCarAds = "Screen_GetCarAds";
    static constexpr const char* E_ScreenFailed = "Screen_failed";
    static constexpr const char* E_ScreenFailedResumeAds = "Screen_failed_resumeAds";
    static constexpr const char* E_ScreenFailedReplay = "Screen_failed_replay";
    static constexpr const char* E_ScreenFailedHome = "Screen_failed_home";
    static constexpr const char* E_ScreenTimeup = "Screen_timeup";
    static constexpr const char* E_ScreenTimeupContinueAds = "Screen_timeup_continueAds";
    static constexpr const char* E_ScreenTimeupHome = "Screen_timeup_home";
    static constexpr const char* E_ScreenTimeupReplay = "Screen_timeup_replay";
    static constexpr const char* E_ClickButton = "ClickButton";
    static constexpr const char* E_Retention = "Retention";  // the tail of "D<day>Retention"
    static constexpr const char* E_BuyItemCharacter = "BuyItem_Character";
    // Sent by BuyCar. Its capitals differ from those of the neighbouring names and are part of the
    // event name.
    static constexpr const char* E_BuyCarAll = "Buy_Car_All";
    static constexpr const char* E_UpgradeSuccess = "Upgrade_success";
    static constexpr const char* E_ControlSelected = "Control_selected";
    static constexpr const char* E_InitIronsSuccess = "Init_irons_success";
    static constexpr const char* E_InitIronsFailed = "Init_irons_failed";
    // Call, ready and call_fail follow one request: the first when it is made, then one of the
    // other two when the answer comes.
    static constexpr const char* E_BannerCall = "Banner_call";
    static constexpr const char* E_BannerReady = "Banner_ready";
    static constexpr const char* E_BannerCallFail = "Banner_call_fail";
    static constexpr const char* E_OpenadCall = "Openad_call";
    static constexpr const char* E_OpenadReady = "Openad_ready";
    // A failed load. Openad_show_fail is the failure of an ad that had loaded and was asked to
    // appear.
    static constexpr const char* E_OpenadCallFail = "Openad_call_fail";
    static constexpr const char* E_OpenadShow = "Openad_show";
    static constexpr const char* E_OpenadShowFail = "Openad_show_fail";
    static constexpr const char* E_OpenadShowSuccess = "Openad_show_success";
    static constexpr const char* E_OpenadNotReady = "Openad_not_ready";
    static constexpr const char* E_NativeCall = "Native_call";
    static constexpr const char* E_NativeReady = "Native_ready";
    static constexpr const char* E_NativeImpression = "Native_impression";
    static constexpr const char* E_NativeCallFail = "Native_call_fail";
    static constexpr const char* E_InterCall = "Ad_inters_call";
    // Sent by InterReady when a load succeeds. Do not confuse it with the show events, which start
    // with "Ad_inters_show".
    static constexpr const char* E_InterCallAvailable = "Ad_inters_call_available";
    static constexpr const char* E_InterCallFailed = "Ad_inters_call_failed";
    static constexpr const char* E_InterShowActive = "Ad_inters_show_Active";
    static constexpr const char* E_InterShowSuccess = "Ad_inters_show_Success";
    static constexpr const char* E_InterShowFailed = "Ad_inters_show_Failed";
    // Sent by InterShowNotReady, when a show was wanted but no ad was there.
    static constexpr const char* E_InterShowUnavailable = "Ad_inters_show_unavailable";
    static constexpr const char* E_RewardCall = "Ad_reward_call";
    static constexpr const char* E_RewardCallAvailable = "Ad_reward_call_available";
    static constexpr const char* E_RewardCallFailed = "Ad_reward_call_failed";
    static constexpr const char* E_RewardShowActive = "Ad_reward_show_Active";
    static constexpr const char* E_RewardShowSuccess = "Ad_reward_show_Success";
    static constexpr const char* E_RewardShowFailed = "Ad_reward_show_Failed";
    // Sent by RewardShowNotReady, the one show event that lists the mode before the level.
    static constexpr const char* E_RewardShowUnavailable = "Ad_reward_show_unavailable";
    static constexpr const char* E_AdImpression = "ad_impression";  // sent by no operation
    // Sent by TroasRevenue, always in V_Currency.
    static constexpr const char* E_DailyAdsRevenue = "Daily_Ads_Revenue";
    static constexpr const char* E_AdIngameActive = "Ad_ingame_active";
    static constexpr const char* E_AdIngameActiveFail = "Ad_ingame_active_fail";
    static constexpr const char* E_AdIngameDeactive = "Ad_ingame_deactive";
    static constexpr const char* E_AdIngameViewed = "Ad_ingame_viewed";

    // Written once, on the main thread, by Tracking; read by SendLog on any thread.
    static inline std::atomic<FirebaseStatus> AnalyticStatus{FirebaseStatus::Initialing};
    static constexpr bool LogDebug = false;
    // The highest level that still gets per-level events (GameConfig, 10 without a hub).
    static int LogLevelDetail();

    // Callable directly for events outside the catalogue. The list is the function's own copy, so
    // a caller's vector is not changed, and passing a temporary avoids copying it.
    static void SendLog(const std::string& logName, std::vector<Param> param = {});
    static void RegularEvent(const std::string& name);

    // Levels. Each sends its Level_all_ event, then a per-level one up to LogLevelDetail.
    static void LevelStart(ModeOption mode_id, int level_id, int car_id);
    // Also sends level_up through LevelUp, so a caller that reports a win must not call LevelUp as
    // well, or the level is counted twice.
    static void LevelSuccess(ModeOption mode_id, int level_id, int car_id, int time);
    static void LevelFailTimeup(ModeOption mode_id, int level_id, int car_id, ControlVihecle control);
    // botIndex and control appear only in the per-level events, and Endless sends botIndex alone.
    static void LevelFailCrashed(ModeOption mode_id, int level_id, int car_id, int botIndex, ControlVihecle control);
    // failType ends up in an event name, so it should be a short fixed word without spaces.
    static void LevelRevive(ModeOption mode_id, int level_id, int car_id, const std::string& failType);
    // Takes the mode as a number, unlike the ModeOption operations above, so its mode_id values
    // have the other form.
    static void LevelFail(int mode_id, int level_id, int car_id, const std::string& failType);
    static void LevelRestart(int mode_id, int level_id, int car_id);
    // Not limited by LogLevelDetail. LevelSuccess calls it on each win.
    static void LevelUp(int level_id, int car_id);

    // Screens.
    static void ScreenWinX3(ModeOption mode_id, int level_id, int car_id);
    // These screen operations take mode, level and car as three ints in that order. The compiler
    // cannot notice a swap, and the numbers would land under the wrong keys.
    static void ScreenWinShow(int mode_id, int level_id, int car_id);
    static void ScreenWinNext(int mode_id, int level_id, int car_id);
    static void ScreenFail(int mode_id, int level_id, int car_id);
    static void ScreenFailResumeAds(int mode_id, int level_id, int car_id);
    static void ScreenFailReplay(int mode_id, int level_id, int car_id);
    static void ScreenFailHome(int mode_id, int level_id, int car_id);
    static void ScreenTimeup(int mode_id, int level_id, int car_id);
    static void ScreenTimeupContinueAds(int mode_id, int level_id, int car_id);
    static void ScreenTimeupHome(int mode_id, int level_id, int car_id);
    static void ScreenTimeupReplay(int mode_id, int level_id, int car_id);
    // Sends only the button's name, with neither mode nor level.
    static void ScreenHomeClick(const std::string& button);
    static void ScreenGetCarAds(const std::string& button, int mode_id, int level_id);

    // Garage, purchases, controls, retention, currencies.
    static void BuyCar(ModeOption mode_id, int level_id, int car_id, const std::string& type_buy);
    // type_buy is sent as "type_buy" and type as "Upgrade_Type"; mind the order of these two
    // strings.
    static void UpgradeSuccess(int level_id, int car_id, const std::string& type_buy, const std::string& type);
    // Here type is sent under "type_buy", while name goes under "name_item" and not under the
    // button key "name".
    static void BuyItem(const std::string& name, const std::string& type, int level_id);
    static void ClickButton(const std::string& name, int level_id);
    static void SelectControlType(ControlVihecle name);
    // day becomes part of the event name, so each new value is a new event.
    static void DayRetention(int day, int level_id);
    // The value is sent as a number, not as text like most ints in this catalogue.
    static void EarnVirtualCurrency(int value, const std::string& name);
    static void SpendVirtualCurrency(int value, const std::string& name);

    // Ads.
    static void BannerCall(const std::string& typeAds);
    static void BannerReady(const std::string& typeAds);
    // Codes are passed on as the ad SDK gave them, without translation.
    static void BannerCallFail(const std::string& typeAds, int errorCode);
    static void OpenadsCall();
    static void OpenadsReady();
    static void OpenadsShow();
    static void OpenadsShowSuccess();
    static void OpenadsNotReady();
    static void OpenadsFail(int errorCode);
    static void OpenadsShowFail(int errorCode);
    // Takes the ad's id where the other ad operations take a type, so native events cannot be
    // joined with them on "TypeAds".
    static void NativeCall(const std::string& adId);
    static void NativeReady(const std::string& adId);
    static void NativeImpression(const std::string& adId);
    static void NativeCallFail(const std::string& adId);
    static void InterCall(const std::string& typeAds);
    static void InterReady(const std::string& typeAds);
    static void InterCallFail(const std::string& typeAds, int errorCode);
    // Level comes before mode in the ad-show operations, the reverse of the level and screen ones.
    // Both are ints, so a swap goes unnoticed.
    static void InterShow(const std::string& typeAds, const std::string& place, int level_id, int mode_id);
    static void InterShowSuccess(const std::string& typeAds, const std::string& place, int level_id, int mode_id);
    static void InterShowNotReady(const std::string& typeAds, const std::string& place, int level_id, int mode_id);
    static void InterShowFail(const std::string& typeAds, const std::string& place, int level_id, int mode_id,
                              int errorCode);
    static void RewardCall(const std::string& typeAds);
    static void RewardReady(const std::string& typeAds);
    static void RewardCallFail(const std::string& typeAds, int errorCode);
    static void RewardShow(const std::string& typeAds, const std::string& place, int level_id, int mode_id);
    static void RewardShowSuccess(const std::string& typeAds, const std::string& place, int level_id, int mode_id);
    static void RewardShowNotReady(const std::string& typeAds, const std::string& place, int level_id, int mode_id);
    // The same arguments as the other show operations plus the SDK's code, which is sent last
    // under "Error".
    static void RewardShowFail(const std::string& typeAds, const std::string& place, int level_id, int mode_id,
                               int errorCode);
    // The in-game ad operations send the same three parameters, so an ad can be followed by id
    // from active to viewed or deactive.
    static void AdIngameActive(int adId, const std::string& adName, int level_id);
    static void AdIngameActiveFail(int adId, const std::string& adName, int level_id);
    static void AdIngameDeactive(int adId, const std::string& adName, int level_id);
    static void AdIngameViewed(int adId, const std::string& adName, int level_id);
    static void InitIrsSuccess();
    static void InitIrsFail(int errorCode);
    // In whole dollars, not millionths; PaidAdIos below takes millionths.
    static void TroasRevenue(double revenue);
    static void PaidAdIos(int64_t valueMicros, const std::string& currencyCode);

    // Revenue to attribution (not analytics; independent of AnalyticStatus).
    static void OnImpressAds(const sdk::ads::AdValue& value, const std::string& adType);
    // Amounts are in millionths of the given currency. adType does not reach the attribution
    // report.
    static void OnImpressAds(int64_t valueMicros, const std::string& currencyCode, const std::string& adType);
    // Also in millionths, for native ads whose value arrives as a bare number without an AdValue.
    static void OnImpressAdsAndroidNative(int64_t adValue, const std::string& currencyCode);
    // Tracking authorisation is not asked on this platform.
    static void LogATTStatus() {}

    // "07" for 7, "-01" for -1: the {0:00} form of the per-level names.
    static std::string TwoDigits(int level);
};
