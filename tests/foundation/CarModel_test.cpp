// A car's stats, upgrade lines, unlocks and the bonus of its equipped items.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/data/BodyKitData.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/GameConfig.h"
#include "foundation/data/RimData.h"
#include "foundation/data/WheelData.h"

namespace {

// All four lines start at level 0 of 3, and there are no items, so each test adds only what it
// needs.
CarModel FourLineCar() {
    CarModel car;
    car.carId = 1;
    car.upgrade = {{"max_speed", 0, 0, 3, 200}, {"accel", 1, 0, 3, 80}, {"handling", 2, 0, 3, 90}, {"nitro", 3, 0, 3, 60}};
    return car;
}

// A stat is base * (1 + level * scale) * (1 + bonus / 100), with the level held to the line's
// maximum.
TEST(CarModel, StatIsLineValueAtClampedLevelTimesBonus) {
    GameConfig config;  // upgradeScaleValue 0.025
    CarModel car = FourLineCar();
    car.upgrade[0].level = 2;
    car.carExtraPowerList.maxSpeed = 10;
    // Level 2 gives 1 + 2 * 0.025 = 1.05, and a bonus of 10 gives 1.1.
    EXPECT_FLOAT_EQ(car.maxSpeed(config), 200 * 1.05f * 1.1f);  // 231

    car.upgrade[1].level = 4;  // above its maximum of 3
    car.carExtraPowerList.acceleration = -50;
    // Level 4 counts as 3, so 1.075, and a bonus of -50 halves the result: 80 * 1.075 * 0.5 = 43.
    EXPECT_FLOAT_EQ(car.acceleration(config), 80 * 1.075f * 0.5f);
    EXPECT_EQ(car.upgrade[1].level, 3);  // the read keeps the clamped level

    // The scale is read from the config at each call, so level 1 now adds a tenth: 90 becomes 99.
    config.upgradeScaleValue = 0.1f;
    car.upgrade[2].level = 1;
    car.carExtraPowerList.handling = 0;
    EXPECT_FLOAT_EQ(car.handling(config), 90 * 1.1f);
    // At level 0 with no bonus the stat is the bare base value.
    EXPECT_FLOAT_EQ(car.nitro(config), 60);
}

TEST(CarModel, StatWithoutItsLineReportsZeroAndLogs) {
    engine::LogCapture log;
    GameConfig config;
    CarModel car = FourLineCar();
    // Takes out the fourth line, nitro; the stat then has no base to work from.
    car.upgrade.erase(car.upgrade.begin() + 3);
    EXPECT_EQ(car.nitro(config), 0);
    EXPECT_TRUE(log.Contains("[CarModel] car 1 has no upgrade line \"nitro\""));
}

TEST(CarModel, UpgradeAndMaximum) {
    CarModel car = FourLineCar();
    // With no line below its maximum, an empty list counts as complete.
    EXPECT_TRUE(CarModel{}.isUpgradeMax());  // no lines
    for (int step = 0; step < 3; ++step)
        for (const char* line : {"max_speed", "accel", "handling"}) car.ProcessUpgradeItem(line);
    EXPECT_FALSE(car.isUpgradeMax());  // nitro still at 0
    car.ProcessUpgradeItem("nitro");
    car.ProcessUpgradeItem("nitro");
    car.ProcessUpgradeItem("nitro");
    EXPECT_TRUE(car.isUpgradeMax());
    car.ProcessUpgradeItem("nitro");  // unbounded here
    // Upgrading does not stop at the maximum of 3; reading the stat is what clamps the level.
    EXPECT_EQ(car.FindUpgrade("nitro")->level, 4);
    car.ProcessUpgradeItem("brakes");  // no such line: nothing
    // A level above the maximum still counts as reached.
    EXPECT_TRUE(car.isUpgradeMax());
}

TEST(CarModel, UnlockAllOwnsTheCarAndEveryItem) {
    CarModel car = FourLineCar();
    // One colour is owned beforehand, which unlocking must leave as it is.
    car.color = {{{1, false}}, {{2, true}}};
    car.wheel = {{{1, false}}};
    car.plate = {{{1, false}}};
    car.bodyKit = {{{1, false}}};
    car.rim = {{{1, false}}};
    car.UnlockAll();
    EXPECT_TRUE(car.isOwner);
    EXPECT_TRUE(car.canUse());
    for (const auto& e : car.color) EXPECT_TRUE(e.isOwner);
    EXPECT_TRUE(car.wheel[0].isOwner && car.plate[0].isOwner && car.bodyKit[0].isOwner && car.rim[0].isOwner);
}

// A catalogue of one kind whose items raise `power`: item `id` gives `bonus`.
template <class Catalogue, class Item>
Catalogue OneBonusItem(std::vector<Item> Catalogue::*list, ExtraPowerType power, int id, float bonus) {
    // The list is passed as a member pointer because tyres, body kits and rims each name theirs
    // differently.
    Catalogue c;
    // The type is set on the catalogue as well as on the item, and the catalogue's decides whether
    // the kind gives a bonus at all.
    c.powerType = power;
    Item item;
    item.itemId = id;
    item.powerType = power;
    item.extraPower = bonus;
    (c.*list).push_back(item);
    return c;
}

TEST(CarModel, EquippedItemsRaiseTheirStatsInTyreBodyKitRimOrder) {
    WheelData tyres = OneBonusItem(&WheelData::listWheels, ExtraPowerType::Hadling, 2, 4);
    // The kit and the rim both raise speed, so the result shows which was applied last.
    BodyKitData kits = OneBonusItem(&BodyKitData::listBody, ExtraPowerType::Speed, 1, 3);
    RimData rims = OneBonusItem(&RimData::listRims, ExtraPowerType::Speed, 1, 5);

    CarModel car = FourLineCar();
    car.currentWheelIndex = 2;
    car.currentBodykitIndex = 1;
    car.currentRimIndex = 1;
    car.carExtraPowerList.nitro = 7;  // no item sets it: kept
    car.ApplyEquippedItemBonus(tyres, kits, rims);
    EXPECT_EQ(car.carExtraPowerList.handling, 4);
    // Bonuses overwrite rather than add up: 3 from the kit, then 5 from the rim, gives 5 and not
    // 8.
    EXPECT_EQ(car.carExtraPowerList.maxSpeed, 5);  // the rim comes last
    EXPECT_EQ(car.carExtraPowerList.nitro, 7);

    CarModel other = FourLineCar();
    other.currentRimIndex = 1;
    // The rim item still carries Speed and 5, yet None on the catalogue is enough to cancel its
    // bonus.
    rims.powerType = ExtraPowerType::None;  // the kind gives no bonus
    other.currentBodykitIndex = 0;          // none equipped
    other.ApplyEquippedItemBonus(tyres, kits, rims);
    EXPECT_EQ(other.carExtraPowerList.maxSpeed, 0);
    EXPECT_EQ(other.carExtraPowerList.handling, 0);  // tyre id 0 is not listed
}

TEST(CarModel, ExtraPowerWritesOneStatPerType) {
    const std::pair<ExtraPowerType, float CarExtraPower::*> cases[] = {
        {ExtraPowerType::Speed, &CarExtraPower::maxSpeed},
        {ExtraPowerType::Accel, &CarExtraPower::acceleration},
        {ExtraPowerType::Nitro, &CarExtraPower::nitro},
        {ExtraPowerType::Hadling, &CarExtraPower::handling},
    };
    for (auto [type, field] : cases) {
        CarExtraPower p;
        p.UpdateValue(type, 9);
        EXPECT_EQ(p.*field, 9) << ToString(type);
        // The sum is 9 only if the other three stats stayed at 0, so this catches a write to more
        // than one.
        EXPECT_EQ(p.maxSpeed + p.acceleration + p.handling + p.nitro, 9) << ToString(type);
    }
    CarExtraPower p;
    // None writes nothing at all.
    p.UpdateValue(ExtraPowerType::None, 9);
    EXPECT_EQ(p.maxSpeed + p.acceleration + p.handling + p.nitro, 0);
}

} // namespace
