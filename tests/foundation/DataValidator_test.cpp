// Checks over the shipped data: the catalogue files and the eight level tables as the
// game reads them from resources/. A failure names the file and the entry to fix.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "foundation/data/Catalogue.h"
#include "foundation/data/LevelTables.h"
#include "scenes/TemplateNames.h"

namespace {

// The shipped catalogue and the level tables are loaded once for the whole suite, and every test
// then reads the same static objects without changing them. Messages logged during the load are
// kept so that one test can demand a silent load. The other tests check numbering, ranges,
// template names and references between files, and attach the entry's name to each failure. Daily
// rewards and the event ladder are read again as raw JSON, since their entries are compared with
// the cars they name.
constexpr int kMaskFlags = 32;  // the save keeps event claims and rival draws in 32-bit masks

class ShippedData : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, which is why the data it
    // fills is static. The resource roots must be set before anything is loaded.
    static void SetUpTestSuite() {
        engine::Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources"});
        // The capture starts ahead of the first load so that it sees the messages of all parsers.
        // It ends with this method, so the texts are copied out at the bottom.
        engine::LogCapture log;
        catalogueLoaded = catalogue.Load();
        tables.ParseLevelDataMission(LevelTables::SourceText({}, tables.filenameLevelData));
        tables.ParseTrapData(LevelTables::SourceText({}, tables.filenameTrapData));
        tables.ParseLevelDataEndless(LevelTables::SourceText({}, tables.filenameLevelEndlessData));
        tables.ParseChallangePartData(LevelTables::SourceText({}, tables.filenameChallengePartData));
        tables.ParseChallengeLevelData(LevelTables::SourceText({}, tables.filenameChallengeLevelData));
        tables.ParseSpecialLevelData(LevelTables::SourceText({}, tables.filenameSpecialLevelData));
        tables.ParseEventLevelData(LevelTables::SourceText({}, tables.filenameEventLevelData));
        tables.ParseDualLevelData(LevelTables::SourceText({}, tables.filenameDualLevelData));
        for (const auto& line : log.Lines()) loadMessages.push_back(line.text);
    }

    // A file that cannot be read gives a null value, and text that does not parse gives a
    // discarded one, because exceptions are switched off in the call. In both cases is_object() is
    // false, so a caller has one check to make.
    static nlohmann::json ReadJson(const std::string& path) {
        auto text = engine::Resources::LoadText(path);
        if (!text) return nullptr;
        return nlohmann::json::parse(*text, nullptr, false);
    }

    // Every trap entry of every table, with where it comes from.
    template <class F>
    static void ForEachTrap(F check) {
        // Mission and Special rows hold their traps directly, while Endless and Challenge keep
        // pieces or parts grouped by difficulty and need one loop more. The text passed along is
        // what a failure prints to lead to the entry.
        for (const auto& l : tables.levelDatas)
            for (const auto& t : l.trapDetail) check(t, "LevelData row " + l.name);
        for (const auto& l : tables.specialLevelDatasList)
            for (const auto& t : l.trapDetail) check(t, "SpecialLevelData level " + std::to_string(l.index));
        for (const auto& [d, pieces] : tables.levelEndlessDatas)
            for (const auto& p : pieces)
                for (const auto& t : p.trapDetail) check(t, "LevelDataEndless difficulty " + std::to_string(d));
        for (const auto& [d, parts] : tables.challengePartDataList)
            for (const auto& p : parts)
                for (const auto& t : p.trapDetail) check(t, "ChallengePartData difficulty " + std::to_string(d));
    }

    static inline Catalogue catalogue;
    static inline bool catalogueLoaded = false;
    static inline LevelTables tables;
    static inline std::vector<std::string> loadMessages;
};

TEST_F(ShippedData, LoadsWithoutAMessage) {
    EXPECT_TRUE(catalogueLoaded);
    // The message part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(loadMessages.empty()) << loadMessages.front();
}

