// Traffic cars on the virtual clock: waking and leaving, the stop behind the car ahead,
// the Turn car's lane change, the pool (a new life resets every flag), and the contacts
// with the player and the rival in a live race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/data/DataManager.h"
#include "race/core/TutorialTrigger.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/HitCheckForBot.h"
#include "race/world/TrafficSeeThrough.h"
#include "scenes/CarDemoScene.h"
#include "scenes/RaceSceneTemplates.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleController.h"

#include "RaceFixture.h"

using engine::Vector3;

namespace {

// Seconds per frame. Run passes the inverse, 50 frames a second.
constexpr float kStep = 0.02f;

// A traffic manager, the traffic car templates and a player car moved by hand.
class TrafficWorld : public ::testing::Test {
protected:
    // The templates are registered first because Place creates cars by template name. Traffic
    // speed is 0, so cars stand still unless a test sets a speed, and distances then depend on the
    // player alone. The player is kinematic, free of gravity and 5 m up, so it stays where it is
    // put and clear of the cars.
    void SetUp() override {
        RaceSceneTemplates::RegisterRaceTemplates();
        manager = engine::GameObject::Create("Traffic")->AddComponent<AIManager>();
        manager->turnRotationCurve = engine::AnimationCurve({{0.0f, 0.0f}, {1.0f, 0.4f}, {2.0f, 0.0f}});
        manager->isRace = true;
        manager->aiSpeedDynamic = 0;
        CarDemo::Car car = CarDemo::BuildCar(Vector3(0.0f, 5.0f, 0.0f));
        car.body->SetKinematic(true);
        car.body->SetUseGravity(false);
        player = car.controller;
    }

    AIController* Place(int lane, float z, bool reverse = false, BotType type = BotType::A) {
        engine::GameObject* o = engine::Instantiate("Bot_Sedan_01", manager->transform());
        return Reuse(o->GetComponent<AIController>(), lane, z, reverse, type);
    }
    // What the spawner does with a car, new or from the pool.
    AIController* Reuse(AIController* c, int lane, float z, bool reverse = false, BotType type = BotType::A) {
        // Lanes are 4 m apart toward negative x, so lane 3 lies at x = -12.
        c->transform()->SetPositionAndRotation(Vector3(-4.0f * static_cast<float>(lane), 0.0f, z),
                                               engine::Quat::Euler(0.0f, reverse ? 180.0f : 0.0f, 0.0f));
        c->StartGame(manager, player);
        c->laneIndex = lane;
        c->isReverse = reverse;
        c->SetBotType(type);
        // Joining the lane comes after position and direction, because the z order and the nextBot
        // links are worked out from them.
        manager->AddMember(lane, c);
        // Changes nothing for a new car, but one from the pool is inactive until this call.
        c->gameObject()->SetActive(true);
        return c;
    }
    // Puts the player over lane 1, at x = -4.
    void PlayerAt(float z) { player->transform()->SetPosition(Vector3(-4.0f, 5.0f, z)); }
    void Run(float seconds) { engine.RunSeconds(seconds, 1.0f / kStep); }
    static float Z(const AIController* c) { return c->transform()->position().z; }
    // Returns the lane in its stored order, unsorted, so that a test can check the order itself.
    std::vector<float> LaneZ(int lane) {
        std::vector<float> z;
        for (auto& r : manager->aiControllers[lane]) z.push_back(Z(r.get()));
        return z;
    }

    // As a member, the engine exists before SetUp creates the first object. The two pointers below
    // do not own what they point to.
    engine::Engine engine;
    AIManager* manager = nullptr;
    KRT::VehicleController* player = nullptr;
};

} // namespace

