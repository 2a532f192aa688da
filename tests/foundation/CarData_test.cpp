// Merging saved state into the car catalogue and building the save list from it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "foundation/data/CarData.h"

namespace {

// Cars 1..n, each with colours 1..5, tyres, plates and rims 1..3, body kits 1..2,
// the four upgrade lines, and the first-run equipment (colour 2, tyre, plate, rim 1).
CarData Catalogue(int cars) {
    CarData data;
    for (int id = 1; id <= cars; ++id) {
        CarModel car;
        car.carId = id;
        // The last three numbers of a line are its level, its maximum level and its base value.
        car.upgrade = {{"max_speed", 0, 0, 3, 200}, {"accel", 1, 0, 3, 80}, {"handling", 2, 0, 3, 90},
                       {"nitro", 3, 0, 3, 60}};
        // The flag is ownership: only colour 2 is owned, matching the equipped colour set below.
        for (int i = 1; i <= 5; ++i) car.color.push_back({{i, i == 2}});
        for (int i = 1; i <= 3; ++i) {
            car.wheel.push_back({{i, i == 1}});
            car.plate.push_back({{i, i == 1}});
            car.rim.push_back({{i, i == 1}});
        }
        for (int i = 1; i <= 2; ++i) car.bodyKit.push_back({{i, false}});
        // These are item ids, not positions: colour 2 is color[1]. The body kit keeps its default
        // 0, meaning none.
        car.currentColorIndex = 2;
        car.currentWheelIndex = car.currentPlateIndex = car.currentRimIndex = 1;
        data.listCars.push_back(car);
    }
    return data;
}

// Flags, counts and equipped ids all differ from the catalogue's, so a merged car can be told from
// an untouched one. The item lists stay empty, which a merge takes as nothing to say about
// ownership.
CarModelSaveData Record(int id) {
    CarModelSaveData r;
    r.id = id;
    r.isOwner = true;
    r.isRented = true;
    r.rentCount = 2;
    r.adsCount = 1;
    r.upgrade = {{"max_speed", 0, 2, 3, 210}, {"accel", 1, 1, 3, 85}, {"handling", 2, 3, 3, 95}, {"nitro", 3, 0, 4, 65}};
    r.currentColorIndex = 3;
    r.currentWheelIndex = 2;
    r.currentPlateIndex = 3;
    r.currentBodykitIndex = 2;
    r.currentRimIndex = 2;
    return r;
}

TEST(CarData, MergesSavedCarsByIdAndSkipsUnknownOnes) {
    CarData data = Catalogue(5);
    const CarData before = data;
    // Id 99 matches no car and is dropped; the cars without a record keep their catalogue state.
    data.UpdateFromSaveData({Record(1), Record(2), Record(99)});
    for (int i : {0, 1}) {
        const CarModel& car = data.listCars[i];
        EXPECT_TRUE(car.isOwner && car.isRented);
        EXPECT_EQ(car.rentCount, 2);
        EXPECT_EQ(car.adsCount, 1);
        EXPECT_EQ(car.upgrade[0].level, 2);
        EXPECT_EQ(car.upgrade[3].maxLevel, 4);  // the limit and the base travel with the save
        EXPECT_EQ(car.upgrade[1].valueBase, 85);
        EXPECT_EQ(car.currentRimIndex, 2);
    }
    for (int i : {2, 3, 4}) {
        EXPECT_FALSE(data.listCars[i].isOwner);
        EXPECT_EQ(data.listCars[i].upgrade[0].level, before.listCars[i].upgrade[0].level);
    }
}

TEST(CarData, MergesItemOwnershipByIdLeavingUnlistedEntries) {
    CarData data = Catalogue(1);
    CarModelSaveData r = Record(1);
    r.color = {{{1, true}}, {{7, true}}, {{2, false}}};  // 7: the car has no colour 7
    r.rim = {{{3, true}}};
    // wheel, plate and body kit lists missing from the record: kept
    data.UpdateFromSaveData({r});
    const CarModel& car = data.listCars[0];
    EXPECT_TRUE(car.color[0].isOwner);
    // Colour 2 was owned in the catalogue and the record says it is not: the saved flag wins in
    // both directions.
    EXPECT_FALSE(car.color[1].isOwner);
    EXPECT_FALSE(car.color[2].isOwner);
    // The unknown colour 7 is not appended; the catalogue alone decides which items a car has.
    EXPECT_EQ(car.color.size(), 5u);
    // Rim 1 is absent from the record's list and stays owned, while the listed rim 3 becomes
    // owned.
    EXPECT_TRUE(car.rim[0].isOwner && car.rim[2].isOwner);
    EXPECT_TRUE(car.wheel[0].isOwner);
    EXPECT_FALSE(car.wheel[1].isOwner);
}

TEST(CarData, DamagedUpgradeListsKeepFourUsableLines) {
    // Made before the merge so that it catches the messages the merge writes.
    engine::LogCapture log;
    CarData data = Catalogue(3);
    CarModelSaveData empty = Record(1), partial = Record(2), bad = Record(3);
    empty.upgrade.clear();                                   // an older save
    partial.upgrade = {{"accel", 1, 2, 3, 85}};              // three lines lost
    bad.upgrade[0].level = -5;                               // nonsense level
    bad.upgrade[1].valueBase = std::numeric_limits<float>::quiet_NaN();
    bad.upgrade[2].valueBase = std::numeric_limits<float>::infinity();
    data.UpdateFromSaveData({empty, partial, bad});

    for (const CarModel& car : data.listCars) {
        // Fatal on purpose: the checks after this loop index the lines directly and need all four.
        ASSERT_EQ(car.upgrade.size(), 4u) << car.carId;
        for (const char* name : {"max_speed", "accel", "handling", "nitro"})
            EXPECT_NE(car.FindUpgrade(name), nullptr) << car.carId << " " << name;
    }
    EXPECT_EQ(data.listCars[0].upgrade[0].valueBase, 200);  // catalogue's
    EXPECT_EQ(data.listCars[1].upgrade[1].level, 2);        // the saved line that was there
    EXPECT_EQ(data.listCars[1].upgrade[2].valueBase, 90);
    // The level of -5 was raised to 0.
    EXPECT_EQ(data.listCars[2].upgrade[0].level, 0);
    // Repair is by field: the NaN base falls back to the catalogue's 80, while the rest of the
    // saved line is used.
    EXPECT_EQ(data.listCars[2].upgrade[1].valueBase, 80);
    EXPECT_EQ(data.listCars[2].upgrade[1].level, 1);        // the level still comes from the save
    EXPECT_EQ(data.listCars[2].upgrade[2].valueBase, 90);
    EXPECT_TRUE(log.Contains("[CarData] car 2: the save has no upgrade line \"nitro\""));
    EXPECT_TRUE(log.Contains("[CarData] car 3: saved base value of \"accel\" is not finite"));
}

// An equipped id the car does not list leaves the catalogue's choice in place, for instance colour
// 6 of 5 gives back colour 2. Body kit 0 is accepted as none equipped, but colour 0 is refused.
TEST(CarData, SavedEquippedIdsCountOnlyWhenTheCarListsThem) {
    struct Case {
        const char* what;
        // Member pointers let one loop write any saved index and read the matching one on the car.
        int CarModelSaveData::*saved;
        int CarModel::*current;
        int value;
        int expected;
    } cases[] = {
        {"colour in list", &CarModelSaveData::currentColorIndex, &CarModel::currentColorIndex, 5, 5},
        {"colour past list", &CarModelSaveData::currentColorIndex, &CarModel::currentColorIndex, 6, 2},
        {"colour 0", &CarModelSaveData::currentColorIndex, &CarModel::currentColorIndex, 0, 2},
        {"tyre negative", &CarModelSaveData::currentWheelIndex, &CarModel::currentWheelIndex, -1, 1},
        {"plate past list", &CarModelSaveData::currentPlateIndex, &CarModel::currentPlateIndex, 4, 1},
        {"rim in list", &CarModelSaveData::currentRimIndex, &CarModel::currentRimIndex, 3, 3},
        {"rim huge", &CarModelSaveData::currentRimIndex, &CarModel::currentRimIndex, 1 << 30, 1},
        {"no body kit", &CarModelSaveData::currentBodykitIndex, &CarModel::currentBodykitIndex, 0, 0},
        {"body kit in list", &CarModelSaveData::currentBodykitIndex, &CarModel::currentBodykitIndex, 2, 2},
        {"body kit past list", &CarModelSaveData::currentBodykitIndex, &CarModel::currentBodykitIndex, 3, 0},
    };
    for (const auto& c : cases) {
        // A new catalogue for each case, so that no earlier merge can supply the expected value.
        CarData data = Catalogue(1);
        CarModelSaveData r = Record(1);
        r.*c.saved = c.value;
        data.UpdateFromSaveData({r});
        EXPECT_EQ(data.listCars[0].*c.current, c.expected) << c.what;
    }
}

TEST(CarData, SaveListRoundTripsThroughTheMerge) {
    CarData data = Catalogue(3);
    CarModel& car = data.listCars[1];
    car.isOwner = true;
    car.rentCount = 1;
    car.adsCount = 2;
    car.color[4].isOwner = true;
    car.currentColorIndex = 5;
    car.currentBodykitIndex = 1;
    // Raises handling from level 0 to 1, the third value of the saved line checked below.
    car.ProcessUpgradeItem("handling");

    std::vector<CarModelSaveData> saved = data.saveDataList();
    // Cars that are not owned are saved as well, in catalogue order.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].id, 2);
    EXPECT_EQ(saved[1].color, car.color);
    EXPECT_EQ(saved[1].upgrade[2], (UpgradeSaveItem{"handling", 2, 1, 3, 90}));

    CarData fresh = Catalogue(3);
    fresh.UpdateFromSaveData(saved);
    // Merging into an untouched catalogue and saving again must give the same list, so whatever
    // the save writes the merge has to read back.
    EXPECT_EQ(fresh.saveDataList(), saved);
    EXPECT_TRUE(CarData{}.saveDataList().empty());
}

} // namespace