TEST_F(ShippedData, CarsAreNumberedAndComplete) {
    const auto& cars = catalogue.cars.listCars;
    ASSERT_GE(cars.size(), 12u);
    std::set<CarClass> classes;
    std::set<UnlockType> unlocks;
    for (size_t i = 0; i < cars.size(); ++i) {
        const CarModel& car = cars[i];
        SCOPED_TRACE("CarData car " + std::to_string(i + 1) + " " + car.name);
        // Ids have to run 1, 2, 3 without a gap: other data names a car by its number, and the
        // lookup takes entry id - 1.
        EXPECT_EQ(car.carId, static_cast<int>(i) + 1);
        // The first numberCarDefault cars, and no others, are owned from the start.
        EXPECT_EQ(car.isOwner, car.carId <= catalogue.cars.numberCarDefault);
        classes.insert(car.carClass);
        unlocks.insert(car.unlockType);
        EXPECT_GE(car.star, 0);
        EXPECT_LE(car.star, 5);
        EXPECT_GE(car.unlockPrice, 0);

        // Four lines in total and each of the four names found means that there is no extra,
        // missing or repeated line.
        ASSERT_EQ(car.upgrade.size(), 4u);
        for (const char* name : {"max_speed", "accel", "handling", "nitro"}) {
            const UpgradeItem* line = car.FindUpgrade(name);
            // The test has to stop here when a line is missing, since the next checks read through
            // the pointer.
            ASSERT_NE(line, nullptr) << name;
            EXPECT_GT(line->maxLevel, 0) << name;
            EXPECT_TRUE(std::isfinite(line->valueBase) && line->valueBase > 0) << name;
        }

        const CarItemPrice& p = car.itemPricesList;
        // Prices are matched with items by position, so each price list needs exactly as many
        // entries as its catalogue.
        EXPECT_EQ(p.rimPrice.size(), catalogue._rimList.listRims.size());
        EXPECT_EQ(p.wheelPrice.size(), catalogue._wheelList.listWheels.size());
        EXPECT_EQ(p.bodyKitPrice.size(), catalogue._bodyKitList.listBody.size());
        // Colour ids count from 1, which makes the size of the list itself a valid id.
        EXPECT_GE(car._defaultColorID, 1);
        EXPECT_LE(car._defaultColorID, static_cast<int>(catalogue._colorList.listColor.size()));

        EXPECT_TRUE(TemplateNames::IsKnown(car.carRace)) << car.carRace;
        EXPECT_TRUE(TemplateNames::IsKnown(car.carGarage)) << car.carGarage;
        // A car may have no rival template; only a name that is given has to exist.
        EXPECT_TRUE(car.carAI.empty() || TemplateNames::IsKnown(car.carAI)) << car.carAI;
    }
    EXPECT_EQ(classes.size(), 6u) << "classes A to SS";
    // Each way of unlocking must be used by at least one car, so that none of them is left without
    // a reward.
    for (UnlockType u : {UnlockType::Gold, UnlockType::Diamond, UnlockType::Level, UnlockType::Reward,
                         UnlockType::DailyLogin, UnlockType::IAP, UnlockType::Events})
        EXPECT_TRUE(unlocks.count(u)) << ToString(u);
}

// Shared check for the five item catalogues. Ids must count from 1, and the bonus must lie on a
// straight line: with a base of 2 and a scale of 0.5 the third item needs 2 + 0.5 * 2 = 3. The
// caller passes a function that returns the item's template name, or nothing when the kind has
// none.
template <class Item, class Template>
void CheckItems(const char* file, const std::vector<Item>& items, ExtraPowerType kindPower, float base, float scale,
                Template templateOf) {
    // An ASSERT in a helper leaves only the helper, so the test goes on with the next catalogue.
    ASSERT_FALSE(items.empty()) << file;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        SCOPED_TRACE(std::string(file) + " item " + std::to_string(i + 1));
        EXPECT_EQ(item.itemId, static_cast<int>(i) + 1);
        // Kinds without a bonus pass None, and their power fields are then not looked at.
        if (kindPower != ExtraPowerType::None) {
            EXPECT_EQ(item.powerType, kindPower);
            EXPECT_FLOAT_EQ(item.extraPower, base + scale * static_cast<float>(i));
        }
        if (auto name = templateOf(item)) {
            EXPECT_TRUE(TemplateNames::IsKnown(*name)) << *name;
        }
    }
}

