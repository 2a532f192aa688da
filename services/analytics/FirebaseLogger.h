#pragma once
// The analytics event logger. For now a stand-in: no analytics service is started, so
// each event is written as one debug log line "[FirebaseLogger] Name k=v ..." and goes
// nowhere else; the analytics issue sends them to the analytics stand-in. Fire and
// forget; main thread.
#include "foundation/data/ControlVihecle.h"
#include "foundation/data/ModeOption.h"

#include <cstdint>
#include <string>

namespace sdk::ads {
struct AdValue;
}

class FirebaseLogger {
public:
    static void LevelStart(ModeOption mode_id, int level_id, int car_id);
    static void LevelSuccess(ModeOption mode_id, int level_id, int car_id, int time);
    static void LevelFailTimeup(ModeOption mode_id, int level_id, int car_id, ControlVihecle control);
    static void LevelFailCrashed(ModeOption mode_id, int level_id, int car_id, int botIndex, ControlVihecle control);
    static void LevelRevive(ModeOption mode_id, int level_id, int car_id, const std::string& failType);
    static void BuyCar(ModeOption mode_id, int level_id, int car_id, const std::string& type_buy);
    static void UpgradeSuccess(int level_id, int car_id, const std::string& type_buy, const std::string& type);
    static void ScreenWinX3(ModeOption mode_id, int level_id, int car_id);
    static void SelectControlType(ControlVihecle name);

    // Ads: interstitial and rewarded loads and shows, app-open ads, paid impressions.
    static void InterCall(const std::string& typeAds);
    static void InterReady(const std::string& typeAds);
    static void InterCallFail(const std::string& typeAds, int errorCode);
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
    static void RewardShowFail(const std::string& typeAds, const std::string& place, int level_id, int mode_id,
                               int errorCode);
    static void OpenadsCall();
    static void OpenadsReady();
    static void OpenadsFail(int errorCode);
    static void OpenadsShow();
    static void OpenadsNotReady();
    static void OpenadsShowSuccess();
    static void OpenadsShowFail(int errorCode);
    // Ad revenue to install attribution (not an analytics event).
    static void OnImpressAds(const sdk::ads::AdValue& value, const std::string& adType);
};