TEST_F(TrafficWorld, CarsWakeAt180And420MetresAndLeave20MetresBehindIntoThePool) {
    EXPECT_FLOAT_EQ(manager->distanceTrigger, 180.0f);
    EXPECT_FLOAT_EQ(manager->distaceTriggerReverse, 420.0f);
    AIController* same = Place(0, 200.0f);
    AIController* oncoming = Place(3, 440.0f, true);
    // At z 19 the gaps are 181 and 421 m, each 1 m too far. At z 21 they are 179 and 419 m, and
    // both cars wake.
    PlayerAt(19.0f);
    Run(0.1f);
    EXPECT_FALSE(same->isActive);
    EXPECT_FALSE(oncoming->isActive);
    PlayerAt(21.0f);
    Run(0.1f);
    EXPECT_TRUE(same->isActive);
    EXPECT_TRUE(oncoming->isActive);
    EXPECT_FALSE(same->canActive) << "awake for good";

    // The car at z 200 is now 19.5 m behind, and at 220.5 it is 20.5 m behind. The oncoming car at
    // 440 is still ahead, so the pool ends up with one car.
    PlayerAt(219.5f);
    Run(0.1f);
    EXPECT_TRUE(same->gameObject()->activeSelf()) << "19.5 m behind still drives";
    PlayerAt(220.5f);
    Run(0.1f);
    EXPECT_FALSE(same->gameObject()->activeSelf());
    EXPECT_TRUE(manager->aiControllers[0].empty());
    ASSERT_EQ(manager->aiPooling.size(), 1u);
    EXPECT_EQ(manager->GetFrommPool(BotType::B), nullptr) << "the pool hands out cars by kind";
    // Fetching a car also takes it out of the pool, whereas the request for the wrong kind left it
    // there.
    EXPECT_EQ(manager->GetFrommPool(BotType::A), same);
    EXPECT_TRUE(manager->aiPooling.empty());
}

TEST_F(TrafficWorld, ACarTooCloseBehindAnotherStandsTwoSecondsThenDrivesOn) {
    manager->aiSpeedDynamic = 10.0f;
    // The gap of 4 m counts as too close, so the rear car stops as soon as it is awake.
    AIController* rear = Place(1, 100.0f);
    AIController* front = Place(1, 104.0f);
    ASSERT_EQ(rear->nextBot.get(), front);
    EXPECT_EQ(front->nextBot.get(), nullptr);
    PlayerAt(0.0f);
    Run(1.9f);
    EXPECT_NEAR(Z(rear), 100.0f, 1e-3f) << "stopped";
    // At 10 m/s the front car covers about 19 m in 1.9 s, from 104 to roughly 123.
    EXPECT_GT(Z(front), 120.0f);
    Run(0.3f);
    // After 2.2 s the rear car has driven for about 0.2 s, or 2 m, so 0.5 m leaves room for the
    // exact frame of the start.
    EXPECT_GT(Z(rear), 100.5f) << "drives on after 2 s";
    EXPECT_FALSE(rear->isDeceleration);
}

TEST_F(TrafficWorld, OncomingCarsLinkToTheCarAheadOfThemAndLanesStayInZOrder) {
    // Placed in the order 300, 100, 200 so that the last car has to be inserted between the
    // others. For oncoming cars, ahead means a smaller z.
    AIController* far = Place(2, 300.0f, true);
    AIController* near = Place(2, 100.0f, true);
    AIController* mid = Place(2, 200.0f, true);
    EXPECT_EQ(LaneZ(2), (std::vector<float>{100.0f, 200.0f, 300.0f})) << "inserted out of row order, kept in z order";
    EXPECT_EQ(near->nextBot.get(), nullptr) << "the front-most oncoming car is the nearest";
    EXPECT_EQ(mid->nextBot.get(), near);
    EXPECT_EQ(far->nextBot.get(), mid);
    AIController* a = Place(0, 50.0f);
    AIController* b = Place(0, 20.0f);
    // In the player's direction, ahead means a larger z, so the car at 20 links to the one at 50
    // although that one was placed first.
    EXPECT_EQ(b->nextBot.get(), a);
    EXPECT_EQ(a->nextBot.get(), nullptr);
}

