/*
 * Builds a filled-in GameData whose car values follow from the car number, and flattens a GameData
 * into text. The walk goes through the record from top to bottom and hands a growing path prefix
 * to the helpers for cars, item lists and results, which write into one shared stream through the
 * Line overloads. The order of the calls is the order of the output, and callers compare the whole
 * text, so moving a call changes the result. An absent result becomes a single null line instead
 * of being left out.
 */
#pragma once
// Save records for tests and benchmarks, and a text dump of a record in the format of
// tools/nrbf-peer's "dump" (one "path = value" line per field, floats as bits, dates as
// ticks and kind), so that two records, or our record and the peer's, compare line by line.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "foundation/data/GameData.h"

namespace savefixtures {

// A player some way into the game, with `cars` cars whose item lists are partly owned.
inline GameData MakeRecord(int cars) {
    GameData g;
    g.goldCollected = 48210;
    g.diamondCollected = 75;
    g.currentLevel = 23;
    g.nitroCollected = 4;
    g.plateNumberString = "TL-7781";
    g.controlVihecle = ControlVihecle::Left;
    g.CurrentCarIndex = cars > 1 ? 2 : 1;
    g.chooseLang = g.chooseAge = true;
    g.dayLogin = 6;
    g.lastLogin = engine::DateTime(2024, 5, 1, 7, 45, 12, engine::DateTimeKind::Utc);
    g.freeSpin = 2;
    g.currentLevelChallenge = 5;
    g.playerLevel = 9;
    g.currentExp = 120.25f;
    g.currentLevelEvent = 4;
    g.eventClaimSaveData = 0b1011;
    g.tutorialSaveData = 0x1F;
    g.lastLoseEvent = engine::DateTime(2024, 5, 1, 21, 0, 0, engine::DateTimeKind::Local);
    g.eventPlayerName = "Player 42";
    // These lines dereference without a check, so they rely on a default GameData already holding
    // levelResultDatas and its results.
    g.levelResultDatas->totalMissionPlay = 30;
    g.levelResultDatas->missionResult->loseCrash = 1;
    g.levelResultDatas->endlessResult->maxDistance = 5100;
    g.levelResultDatas->eventResult->SetWinStreak(3);
    g.levelResultDatas->dualResult->SetLosePoint(-2.0f);
    g.currentLevelDual = 3;
    g.currentEventCount = 8;
    g.aiRandomSpeedSaveData = 0x2A;
    const char* upgrades[] = {"max_speed", "accel", "handling", "nitro"};
    // Car ids start at 1. Cars 1 to 3 are owned, car 4 is rented and later ones are neither, so a
    // record needs at least five cars to show all three states.
    for (int c = 1; c <= cars; ++c) {
        CarModelSaveData car;
        car.id = c;
        car.isOwner = c <= 3;
        car.isRented = c == 4;
        car.rentCount = c % 3;
        car.adsCount = c % 5;
        car.currentColorIndex = 1 + c % 4;
        car.currentWheelIndex = 1;
        car.currentPlateIndex = 2;
        car.currentBodykitIndex = c % 2;
        car.currentRimIndex = 3;
        // Levels stay within 0 to 3 and so never pass the maximum of 3. For car 2 and u = 3 the
        // level is (2 + 3) % 4 = 1 and the base value 90 + 5 + 3 = 98. The base values are
        // multiples of 0.5, which a float holds exactly at this size, so their bits don't depend
        // on rounding.
        for (int u = 0; u < 4; ++u)
            car.upgrade.push_back({upgrades[u], u, (c + u) % 4, 3, 90.0f + 2.5f * float(c) + float(u)});
        // The limit equals currentColorIndex, so the chosen colour is the last owned one: car 2
        // owns colours 1 to 3 and uses 3, car 4 owns and uses only colour 1.
        for (int i = 1; i <= 10; ++i) car.color.push_back({{i, i <= c % 4 + 1}});
        for (int i = 1; i <= 6; ++i) car.wheel.push_back({{i, i == 1}});
        for (int i = 1; i <= 5; ++i) car.plate.push_back({{i, i <= 2}});
        for (int i = 1; i <= 3; ++i) car.bodyKit.push_back({{i, false}});
        // Rims 3 and 6 are owned, which covers the currentRimIndex of 3 set above.
        for (int i = 1; i <= 8; ++i) car.rim.push_back({{i, i % 3 == 0}});
        g.carDatas.push_back(std::move(car));
    }
    return g;
}

// Good for one record only: the stream is never cleared, so a second Dump on the same object would
// return both texts joined.
class Dumper {
public:
    std::string Dump(const GameData& g) {
        const std::string p = "GameData";
        Line(p + ".canShowRate", g.canShowRate);
        Line(p + ".goldCollected", g.goldCollected);
        Line(p + ".diamondCollected", g.diamondCollected);
        Line(p + ".currentLevel", g.currentLevel);
        Line(p + ".nitroCollected", g.nitroCollected);
        Line(p + ".plateNumberString", g.plateNumberString);
        Line(p + ".controlVihecle", static_cast<int>(g.controlVihecle));
        Line(p + ".CurrentCarIndex", g.CurrentCarIndex);
        // The cast is needed: a size_t converts equally well to bool, int and float, so the call
        // to Line would be ambiguous and not compile.
        Line(p + ".carDatas.count", static_cast<int>(g.carDatas.size()));
        for (size_t i = 0; i < g.carDatas.size(); ++i) Car(p + ".carDatas[" + std::to_string(i) + "]", g.carDatas[i]);
        Line(p + ".chooseLang", g.chooseLang);
        Line(p + ".chooseAge", g.chooseAge);
        Line(p + ".dayLogin", g.dayLogin);
        Line(p + ".lastLogin", g.lastLogin);
        Line(p + ".freeSpin", g.freeSpin);
        Line(p + ".currentLevelChallenge", g.currentLevelChallenge);
        Line(p + ".playerLevel", g.playerLevel);
        Line(p + ".currentExp", g.currentExp);
        Line(p + ".currentLevelEvent", g.currentLevelEvent);
        Line(p + ".eventClaimSaveData", g.eventClaimSaveData);
        Line(p + ".tutorialSaveData", g.tutorialSaveData);
        Line(p + ".lastLoseEvent", g.lastLoseEvent);
        Line(p + ".eventPlayerName", g.eventPlayerName);
        // A missing object gives one line and no child paths, so it can't be mistaken for one
        // whose fields are all zero.
        if (!g.levelResultDatas) Null(p + ".levelResultDatas");
        else Results(p + ".levelResultDatas", *g.levelResultDatas);
        Line(p + ".currentLevelDual", g.currentLevelDual);
        Line(p + ".currentEventCount", g.currentEventCount);
        Line(p + ".firstOpen", g.firstOpen);
        Line(p + ".aiRandomSpeedSaveData", g.aiRandomSpeedSaveData);
        Line(p + ".aiRandomSpeedSaveDataEvent", g.aiRandomSpeedSaveDataEvent);
        return out_.str();
    }

private:
    void Null(const std::string& path) { out_ << path << " = null\n"; }
    // A plain const char* would land in this overload, because pointer to bool beats the
    // conversion to std::string; pass text as std::string.
    void Line(const std::string& path, bool v) { out_ << path << " = " << (v ? "true" : "false") << "\n"; }
    void Line(const std::string& path, int v) { out_ << path << " = " << v << "\n"; }
    // Writing the bits makes the comparison exact and independent of decimal formatting: 120.25
    // becomes f:42f08000, and 0 and -0 differ.
    void Line(const std::string& path, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", bits);
        out_ << path << " = f:" << buf << "\n";
    }
    void Line(const std::string& path, const engine::DateTime& d) {
        const char* kind = d.Kind() == engine::DateTimeKind::Utc     ? "Utc"
                           : d.Kind() == engine::DateTimeKind::Local ? "Local"
                                                                     : "Unspecified";
        out_ << path << " = " << d.Ticks() << ":" << kind << "\n";
    }
    // ASCII as it is, everything else as \u{hex} code points (the text is valid UTF-8).
    void Line(const std::string& path, const std::string& s) {
        out_ << path << " = \"";
        for (size_t i = 0; i < s.size();) {
            unsigned char b = static_cast<unsigned char>(s[i]);
            uint32_t cp = b;
            size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (len > 1) cp = b & (0xFF >> (len + 1));
            // The check against the size stops a sequence cut off at the end of the string from
            // reading past it.
            for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            i += len;
            if (cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\') out_ << static_cast<char>(cp);
            else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "\\u{%X}", cp);
                out_ << buf;
            }
        }
        out_ << "\"\n";
    }
    // Works for any element type with id and isOwner. The count comes first, so an empty list
    // still leaves a line.
    template <typename Item>
    void Items(const std::string& path, const std::vector<Item>& items) {
        Line(path + ".count", static_cast<int>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string q = path + "[" + std::to_string(i) + "]";
            Line(q + ".id", items[i].id);
            Line(q + ".isOwner", items[i].isOwner);
        }
    }
    void Car(const std::string& p, const CarModelSaveData& c) {
        Line(p + ".isRented", c.isRented);
        Line(p + ".rentCount", c.rentCount);
        Line(p + ".adsCount", c.adsCount);
        Line(p + ".currentColorIndex", c.currentColorIndex);
        Line(p + ".currentWheelIndex", c.currentWheelIndex);
        Line(p + ".currentPlateIndex", c.currentPlateIndex);
        Line(p + ".currentBodykitIndex", c.currentBodykitIndex);
        Line(p + ".currentRimIndex", c.currentRimIndex);
        Line(p + ".upgrade.count", static_cast<int>(c.upgrade.size()));
        for (size_t i = 0; i < c.upgrade.size(); ++i) {
            const std::string q = p + ".upgrade[" + std::to_string(i) + "]";
            Line(q + ".name", c.upgrade[i].name);
            Line(q + ".id", c.upgrade[i].id);
            Line(q + ".level", c.upgrade[i].level);
            Line(q + ".maxLevel", c.upgrade[i].maxLevel);
            Line(q + ".valueBase", c.upgrade[i].valueBase);
        }
        Items(p + ".color", c.color);
        Items(p + ".wheel", c.wheel);
        Items(p + ".plate", c.plate);
        Items(p + ".bodyKit", c.bodyKit);
        Items(p + ".rim", c.rim);
        // A car's own id and isOwner come after its lists; this place is part of the format being
        // compared.
        Line(p + ".id", c.id);
        Line(p + ".isOwner", c.isOwner);
    }
    // Reads the stored fields directly, because winPoint() and losePoint() replace a stored 0 with
    // 0.1 or -1 and would hide what the record really holds.
    void Play(const std::string& p, const std::optional<UserPlayResult>& r) {
        if (!r) return Null(p);
        Line(p + "._winPoint", r->_winPoint);
        Line(p + "._losePoint", r->_losePoint);
        Line(p + "._winStreak", r->_winStreak);
        Line(p + "._loseStreak", r->_loseStreak);
        Line(p + ".totalWin", r->totalWin);
        Line(p + ".totalLose", r->totalLose);
    }
    void Results(const std::string& p, const LevelResultDatas& r) {
        Line(p + ".totalMissionPlay", r.totalMissionPlay);
        if (!r.missionResult) Null(p + ".missionResult");
        else {
            Line(p + ".missionResult.loseCrash", r.missionResult->loseCrash);
            Line(p + ".missionResult.loseTimeout", r.missionResult->loseTimeout);
        }
        if (!r.endlessResult) Null(p + ".endlessResult");
        else {
            Line(p + ".endlessResult.maxDistance", r.endlessResult->maxDistance);
            Line(p + ".endlessResult.timePlay", r.endlessResult->timePlay);
        }
        Play(p + ".eventResult", r.eventResult);
        Play(p + ".dualResult", r.dualResult);
    }

    std::ostringstream out_;
};

inline std::string Dump(const GameData& g) { return Dumper().Dump(g); }

} // namespace savefixtures