TEST_F(ShippedData, ItemCataloguesAreNumberedWithTheirBonusLine) {
    // The return type is written out because nullopt alone would not give the optional string that
    // CheckItems tests and reads.
    auto noTemplate = [](const auto&) -> std::optional<std::string> { return std::nullopt; };
    CheckItems("ColorDatas", catalogue._colorList.listColor, ExtraPowerType::None, 0, 0, noTemplate);
    // A colour has no template name to look up; it needs both of its materials instead.
    for (const auto& c : catalogue._colorList.listColor) EXPECT_TRUE(c.materialList1 && c.materialOnRace) << c.name;
    CheckItems("PlateData", catalogue._plateList.listPlate, ExtraPowerType::None, 0, 0,
               [](const PlateModel& p) { return std::optional(p.prefab); });
    const RimData& rims = catalogue._rimList;
    CheckItems("RimData", rims.listRims, rims.powerType, rims.powerBase, rims.powerScale,
               [](const RimModel& r) { return std::optional(r.rim); });
    const WheelData& tyres = catalogue._wheelList;
    CheckItems("WheelData", tyres.listWheels, tyres.powerType, tyres.powerBase, tyres.powerScale,
               [](const TireModel& t) { return std::optional(t.wheel); });
    const BodyKitData& kits = catalogue._bodyKitList;
    CheckItems("BodyKitData", kits.listBody, kits.powerType, kits.powerBase, kits.powerScale,
               [](const SpoilerModel& s) { return std::optional(s.bodyKit); });
}

TEST_F(ShippedData, PlayerLevelsAiCarsAndTuning) {
    const auto& levels = catalogue.playerExpDataBase.playerLevelConditions;
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        // Numbers must follow the position, since a player level finds its condition by its place
        // in the table.
        EXPECT_EQ(levels[i].index, static_cast<int>(i) + 1);
        // A condition of 0 would let a level be passed without any experience.
        EXPECT_GT(levels[i].condition, 0) << "PlayerExpData level " << i + 1;
    }

    // Pairs of group and kind are collected, and all 2 * 5 = 10 combinations must turn up. A
    // missing one would leave a list of rival cars empty for that group.
    std::set<std::pair<BotId, BotType>> kinds;
    for (const auto& ai : catalogue._aIDatas.listAI) {
        EXPECT_TRUE(TemplateNames::IsKnown(ai.prefab)) << "AIDatas " << ai.name << ": " << ai.prefab;
        kinds.insert({ai.botId, ai.botType});
    }
    for (BotId id : {BotId::Default, BotId::Event})
        for (BotType type : {BotType::Random, BotType::A, BotType::B, BotType::C, BotType::Turn})
            EXPECT_TRUE(kinds.count({id, type})) << "no " << ToString(id) << " car of kind " << ToString(type);

    EXPECT_FALSE(catalogue.aiDiffRandomList.empty());
    // Each entry of this list needs a draw flag of its own, and the flags are saved as the bits of
    // one mask.
    EXPECT_LE(catalogue.aiDiffRandomList.size(), static_cast<size_t>(kMaskFlags));
    EXPECT_FALSE(catalogue.levelCustomConfigs.empty());
    for (const auto& c : catalogue.levelCustomConfigs) EXPECT_TRUE(c.crashCount >= 0 && c.timeOutCount >= 0);
}

