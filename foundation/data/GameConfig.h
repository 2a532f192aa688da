#pragma once
// The game's tunables with their defaults. The data hub makes one and keeps it for the
// run; remote configuration overwrites fields by name through ApplyJsonToObject, on the
// main thread. Every ad switch is off by default, so ads appear only once scene data or
// remote configuration turns them on.
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

class GameConfig {
public:
    float aiScaleSpeedBase = 40;                  // read by nothing
    engine::DateTime startEventTimer = engine::DateTime::MinValue;  // event window start
    engine::DateTime eventEndTimer = engine::DateTime::Now();       // event window end (local)
    std::string levelUnlockConfig = "dual=6,endless=9,challenge=12";  // parsed by position by remote configuration
    int levelUnlockChallenge = 12;                // player level that opens Challenge
    int levelUnlockEndless = 9;
    int levelUnlockDual = 6;
    float nitroBaseValue = 25;                    // nitro stat / this = boost seconds
    float accelBaseValue = 60;                    // acceleration stat / this = drive-force curve shape
    float aiManagerZBotSize = 10;                 // m per road unit of the level tables
    float aiManagerScaleSpeedWithPlayer = 0.4f;
    float aiManagerTrapLengthActive = 12;         // road units
    bool useScaleAiSpeedWithPlayer = true;
    float upgradeScaleValue = 0.025f;             // stat gain per upgrade level
    float timeUpBuy = 30;                         // s added by "more time"
    float timeReviveAdd = 10;                     // s added on revive
    float BonusRate = 5000;                       // gold for rating the app
    float levelToShowRate = 6;
    int rentTime = 3;                             // races per rental
    float TimeAutoCloseAge = 15;                  // s
    float TimeShowCloseAge = 5;                   // s
    float DurationBetweenAds = 0;                 // s between interstitials
    bool ShowInter = true;
    bool UseAdmobInter = false;
    bool UseAdmobInterSplash = false;
    bool UseAdmobReward = false;
    bool UseAdmobBanner = false;
    bool UseAdmobMrec = false;
    float TimeFirstInter = 1;                     // s
    bool AdditionInter = true;                    // read by nothing
    bool UseAdverty = false;                      // read by nothing
    bool UseImmersive = false;                    // read by nothing
    int InterInteval = 0;                         // read by nothing
    int LogLevelDetail = 10;                      // per-level analytics up to this level
    float TimeLoadNative = 15;                    // s between native-banner refreshes
    float BannerSizeScale = 0.75f;
    int BannerSize = 240;
    int InterStartFromLevel = 6;
    bool DecreaseNaiveBanner = false;             // read by nothing
    std::string AdsConfig;                        // last remote "AdsConfig" JSON
    std::string AdsUnit;                          // last remote "AdsUnit" JSON
    std::string GameConfigs;                      // last remote "GameConfig" JSON
    int TimeLeftNativeAds = 0;                    // s
    int TimeVisibleClose = 0;                     // s
    int TimeEnableClose = 0;                      // s
    bool UseOpenAd = false;
    bool UseNative = false;

    // Overwrites the fields named by the keys of a JSON object (exact names; unknown keys
    // ignored). An empty text warns "JSON is empty!"; a text that is not a JSON object
    // changes nothing silently. A value that does not convert to its field's type keeps
    // the field and warns "Failed to assign value for field: <name>"; the other fields
    // still apply. Conversions are culture-independent, and a number that is not finite
    // in its field is refused.
    void ApplyJsonToObject(std::string_view json);
};
