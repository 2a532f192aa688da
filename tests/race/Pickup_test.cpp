// Pickups and the finish line in a live race: the player collects, the rival takes
// away without effect, a pickup left 10 m behind is recycled, recycled pickups are
// handed out again by type; the rival crossing the finish first becomes immune and the
// player can no longer win. Also the traffic tunables that remote configuration can
// make nonsense of.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "race/core/ItemManager.h"
#include "race/core/ItemTrigger.h"
#include "race/world/AIManager.h"
#include "race/world/AISpawn.h"
#include "race/world/RoadSpawn.h"

#include "RaceFixture.h"
#include "TrafficHelpers.h"

using engine::Vector3;

namespace {

// Places pickups and a rival in a live race and follows each pickup from the road back to the
// pool. CreatItem puts one down, reusing a pooled item of that type if there is one; a touch by
// either car, or being left behind, switches it off and returns it, and GetItemFromPool shows that
// it came back. The scene lookups are dereferenced directly, so Live() has to succeed before
// spawn(), pool() or Ahead() is used. The tunables test needs no race and loads only the services.
class Pickups : public racefixture::RaceTest {
protected:
    // A fatal failure returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE again to stop as well.
    void Live() { ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1)); }
    AISpawn& spawn() const { return *engine::FindObjectOfType<AISpawn>(); }
    ItemManager& pool() const { return *engine::FindObjectOfType<ItemManager>(); }
    Vector3 PlayerPos() const { return car().transform()->position(); }
    // The table lane (1-based) and row of a point ahead of the player.
    ItemTrigger* Ahead(int tableLane, float metres, ItemType type) {
        // Rows are 10 m long and may be fractional: 30 m ahead of a player at z = 12 is row 4.2.
        float row = (PlayerPos().z + metres) / 10.0f;
        return spawn().CreatItem(tableLane, row, static_cast<int>(type));
    }
};

} // namespace

TEST_F(Pickups, ThePlayerCollectsAPickupInItsLaneAndItGoesBackToThePool) {
    ASSERT_NO_FATAL_FAILURE(Live());
    // Lane n lies at x = -4 * (n - 1), so this runs backwards: x = -7.9 gives 1.975, rounds to 2
    // and makes lane 3.
    int lane = static_cast<int>(std::lround(-PlayerPos().x / 4.0f)) + 1;
    ItemTrigger* gold = Ahead(lane, 30.0f, ItemType::GOLD);
    ASSERT_NE(gold, nullptr);
    EXPECT_NEAR(gold->transform()->position().x, -4.0f * static_cast<float>(lane - 1), 1e-4f);
    ItemTrigger* diamond = Ahead(lane, 45.0f, ItemType::DIAMOND);
    ASSERT_TRUE(traffictest::DriveBy(*this, 60.0f));
    EXPECT_EQ(race()->goldCollected(), 1);
    EXPECT_EQ(race()->diamondCollected(), 1);
    EXPECT_FALSE(gold->gameObject()->activeSelf());
    EXPECT_FALSE(gold->isActive);
    // Asking takes the item out, so the second request finds nothing, which shows that the diamond
    // was returned once and not twice. The gold is left in the pool for the reuse below.
    EXPECT_EQ(pool().GetItemFromPool(ItemType::DIAMOND), diamond);
    EXPECT_EQ(pool().GetItemFromPool(ItemType::DIAMOND), nullptr);
    // A new pickup of that type reuses the pooled one.
    EXPECT_EQ(Ahead(lane, 50.0f, ItemType::GOLD), gold);
    EXPECT_TRUE(gold->gameObject()->activeSelf());
    EXPECT_TRUE(gold->isActive);
}

TEST_F(Pickups, APickupLeftTenMetresBehindIsRecycledUncollected) {
    ASSERT_NO_FATAL_FAILURE(Live());
    int lane = static_cast<int>(std::lround(-PlayerPos().x / 4.0f)) + 1;
    // Two lanes over is 8 m to the side, out of the car's way: lanes 1 and 2 give 3 and 4, lanes 3
    // and 4 give 1 and 2.
    int other = lane <= 2 ? lane + 2 : lane - 2;
    ItemTrigger* nitro = Ahead(other, 10.0f, ItemType::NITRO);
    ASSERT_NE(nitro, nullptr);
    float z = nitro->transform()->position().z;
    ASSERT_TRUE(traffictest::DriveBy(*this, 15.0f));
    EXPECT_TRUE(nitro->isActive) << "passed by less than 10 m";
    ASSERT_TRUE(RunUntil(
        [&] {
            // Speed is set again every frame so that drag cannot slow the car; the vertical part
            // is kept as the physics left it.
            body().SetVelocity(Vector3(0.0f, body().velocity().y, 25.0f));
            return !nitro->isActive;
        },
        3.0f));
    EXPECT_GT(race()->distance() - z, 10.0f);
    // At 25 m/s the 2 m of slack is 0.08 s of driving, so the recycling must follow soon after the
    // 10 m mark.
    EXPECT_LT(race()->distance() - z, 12.0f);
    EXPECT_FALSE(nitro->gameObject()->activeSelf());
    EXPECT_EQ(race()->goldCollected() + race()->diamondCollected(), 0);
    EXPECT_EQ(pool().GetItemFromPool(ItemType::NITRO), nitro);
}