TEST_F(TrafficWorld, ATurnCarInLaneTwoBlinksLeftAndMovesIntoLaneThreeInOrder) {
    // Two cars in the target lane at 50 and 150, so the turning car at 100 has to be inserted
    // between them and linked to both.
    AIController* behind = Place(3, 50.0f);
    AIController* ahead = Place(3, 150.0f);
    AIController* turn = Place(2, 100.0f, false, BotType::Turn);
    // The indicator is chosen when the car is placed, before it wakes.
    EXPECT_EQ(turn->temLight.get(), turn->lightTurnLeft.get());
    PlayerAt(0.0f);
    Run(0.1f);
    ASSERT_TRUE(turn->isActive);
    EXPECT_FLOAT_EQ(turn->turnTriggerDistance, 60.0f);
    EXPECT_TRUE(turn->canTurn) << "not yet within 60 m";
    Run(0.5f);
    EXPECT_TRUE(turn->lightTurnLeft->activeSelf()) << "on after its first 0.35 s";
    EXPECT_FALSE(turn->lightTurnRight->activeSelf());
    // The gap drops from 100 to 55 m, under the 60 m at which the turn begins.
    PlayerAt(45.0f);
    Run(0.1f);
    EXPECT_FALSE(turn->canTurn);
    EXPECT_TRUE(turn->isTurning);
    // The car belongs to its new lane from the start of the turn, while it is still beside it, so
    // the car behind at z 50 already follows it.
    EXPECT_EQ(turn->laneIndex, 3);
    EXPECT_EQ(LaneZ(3), (std::vector<float>{50.0f, 100.0f, 150.0f}));
    EXPECT_EQ(behind->nextBot.get(), turn);
    EXPECT_EQ(turn->nextBot.get(), ahead);
    EXPECT_TRUE(manager->aiControllers[2].empty());
    // At a standing player: a 1 s delay, then 5 s across, yawing out and back.
    Run(3.5f);
    // 3.6 s have passed since the turn began. Less the 1 s delay that is 2.6 of the 5 s across, so
    // the car should be near x = -10.
    float midX = turn->transform()->position().x;
    EXPECT_LT(midX, -9.0f) << "half way from lane 2 (x = -8) to lane 3 (x = -12)";
    EXPECT_GT(midX, -11.0f);
    float yaw = turn->transform()->eulerAngles().y;
    // A left turn reads as an angle just under 360, so the smaller of the yaw and its complement
    // is the size of the turn: 350 counts as 10.
    EXPECT_GT(std::min(yaw, 360.0f - yaw), 3.0f) << "turned toward its new lane";
    // This brings the total to 6.6 s, past the 6 s that delay and crossing take.
    Run(3.0f);
    EXPECT_NEAR(turn->transform()->position().x, -12.0f, 1e-3f);
    EXPECT_FALSE(turn->isTurning);
    EXPECT_TRUE(turn->endTurnAnim);
    EXPECT_FALSE(turn->lightTurnLeft->activeSelf());
    float end = turn->transform()->eulerAngles().y;
    EXPECT_NEAR(std::min(end, 360.0f - end), 0.0f, 1e-3f);
}

TEST(TrafficTiming, LaneChangesQuickenWithThePlayersSpeed) {
    struct Case {
        float speed;
        bool unlock;
        float delay, duration;
    };
    // At speed 20 the timing is still that of speed 10, while 40 halves both times. With unlock
    // set the delay stays at 1 s, and the crossing takes 2 s at speed 10 and 1 s at 40.
    for (const Case& c : {Case{40, false, 0.5f, 2.5f}, Case{40, true, 1.0f, 1.0f}, Case{10, false, 1.0f, 5.0f},
                          Case{20, false, 1.0f, 5.0f}, Case{10, true, 1.0f, 2.0f}}) {
        float delay = 0, duration = 0;
        AIController::TurnTiming(c.speed, c.unlock, delay, duration);
        EXPECT_FLOAT_EQ(delay, c.delay) << c.speed;
        EXPECT_FLOAT_EQ(duration, c.duration) << c.speed;
    }
    // Indicators by lane, same direction then oncoming.
    EXPECT_TRUE(AIController::BlinksLeft(0, false));
    EXPECT_FALSE(AIController::BlinksLeft(1, true));
    // Lane 3 lies toward negative x from lane 2. That is on the left of a car driving with the
    // player and on the right of an oncoming one, so the same lane gives opposite answers.
    EXPECT_TRUE(AIController::BlinksLeft(2, false));
    EXPECT_FALSE(AIController::BlinksLeft(2, true));
    EXPECT_FALSE(AIController::BlinksLeft(3, false));
    EXPECT_TRUE(AIController::BlinksLeft(3, true));
}