TEST_F(ShippedData, DailyRewardsAndEventLadderNameTheirCars) {
    const auto& cars = catalogue.cars.listCars;
    // Numbers outside 1 to the size of the list give a null pointer, including the 0 used when an
    // entry has no number.
    auto car = [&](int id) -> const CarModel* { return id >= 1 && id <= static_cast<int>(cars.size()) ? &cars[id - 1] : nullptr; };

    nlohmann::json daily = ReadJson("Catalogue/DailyRewardDatabase");
    // The order of the two checks matters: the second one indexes the value, which is only allowed
    // on an object. A missing "rewards" then reads as null and fails as well.
    ASSERT_TRUE(daily.is_object() && daily["rewards"].is_array());
    std::set<int> dailyCars;
    for (size_t i = 0; i < daily["rewards"].size(); ++i) {
        const auto& r = daily["rewards"][i];
        // Days count from 1, so the default of 0 makes an entry without an index fail.
        EXPECT_EQ(r.value("index", 0), static_cast<int>(i) + 1);
        if (r.value("Type", "") != "NEWCAR") continue;
        const CarModel* c = car(r.value("amount", 0));
        ASSERT_NE(c, nullptr) << "daily reward day " << i + 1;
        EXPECT_EQ(c->unlockType, UnlockType::DailyLogin) << c->name;
        // For a daily login car the price field holds the day on which it is given, so it has to
        // agree with the position in this list: the seventh reward needs a 7.
        EXPECT_EQ(c->unlockPrice, static_cast<int>(i) + 1) << c->name << " is given on another day";
        dailyCars.insert(c->carId);
    }

    nlohmann::json ladder = ReadJson("Catalogue/EventDataBase");
    ASSERT_TRUE(ladder.is_object() && ladder["listDatas"].is_array());
    const auto& rungs = ladder["listDatas"];
    EXPECT_LE(rungs.size(), static_cast<size_t>(kMaskFlags));
    // Each rung is won by finishing an event level. A rung past the last level could never be
    // reached, while spare levels do no harm here.
    EXPECT_LE(rungs.size(), tables.eventLevelDatas.size()) << "a rung without an event level";
    std::set<int> eventCars;
    for (const auto& rung : rungs) {
        if (rung.value("eventType", "") != "CAR") continue;
        const CarModel* c = car(rung.value("value", 0));
        ASSERT_NE(c, nullptr) << rung.dump();
        EXPECT_EQ(c->unlockType, UnlockType::Events) << c->name;
        eventCars.insert(c->carId);
    }
    // The loops above go from reward to car; this one goes back from car to reward, so that a car
    // marked as a daily or event prize is also offered somewhere.
    for (const auto& c : cars) {
        if (c.unlockType == UnlockType::DailyLogin) {
            EXPECT_TRUE(dailyCars.count(c.carId)) << c.name << " is never given";
        }
        if (c.unlockType == UnlockType::Events) {
            EXPECT_TRUE(eventCars.count(c.carId)) << c.name << " is never won";
        }
    }
}

TEST_F(ShippedData, MissionLevelsRiseInLengthTimeAndTraffic) {
    const auto& levels = tables.levelDatas;
    ASSERT_GE(levels.size(), 100u);
    // The comparison starts at the second row, since each row is measured against the one before
    // it. Equal neighbours are allowed; only a drop fails.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i].length, levels[i - 1].length) << "LevelData row " << i + 1;
        EXPECT_GE(levels[i].maxTime, levels[i - 1].maxTime) << "LevelData row " << i + 1;
    }
    EXPECT_GT(levels.back().trapCount, 2 * levels.front().trapCount);
    for (const auto& l : levels) {
        // The count is stored apart from the list, so the two can drift when a row is edited.
        EXPECT_EQ(l.trapCount, static_cast<int>(l.trapDetail.size())) << "LevelData row " << l.name;
        // A position equal to the length would already lie behind the end of the level, so it is
        // not allowed.
        for (const auto& t : l.trapDetail) EXPECT_TRUE(t.trapPostion >= 0 && t.trapPostion < l.length) << l.name;
    }
    // Each fifth level is Special: enough special rows that they repeat no sooner than the missions.
    EXPECT_GE(tables.specialLevelDatasList.size() * 4, levels.size());
}

TEST_F(ShippedData, TrapEntriesNameExistingLinesWithWellFormedSpecs) {
    const TrapGrid& grid = tables.trapData;
    // Five columns are the least that works: lanes 0 to 3 are read from columns 4 down to 1.
    ASSERT_GE(grid.width(), 5);
    ASSERT_GT(grid.lineCount(), 0);
    ForEachTrap([&](const TrapDetail& t, const std::string& where) {
        EXPECT_TRUE(t.trapIndex >= 0 && t.trapIndex < grid.lineCount()) << where << ": trap line " << t.trapIndex;
        // A single "0" is a complete entry of its own, so the width and digit rules do not apply
        // to it.
        if (t.trapSpec == "0") return;
        // Otherwise the spec needs one digit for each grid column, or a digit would be read for
        // the wrong lane.
        EXPECT_EQ(static_cast<int>(t.trapSpec.size()), grid.width()) << where << ": spec " << t.trapSpec;
        for (char c : t.trapSpec) EXPECT_TRUE(c >= '0' && c <= '4') << where << ": spec " << t.trapSpec;
    });
    // Item entries are checked in the Special and Endless tables; the place is passed in as text,
    // as with the traps.
    auto checkItems = [](const std::vector<ItemDetail>& items, const std::string& where) {
        for (const auto& i : items) {
            EXPECT_TRUE(i.itemType >= 1 && i.itemType <= 3) << where << ": item type " << i.itemType;
            EXPECT_TRUE(i.itemLane >= 1 && i.itemLane <= 4) << where << ": item lane " << i.itemLane;
        }
    };
    for (const auto& l : tables.specialLevelDatasList) checkItems(l.ItemDetail, "SpecialLevelData " + std::to_string(l.index));
    for (const auto& [d, pieces] : tables.levelEndlessDatas)
        for (const auto& p : pieces) checkItems(p.ItemDetail, "LevelDataEndless difficulty " + std::to_string(d));
}