TEST_F(Pickups, TheRivalTakesAPickupAwayWithoutEffect) {
    ASSERT_NO_FATAL_FAILURE(Live());
    // At 80 m the player cannot get there in the 0.1 s that is run, so the rival alone can have
    // taken it.
    ItemTrigger* gold = Ahead(4, 80.0f, ItemType::GOLD);
    ASSERT_NE(gold, nullptr);
    traffictest::RivalAt(gold->transform()->position() + Vector3(0.0f, 0.6f, 0.0f));
    Run(0.1f);
    EXPECT_FALSE(gold->gameObject()->activeSelf());
    EXPECT_EQ(race()->goldCollected(), 0);
    EXPECT_EQ(pool().GetItemFromPool(ItemType::GOLD), gold);
}

TEST_F(Pickups, PickupTypesWithoutATemplatePlaceNothing) {
    ASSERT_NO_FATAL_FAILURE(Live());
    EXPECT_EQ(spawn().CreatItem(1, 10.0f, -1), nullptr);
    EXPECT_EQ(spawn().CreatItem(1, 10.0f, 3), nullptr);
    // Here the type is in range but its template name is unknown, which must end in null as well.
    spawn().itemTriggerPrefabs[1] = "NoSuchPickup";
    EXPECT_EQ(spawn().CreatItem(1, 10.0f, 1), nullptr);
}

TEST_F(Pickups, TheRivalCrossingTheFinishFirstIsImmuneAndThePlayerCannotWin) {
    ASSERT_NO_FATAL_FAILURE(Live());
    RoadSpawn* road = engine::FindObjectOfType<RoadSpawn>();
    ASSERT_GT(road->levelLength, 0.0f);
    CarDemo::Car rival = traffictest::RivalAt(Vector3(-8.0f, 0.6f, road->levelLength - 8.0f));
    Run(0.1f);
    // Checked 8 m short of the line, so that the change below can be put down to the crossing.
    ASSERT_TRUE(race()->_canWin);
    // Driven across the line by hand, half a metre a frame.
    ASSERT_TRUE(RunUntil(
        [&] {
            rival.root->transform()->SetPosition(rival.root->transform()->position() + Vector3(0.0f, 0.0f, 0.5f));
            return !race()->_canWin;
        },
        2.0f));
    EXPECT_TRUE(rival.controller->isImmortal);
    EXPECT_TRUE(race()->_isRacing) << "the player races on";
}

TEST_F(Pickups, TrafficTunablesThatAreNotPositiveNumbersFallBackToTheirDefaults) {
    ASSERT_NO_FATAL_FAILURE(LoadServices());
    AIManager* manager = engine::GameObject::Create("Traffic")->AddComponent<AIManager>();
    // NaN fails every comparison and infinity counts as greater than zero, so a plain test for
    // "zero or less" would let both through.
    for (float bad : {0.0f, -0.4f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        data()._gameConfig.aiManagerScaleSpeedWithPlayer = bad;
        data()._gameConfig.aiManagerZBotSize = bad;
        manager->ComputeActivationDistances();
        SCOPED_TRACE(bad);
        EXPECT_FLOAT_EQ(manager->deltaSpeed(), 0.4f);
        EXPECT_FLOAT_EQ(manager->zBotSize(), 10.0f);
        // Follows from the defaults: (12 / 0.4 - 12) = 18 rows of 10 m.
        EXPECT_FLOAT_EQ(manager->distanceTrigger, 180.0f);
        EXPECT_FLOAT_EQ(manager->distaceTriggerReverse, 420.0f);
    }
    // A usable value after the bad ones shows that the distances are worked out anew on each call
    // and that the defaults do not stick.
    data()._gameConfig.aiManagerScaleSpeedWithPlayer = 0.5f;
    data()._gameConfig.aiManagerZBotSize = 10.0f;
    manager->ComputeActivationDistances();
    EXPECT_FLOAT_EQ(manager->distanceTrigger, 120.0f) << "(12 / 0.5 - 12) rows of 10 m";
}