TEST_F(TrafficWorld, ACarPooledInTheMiddleOfItsLifeStartsTheNextOneFresh) {
    manager->aiSpeedDynamic = 10.0f;
    AIController* rear = Place(1, 100.0f);
    Place(1, 104.0f);
    PlayerAt(0.0f);
    Run(0.5f);
    // Half a second in, the rear car is in the middle of its 2 s stop. Fatal, because without the
    // stop the test would prove nothing about clearing it.
    ASSERT_TRUE(rear->isDeceleration);
    HitCheckForBot* sensor = rear->GetComponentInChildren<HitCheckForBot>(true);
    ASSERT_NE(sensor, nullptr);
    sensor->isTrgger = true;  // it scored its near miss in this life
    // This and the next fields are set by hand to values a fresh car does not have, so each one
    // shows whether the new life resets it.
    rear->speedtargetMul = 0.7f;
    rear->fakeSpeedTimeCount = 4.0f;
    rear->isTurning = true;
    rear->endTurnAnim = true;
    // Left behind during the stop: into the pool.
    PlayerAt(125.0f);
    Run(0.1f);
    ASSERT_FALSE(rear->gameObject()->activeSelf());
    // The rear car, standing at 100, was 25 m behind and left. The front car had driven on to
    // about 110, 15 m behind, so the pool holds just the one.
    AIController* again = manager->GetFrommPool(BotType::A);
    ASSERT_EQ(again, rear);
    // At 300 the car is 175 m ahead of the player at 125, inside the 180 m, so it wakes at once.
    // Half a second at 10 m/s then takes it to about 305.
    Reuse(again, 0, 300.0f);
    EXPECT_FALSE(again->isDeceleration);
    EXPECT_FALSE(again->isTurning);
    EXPECT_FALSE(again->endTurnAnim);
    EXPECT_FLOAT_EQ(again->speedtargetMul, 1.0f);
    EXPECT_FLOAT_EQ(again->fakeSpeedTimeCount, 0.0f);
    EXPECT_FALSE(sensor->isTrgger) << "a new life can score a near miss again";
    EXPECT_TRUE(again->canActive);
    Run(0.5f);
    EXPECT_GT(Z(again), 302.0f) << "it drives in its new life";
}

TEST_F(TrafficWorld, TheFiftyFirstRemovedCarIsDestroyedInsteadOfPooled) {
    std::vector<AIController*> cars;
    // From z 1000 on, all the cars are far beyond the waking distance and nothing but the calls
    // below removes them.
    for (int i = 0; i < 51; ++i) cars.push_back(Place(i % 4, 1000.0f + 10.0f * static_cast<float>(i)));
    for (AIController* c : cars) manager->RemoveMember(c->laneIndex, c);
    EXPECT_EQ(manager->aiPooling.size(), 50u);
    // The reference turns empty when its object is destroyed, which a plain pointer could not
    // show. It is taken before the frame runs, while the car still exists.
    engine::Ref<AIController> last(cars.back());
    Run(0.05f);
    EXPECT_FALSE(last) << "destroyed at the end of the frame";
    // A car that is not in the lane it names is left alone.
    AIController* stray = Place(2, 10.0f);
    manager->RemoveMember(1, stray);
    EXPECT_EQ(LaneZ(2).size(), 1u);
}

