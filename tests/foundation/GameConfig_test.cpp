// Tunables: their defaults and the overwrite from remote JSON, field by field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "foundation/data/GameConfig.h"
#include "foundation/data/LocalConfig.h"

namespace {

TEST(GameConfig, DefaultsKeepEveryAdOffAndTheUnlockLevels) {
    GameConfig c;
    EXPECT_EQ(c.levelUnlockDual, 6);
    EXPECT_EQ(c.levelUnlockEndless, 9);
    EXPECT_EQ(c.levelUnlockChallenge, 12);
    // The text repeats the three levels above, so a changed default has to be changed in both
    // places.
    EXPECT_EQ(c.levelUnlockConfig, "dual=6,endless=9,challenge=12");
    for (bool adSwitch : {c.UseAdmobInter, c.UseAdmobInterSplash, c.UseAdmobReward, c.UseAdmobBanner, c.UseAdmobMrec,
                          c.UseOpenAd, c.UseNative})
        EXPECT_FALSE(adSwitch);
    // Unlike the ad switches above, this one is on by default, so later cases set it to false to
    // see an effect.
    EXPECT_TRUE(c.ShowInter);
    EXPECT_FLOAT_EQ(c.upgradeScaleValue, 0.025f);
    EXPECT_EQ(c.BannerSize, 240);
    // MinValue is the default date; the cases below rely on it to recognise that a bad date was
    // refused.
    EXPECT_EQ(c.startEventTimer, engine::DateTime::MinValue);
    EXPECT_EQ(LocalConfig::sceneName, std::vector<std::string>{"TestScene"});
}

// One JSON text applied to a new GameConfig: holds tests the resulting values, and refused names
// the field that must be reported. With nullptr no failure may be logged at all.
struct Case {
    const char* json;
    std::function<bool(const GameConfig&)> holds;
    const char* refused;  // field named in the warning, or nullptr
};

TEST(GameConfig, ApplyJsonConvertsEachFieldOnItsOwn) {
    // The same JSON value can suit one type and not another. Whole-number fields round a fraction,
    // so 2.5 gives 2 and 3.5 gives 4, but the text "2.5" is refused while "7" is taken. 3000000000
    // exceeds the int maximum of 2147483647. null is refused for a number yet empties a text
    // field, and true becomes 1 or "True". A refused field keeps its default, such as 3 for
    // rentTime.
    const Case cases[] = {
        {R"({"ShowInter": false, "rentTime": 5, "noSuchField": 1})",
         [](auto& c) { return !c.ShowInter && c.rentTime == 5; }, nullptr},
        {R"({"rentTime": 2.5})", [](auto& c) { return c.rentTime == 2; }, nullptr},  // ties to even
        {R"({"rentTime": 3.5})", [](auto& c) { return c.rentTime == 4; }, nullptr},
        {R"({"rentTime": "7"})", [](auto& c) { return c.rentTime == 7; }, nullptr},
        {R"({"rentTime": true})", [](auto& c) { return c.rentTime == 1; }, nullptr},
        {R"({"rentTime": "2.5"})", [](auto& c) { return c.rentTime == 3; }, "rentTime"},
        {R"({"rentTime": 3000000000})", [](auto& c) { return c.rentTime == 3; }, "rentTime"},
        {R"({"rentTime": null})", [](auto& c) { return c.rentTime == 3; }, "rentTime"},
        {R"({"BannerSize": {}})", [](auto& c) { return c.BannerSize == 240; }, "BannerSize"},
        {R"({"BannerSize": [1]})", [](auto& c) { return c.BannerSize == 240; }, "BannerSize"},
        {R"({"upgradeScaleValue": "0.05"})", [](auto& c) { return c.upgradeScaleValue == 0.05f; }, nullptr},
        {R"({"upgradeScaleValue": 2})", [](auto& c) { return c.upgradeScaleValue == 2.0f; }, nullptr},
        {R"({"nitroBaseValue": 1e300})", [](auto& c) { return c.nitroBaseValue == 25; }, "nitroBaseValue"},
        {R"({"nitroBaseValue": "NaN"})", [](auto& c) { return c.nitroBaseValue == 25; }, "nitroBaseValue"},
        {R"({"nitroBaseValue": "Infinity"})", [](auto& c) { return c.nitroBaseValue == 25; }, "nitroBaseValue"},
        {R"({"nitroBaseValue": "0,5"})", [](auto& c) { return c.nitroBaseValue == 25; }, "nitroBaseValue"},
        {R"({"UseAdmobInter": 1, "UseAdmobMrec": "TRUE", "ShowInter": 0})",
         [](auto& c) { return c.UseAdmobInter && c.UseAdmobMrec && !c.ShowInter; }, nullptr},
        {R"({"UseOpenAd": "yes"})", [](auto& c) { return !c.UseOpenAd; }, "UseOpenAd"},
        {R"({"AdsConfig": 12, "AdsUnit": true, "levelUnlockConfig": null})",
         [](auto& c) { return c.AdsConfig == "12" && c.AdsUnit == "True" && c.levelUnlockConfig.empty(); }, nullptr},
        {R"({"GameConfigs": 0.5})", [](auto& c) { return c.GameConfigs == "0.5"; }, nullptr},
        {R"({"AdsConfig": {"a": 1}})", [](auto& c) { return c.AdsConfig.empty(); }, "AdsConfig"},
        {R"({"startEventTimer": "06/14/2024 8:30 PM"})",
         [](auto& c) { return c.startEventTimer == engine::DateTime(2024, 6, 14, 20, 30, 0); }, nullptr},
        {R"({"eventEndTimer": "2024-06-21T18:00:00"})",
         [](auto& c) { return c.eventEndTimer == engine::DateTime(2024, 6, 21, 18, 0, 0); }, nullptr},
        {R"({"startEventTimer": 5})", [](auto& c) { return c.startEventTimer == engine::DateTime::MinValue; },
         "startEventTimer"},
        {R"({"startEventTimer": "14/06/2024 8:30 PM"})",
         [](auto& c) { return c.startEventTimer == engine::DateTime::MinValue; }, "startEventTimer"},
        {R"({"showinter": false})", [](auto& c) { return c.ShowInter; }, nullptr},  // names are exact
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // Each case starts from the defaults, so a value accepted earlier cannot make a later
        // check pass.
        GameConfig config;
        config.ApplyJsonToObject(c.json);
        EXPECT_TRUE(c.holds(config)) << c.json;
        if (c.refused) {
            // Exactly one line per refused field: neither silence nor a repeated report is
            // accepted.
            EXPECT_EQ(log.Count(std::string("[GameConfig] Failed to assign value for field: ") + c.refused), 1u) << c.json;
        } else {
            // This also covers unknown names: noSuchField and the lower-case showinter are skipped
            // without a warning.
            EXPECT_FALSE(log.Contains("Failed to assign")) << c.json;
        }
    }
}

TEST(GameConfig, BadFieldDoesNotStopTheOthers) {
    engine::LogCapture log;
    GameConfig c;
    // Bad and good fields alternate, so stopping at the first error would leave rentTime at 3 and
    // UseNative off. The two bad ones, BannerSize and timeUpBuy, account for the two warnings.
    c.ApplyJsonToObject(R"({"BannerSize": {}, "rentTime": 9, "timeUpBuy": "x", "UseNative": true})");
    EXPECT_EQ(c.BannerSize, 240);
    EXPECT_EQ(c.rentTime, 9);
    EXPECT_EQ(c.timeUpBuy, 30);
    EXPECT_TRUE(c.UseNative);
    EXPECT_EQ(log.Count("Failed to assign value for field: "), 2u);
}

// Readers divide by these or take them as lengths: a remote 0, a negative row size or an
// absurd count is refused where it enters, with one line each, and the old value stays.
TEST(GameConfig, ValuesOutsideTheirFieldsRangeAreRefusedAndTheOldOnesKept) {
    // These values convert without trouble and fail only the range check, which logs "refused" and
    // not "Failed to assign". For example, -2147483648 still fits an int, and the text "0" is
    // turned into a number before it is judged.
    struct Range {
        const char* json;
        const char* field;
        // Returns double so that int and float fields fit in one table; kept holds the field's
        // default.
        std::function<double(const GameConfig&)> read;
        double kept;
    } const cases[] = {
        {R"({"nitroBaseValue": 0})", "nitroBaseValue", [](const GameConfig& c) { return c.nitroBaseValue; }, 25},
        {R"({"accelBaseValue": -60})", "accelBaseValue", [](const GameConfig& c) { return c.accelBaseValue; }, 60},
        {R"({"aiManagerZBotSize": 0})", "aiManagerZBotSize", [](const GameConfig& c) { return c.aiManagerZBotSize; }, 10},
        {R"({"rentTime": -2147483648})", "rentTime", [](const GameConfig& c) { return c.rentTime; }, 3},
        {R"({"levelUnlockDual": 0})", "levelUnlockDual", [](const GameConfig& c) { return c.levelUnlockDual; }, 6},
        {R"({"TimeLoadNative": "0"})", "TimeLoadNative", [](const GameConfig& c) { return c.TimeLoadNative; }, 15},
    };
    for (const Range& c : cases) {
        SCOPED_TRACE(c.json);
        GameConfig config;
        engine::LogCapture log;
        config.ApplyJsonToObject(c.json);
        EXPECT_DOUBLE_EQ(c.kept, c.read(config));
        EXPECT_EQ(1u, log.Count(std::string("[GameConfig] refused ") + c.field));
    }
    // Values inside the range pass through the same check unchanged; 12.5 also shows that
    // aiManagerZBotSize keeps its fraction.
    GameConfig config;
    config.ApplyJsonToObject(R"({"nitroBaseValue": 30, "rentTime": 5, "aiManagerZBotSize": 12.5})");
    EXPECT_FLOAT_EQ(30, config.nitroBaseValue);
    EXPECT_EQ(5, config.rentTime);
    EXPECT_FLOAT_EQ(12.5f, config.aiManagerZBotSize);
}

TEST(GameConfig, TextThatIsNotAnObjectChangesNothing) {
    // The flag tells whether the empty-text warning is expected. Only "" gives it; an array, a
    // bare number, cut-off JSON and plain words are all ignored in silence.
    const std::pair<const char*, bool> cases[] = {
        {"", true},  // warns
        {"[1, 2]", false},
        {"{\"rentTime\": ", false},
        {"42", false},
        {"not json", false},
    };
    for (auto [text, warns] : cases) {
        engine::LogCapture log;
        GameConfig c;
        c.ApplyJsonToObject(text);
        // rentTime stands in for the whole config here: the cut-off text names it, and 3 is its
        // default.
        EXPECT_EQ(c.rentTime, 3) << text;
        EXPECT_EQ(log.Contains("[GameConfig] JSON is empty!"), warns) << text;
        // Counts all captured lines, so a message with any other wording would fail the silent
        // cases too.
        EXPECT_EQ(log.Lines().size(), warns ? 1u : 0u) << text;
    }
}

} // namespace