// A Turn car starts in the other lane of its pair and turns into the trap's lane: that lane
// must be empty in the same trap, or the car starts inside another one.
TEST_F(ShippedData, TurnCarsStartInALaneTheirTrapLeavesEmpty) {
    // Lanes 0 and 1 form one pair, 2 and 3 the other; the entry at a lane's number is its partner.
    constexpr int kPairLane[] = {1, 0, 3, 2};
    int turns = 0;
    ForEachTrap([&](const TrapDetail& t, const std::string& where) {
        if (t.trapSpec == "0") return;
        const std::array<int, 4> lanes = tables.trapData.GetTrapByIndex(t.trapIndex);
        for (int lane = 0; lane < 4; ++lane) {
            // The spec runs from right to left compared with the lanes: lane 0 reads column 4 and
            // lane 3 reads column 1.
            const size_t column = static_cast<size_t>(4 - lane);
            // Only a lane that is filled in the trap line and has the digit 4 in its column holds
            // a Turn car. The length is tested before the digit is read, so a short spec is not
            // read past its end.
            if (!lanes[static_cast<size_t>(lane)] || column >= t.trapSpec.size() || t.trapSpec[column] != '4') continue;
            ++turns;
            // Example: a 4 in column 2 belongs to lane 2, so lane 3 must be 0 in that trap line.
            EXPECT_EQ(0, lanes[static_cast<size_t>(kPairLane[lane])])
                << where << ": trap line " << t.trapIndex << " spec " << t.trapSpec << " at " << t.trapPostion
                << " turns lane " << lane << " out of a filled lane";
        }
    });
    // Without a single Turn car the loop would check nothing and pass, so at least one has to be
    // found.
    EXPECT_GT(turns, 0) << "the tables hold no Turn car at all";
}

TEST_F(ShippedData, PartListsNameExistingDifficulties) {
    const auto& parts = tables.challengePartDataList;
    EXPECT_GE(parts.size(), 3u);
    EXPECT_GE(tables.levelEndlessDatas.size(), 3u);
    // A missing difficulty falls back to group 1, so both modes need it.
    EXPECT_TRUE(parts.count(1));
    EXPECT_TRUE(tables.levelEndlessDatas.count(1));
    auto check = [&](const std::vector<int>& list, int totalPart, const std::string& where) {
        // The stored total and the list are separate values in the row and have to agree.
        EXPECT_EQ(static_cast<int>(list.size()), totalPart) << where;
        for (int d : list) EXPECT_TRUE(parts.count(d)) << where << ": difficulty " << d;
    };
    EXPECT_FALSE(tables.challengeLevelDatas.empty());
    for (const auto& l : tables.challengeLevelDatas) {
        check(l.partList, l.totalPart, "ChallengeLevelData row " + l.name);
        // The range check relies on the order of the enumeration, with NearMiss as its first
        // allowed value and Points as its last.
        EXPECT_TRUE(l.challangeType >= ChallangeType::NearMiss && l.challangeType <= ChallangeType::Points) << l.name;
    }
    EXPECT_FALSE(tables.eventLevelDatas.empty());
    // An event level's claim flag is one bit of the saved mask, so a 33rd level would have no
    // place for it.
    EXPECT_LE(tables.eventLevelDatas.size(), static_cast<size_t>(kMaskFlags));
    for (const auto& l : tables.eventLevelDatas) check(l.partList, l.totalPart, "EventLevelData row " + l.name);
    EXPECT_FALSE(tables.dualLevelDatas.empty());
    for (const auto& l : tables.dualLevelDatas) check(l.partList, l.totalPart, "DualLevelData row " + l.name);
}

} // namespace