// After a revive the player drives through traffic; the cars around and just behind it
// (between it and the chase camera) are drawn see-through so the player's car stays in sight.
TEST_F(TrafficWorld, WhileThePlayerIsImmortalTrafficOverItsCarIsDrawnSeeThrough) {
    auto* clear = manager->gameObject()->AddComponent<TrafficSeeThrough>();
    manager->player = player;
    // Solid: its body (the opaque parts) drawn as built; see-through: nothing of it opaque.
    auto materials = [](const AIController* c) {
        // Collects pointers, not copies of materials, so comparing two lists tells whether a
        // renderer holds the very same ones. Inactive children are included.
        std::vector<engine::MaterialPtr> all;
        for (auto* r : c->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            for (const auto& m : r->sharedMaterials()) all.push_back(m);
        return all;
    };
    auto solid = [&](const AIController* c) {
        auto all = materials(c);
        // One opaque material is enough to count as solid, because a car may have transparent
        // parts even as built.
        return std::any_of(all.begin(), all.end(), [](const auto& m) { return !m->transparent(); });
    };
    // Unlike PlayerAt this puts the player at road height, among the cars, and then runs a single
    // frame.
    auto driveTo = [&](float z) {
        player->transform()->SetPosition(Vector3(-4.0f, 0.0f, z));
        Run(kStep);
    };
    // Around the player at z 100, the cars at 100 and 94 in its own lane are to be drawn
    // see-through. Those 20 m behind, 10 m ahead and one lane over are to stay solid.
    AIController* inside = Place(1, 100.0f);
    AIController* behind = Place(1, 94.0f);
    AIController* farBehind = Place(1, 80.0f);
    AIController* ahead = Place(1, 110.0f);
    AIController* nextLane = Place(2, 100.0f);
    driveTo(100.0f);
    EXPECT_TRUE(solid(inside)) << "a mortal player sees traffic as it is";
    // Kept to check at the end that the car gets back these materials and not merely some opaque
    // ones.
    const std::vector<engine::MaterialPtr> before = materials(inside);

    player->isImmortal = true;
    driveTo(100.0f);
    EXPECT_FALSE(solid(inside));
    EXPECT_FALSE(solid(behind)) << "between the camera and the player";
    EXPECT_TRUE(solid(farBehind));
    EXPECT_TRUE(solid(ahead));
    EXPECT_TRUE(solid(nextLane));

    player->isImmortal = false;
    // Immortality has ended, but the player still overlaps the car, so it stays see-through until
    // the player has moved clear.
    driveTo(100.5f);
    EXPECT_FALSE(solid(inside)) << "no car pops back solid around the player";
    driveTo(120.0f);
    EXPECT_TRUE(solid(inside));
    EXPECT_TRUE(solid(behind));
    EXPECT_TRUE(materials(inside) == before) << "the car's own materials are back";

    // A see-through car that goes back to the pool goes back solid.
    player->isImmortal = true;
    driveTo(110.0f);
    // Fatal, because a car that was solid already would pass the checks below without showing
    // anything.
    ASSERT_FALSE(solid(ahead));
    manager->RemoveMember(ahead->laneIndex, ahead);
    ahead->gameObject()->SetActive(false);
    // One frame gives the see-through component the chance to notice that the car has left.
    Run(kStep);
    EXPECT_FALSE(clear->IsSeeThrough(ahead));
    EXPECT_TRUE(solid(ahead));
}

TEST(TrafficLesson, TheLessonTriggerAsksForItsLessonOnlyOnAFittingPass) {
    struct Case {
        TutorialID id;
        float gap, speed;
        bool boosting, wants;
    };
    // The rows sit on both sides of each limit. DestroyBot takes a gap of 3 but not 2 or 5.5, and
    // a speed of 20 but not 15. UseNitro asks even at gap and speed 0, as long as there is no
    // boost. PlayerDead takes 2.9 but not 3.0, and no boost either. Upgrade is refused with values
    // that suit DestroyBot.
    const Case cases[] = {
        {TutorialID::DestroyBot, 3.0f, 20.0f, false, true},  {TutorialID::DestroyBot, 2.0f, 20.0f, false, false},
        {TutorialID::DestroyBot, 5.5f, 20.0f, false, false}, {TutorialID::DestroyBot, 3.0f, 15.0f, false, false},
        {TutorialID::UseNitro, 0.0f, 0.0f, false, true},     {TutorialID::UseNitro, 0.0f, 30.0f, true, false},
        {TutorialID::PlayerDead, 2.9f, 10.0f, false, true},  {TutorialID::PlayerDead, 3.0f, 10.0f, false, false},
        {TutorialID::PlayerDead, 1.0f, 10.0f, true, false},  {TutorialID::Upgrade, 3.0f, 20.0f, false, false},
    };
    // WantsLesson is called on plain values, so no car, trigger or race is needed.
    for (const Case& c : cases)
        EXPECT_EQ(TutorialTrigger::WantsLesson(c.id, c.gap, c.speed, c.boosting), c.wants)
            << ToString(c.id) << " gap " << c.gap << " speed " << c.speed;
}
