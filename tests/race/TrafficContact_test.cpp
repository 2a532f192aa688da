// Traffic meeting the player and the rival in a live race: a rear touch kills, a side
// touch (or any touch while boosting) knocks the car away with a body added inside the
// contact callback, the rival stand-in ("AIPlayer") crashes or shoves cars unless
// immortal, and the near-miss sensor scores once per life of a car.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/HitCheckForBot.h"

#include "RaceFixture.h"
#include "TrafficHelpers.h"

using engine::Vector3;

namespace {

class TrafficContact : public racefixture::RaceTest {
protected:
    void Live() { ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1)); }
    Vector3 PlayerPos() const { return car().transform()->position(); }

    // A traffic car placed as the spawner places one, at a world position.
    AIController* Place(const Vector3& at, bool reverse = false, int lane = 1) {
        // The car goes under the manager's transform and gets its position, lane and direction
        // before it joins a lane, because the links between neighbours depend on where it is and
        // which way it drives.
        AIManager* manager = AIManager::Instance();
        engine::GameObject* o = engine::Instantiate("Bot_Sedan_01", manager->transform());
        AIController* c = o->GetComponent<AIController>();
        o->transform()->SetPositionAndRotation(at, engine::Quat::Euler(0.0f, reverse ? 180.0f : 0.0f, 0.0f));
        c->StartGame(manager, race()->PlayerVehicle());
        c->laneIndex = lane;
        c->isReverse = reverse;
        // An arbitrary number that the crash tests look for again in currentBotCrashIndex, as 7
        // or, for an oncoming car, -7.
        c->SetBotIndex(7);
        manager->AddMember(lane, c);
        return c;
    }
    void Steps(int n) {
        // Counts frames instead of seconds, so a test can look at the state right after the
        // contact.
        for (int i = 0; i < n; ++i) engine_->RunFrame(racefixture::kFrame);
    }
};

} // namespace

TEST_F(TrafficContact, TouchingACarsRearKillsThePlayerAndTheCarStaysPut) {
    ASSERT_NO_FATAL_FAILURE(Live());
    Vector3 p = PlayerPos();
    // Same x and 3 m ahead, so the player's front meets the car's rear.
    AIController* bot = Place(Vector3(p.x, 0.0f, p.z + 3.0f));
    Steps(3);
    EXPECT_TRUE(bot->aiTrigger);
    EXPECT_FALSE(race()->_isRacing) << "crashed";
    EXPECT_EQ(race()->currentBotCrashIndex, 7);
    EXPECT_FALSE(bot->gameObjectsRigidBody) << "not knocked";
    // The collider is still a trigger, so the car was not turned into a solid, knocked body.
    EXPECT_TRUE(bot->m_collider->isTrigger());
}

TEST_F(TrafficContact, AnOncomingCarKillsWithItsIndexNegated) {
    ASSERT_NO_FATAL_FAILURE(Live());
    Vector3 p = PlayerPos();
    // The car stands beside the player, not in front. The same kind of touch knocks away a car
    // driving the player's way, but an oncoming one kills.
    Place(Vector3(p.x - 1.5f, 0.0f, p.z), true, 2);
    Steps(3);
    EXPECT_FALSE(race()->_isRacing);
    EXPECT_EQ(race()->currentBotCrashIndex, -7);
}

TEST_F(TrafficContact, ASideTouchKnocksTheCarAwayAndRecyclesItTwoSecondsLater) {
    ASSERT_NO_FATAL_FAILURE(Live());
    // Read before the contact, because the check is on the 5 points gained and not on the total.
    int points = race()->points();
    Vector3 p = PlayerPos();
    // Same z and 1.2 m to the side makes this a side touch.
    AIController* bot = Place(Vector3(p.x + 1.2f, 0.0f, p.z));
    Steps(2);
    ASSERT_TRUE(bot->aiTrigger);
    EXPECT_TRUE(race()->_isRacing) << "a side touch does not kill";
    EXPECT_EQ(race()->points(), points + 5) << "scored as destroyed";
    ASSERT_TRUE(bot->gameObjectsRigidBody) << "the body added inside the contact callback";
    EXPECT_FALSE(bot->m_collider->isTrigger());
    EXPECT_FALSE(bot->isActive);
    EXPECT_FALSE(bot->fakeShadow->activeSelf());
    // A few more frames let the physics act on the body that was added during the contact.
    Steps(6);
    Vector3 v = bot->gameObjectsRigidBody->velocity();
    EXPECT_GT(v.y, 2.0f) << "the push took effect after the callback pass";
    // The car began at 1.2 m from the player, so 1.3 shows that it moved outward.
    EXPECT_GT(bot->transform()->position().x, p.x + 1.3f) << "pushed away from the player's side";
    // The knock-away slow motion holds game time back for about two real seconds first.
    Run(4.5f);
    EXPECT_FALSE(bot->gameObject()->activeSelf());
    // Recycling undoes the knock: the body is gone and the collider is a trigger again, ready for
    // the next life.
    EXPECT_FALSE(bot->gameObjectsRigidBody);
    EXPECT_TRUE(bot->m_collider->isTrigger());
    // Place sets no type, so the car is asked for as Random. Getting this very car back shows that
    // it went to the pool.
    EXPECT_EQ(AIManager::Instance()->GetFrommPool(BotType::Random), bot);
}

TEST_F(TrafficContact, WhileBoostingEvenARearTouchKnocksTheCarAway) {
    ASSERT_NO_FATAL_FAILURE(Live());
    race()->isBoosting = true;
    Vector3 p = PlayerPos();
    // The same placement as in the rear touch that kills; the boost flag is the one difference.
    AIController* bot = Place(Vector3(p.x, 0.0f, p.z + 3.0f));
    Steps(3);
    race()->isBoosting = false;
    EXPECT_TRUE(race()->_isRacing);
    EXPECT_TRUE(bot->aiTrigger);
    EXPECT_TRUE(bot->gameObjectsRigidBody);
}

TEST_F(TrafficContact, TheRivalCrashesIntoARearShovesASideAndPassesThroughWhenImmortal) {
    ASSERT_NO_FATAL_FAILURE(Live());
    // Three pairs stand 8 m to the left of the player and 60, 80 and 100 m ahead, so that neither
    // the player nor another pair takes part in a contact.
    Vector3 far = PlayerPos() + Vector3(-8.0f, 0.0f, 60.0f);
    CarDemo::Car immortal = traffictest::RivalAt(far + Vector3(0.0f, 0.6f, 0.0f));
    // Set before the traffic car is placed, so no frame runs with a mortal rival.
    immortal.controller->isImmortal = true;
    AIController* ignored = Place(far + Vector3(0.0f, 0.0f, 3.0f), false, 2);
    Steps(3);
    EXPECT_FALSE(ignored->aiTrigger) << "an immortal rival passes through";

    Vector3 rear = far + Vector3(0.0f, 0.0f, 20.0f);
    CarDemo::Car victim = traffictest::RivalAt(rear + Vector3(0.0f, 0.6f, 0.0f));
    AIController* killer = Place(rear + Vector3(0.0f, 0.0f, 3.0f), false, 3);
    Steps(3);
    EXPECT_TRUE(killer->aiTrigger);
    // The rival began mortal, so the flag having turned on is the trace that the crash left.
    EXPECT_TRUE(victim.controller->isImmortal) << "the rival's hub took the crash";
    EXPECT_FALSE(killer->gameObjectsRigidBody);

    Vector3 side = far + Vector3(0.0f, 0.0f, 40.0f);
    CarDemo::Car shover = traffictest::RivalAt(side + Vector3(0.0f, 0.6f, 0.0f));
    AIController* shoved = Place(side + Vector3(1.2f, 0.0f, 0.0f), false, 3);
    // Taken after the two earlier pairs, so the comparison covers just the shove.
    int points = race()->points();
    Steps(3);
    EXPECT_TRUE(shoved->aiTrigger);
    EXPECT_TRUE(shoved->gameObjectsRigidBody);
    // A shove is no crash, so it does not make the rival immortal.
    EXPECT_FALSE(shover.controller->isImmortal);
    EXPECT_EQ(race()->points(), points) << "the rival's shoves score nothing for the player";
}

TEST_F(TrafficContact, PassingCloseScoresOneNearMissPerLifeOfACar) {
    ASSERT_NO_FATAL_FAILURE(Live());
    AIManager* manager = AIManager::Instance();
    Vector3 p = PlayerPos();
    // The car is 4 m to the side and 15 m ahead: wide enough to miss, and well within the 50 m
    // driven below.
    AIController* bot = Place(Vector3(p.x + 4.0f, 0.0f, p.z + 15.0f), false, 0);
    int points = race()->points();
    // Drive past it in the next lane.
    ASSERT_TRUE(traffictest::DriveBy(*this, 50.0f));
    EXPECT_EQ(race()->points(), points + 1);
    // The true argument also finds the sensor on an inactive child. Its flag stays set after the
    // score and is what blocks a second one.
    HitCheckForBot* sensor = bot->GetComponentInChildren<HitCheckForBot>(true);
    EXPECT_TRUE(sensor->isTrgger);

    // The same life does not score twice: put it ahead again without a new life.
    bot->transform()->SetPosition(Vector3(PlayerPos().x + 4.0f, 0.0f, PlayerPos().z + 15.0f));
    ASSERT_TRUE(traffictest::DriveBy(*this, 50.0f));
    EXPECT_EQ(race()->points(), points + 1);

    // A new life from the pool scores again.
    manager->RemoveMember(bot->laneIndex, bot);
    bot->gameObject()->SetActive(false);
    ASSERT_EQ(manager->GetFrommPool(BotType::Random), bot);
    // The position comes before AddMember, since a lane keeps its cars in z order.
    bot->transform()->SetPosition(Vector3(PlayerPos().x + 4.0f, 0.0f, PlayerPos().z + 15.0f));
    // Starting the game anew is what separates this pass from the second one, where the car was
    // merely moved and its sensor stayed spent.
    bot->StartGame(manager, race()->PlayerVehicle());
    manager->AddMember(0, bot);
    bot->gameObject()->SetActive(true);
    ASSERT_TRUE(traffictest::DriveBy(*this, 50.0f));
    EXPECT_EQ(race()->points(), points + 2);
}
