// The in-race lesson on a live level-2 race: the lesson trigger's gate and its consumption,
// the frozen race with the hand on the lesson car's side, the tilt lesson's check and its
// auto-continue in real time, and the tap that resumes the race, hands the car to the
// auto-pilot and saves the lesson as done.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/data/ControlVihecle.h"
#include "race/core/TutorialIngameManager.h"
#include "race/core/TutorialTrigger.h"
#include "scenes/TutorialOverlayBuilder.h"
#include "scenes/UiFactory.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include "RaceFixture.h"

using engine::Vector3;

namespace {

class TutorialLesson : public racefixture::RaceTest {
protected:
    void TearDown() override {
        engine::InputInjector::ClearAcceleration();
        engine::Time::SetTimeScale(1);
        RaceTest::TearDown();
    }

    // A live level-2 race whose HUD carries the lesson overlay and two steering buttons.
    void StartLesson(ControlVihecle control = ControlVihecle::Right) {
        ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 2, [control](DataManager& dm, GameManager&) {
            dm._gameData.controlVihecle = control;
        }));
        overlay = TutorialOverlayBuilder::BuildIngame(&hud(), hud().transform());
        left = UiFactory::MakeRect("SteerLeft", hud().transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 160}, {-600, -350});
        right = UiFactory::MakeRect("SteerRight", hud().transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 160}, {600, -350});
        hud().leftSteerBtn = left;
        hud().rightSteerBtn = right;
    }

    // A stand-in lesson car `dx` m to the side of the player and 25 m ahead, with the
    // lesson trigger on it.
    TutorialTrigger* LessonCar(float dx) {
        Vector3 p = car().transform()->position();
        engine::GameObject* bot = engine::GameObject::Create("LessonCar");
        bot->transform()->SetPosition(Vector3(p.x + dx, p.y, p.z + 25));
        auto* trigger = engine::GameObject::Create("TutorialTrigger", bot->transform())->AddComponent<TutorialTrigger>();
        trigger->SetTarget(bot->transform(), TutorialID::DestroyBot);
        return trigger;
    }
    // The player's car at `speed` m/s, as the simulation reads it after one step.
    void DriveAt(float speed) {
        body().SetVelocity(car().transform()->forward() * speed);
        Run(0.02f);
        ASSERT_NEAR(car().speed(), speed, 1.5f);
    }
    void Enter(TutorialTrigger* trigger) {
        auto colliders = car().gameObject()->GetComponentsInChildren<engine::Collider>();
        ASSERT_FALSE(colliders.empty());
        trigger->OnTriggerEnter(colliders.front());
    }
    bool LessonOpen() const { return overlay->tutorialID == TutorialID::DestroyBot; }
    engine::Vector3 HandAt() const { return overlay->handFocus->transform()->position(); }

    TutorialIngameManager* overlay = nullptr;
    engine::RectTransform *left = nullptr, *right = nullptr;
};

TEST_F(TutorialLesson, AnEntryOutsideTheGateIsConsumedWithoutALesson) {
    struct Case {
        float dx, speed;
        bool lesson;
    };
    // Side gaps of 2 m and 5.5 m, and too slow a pass, give no lesson; both sides count.
    const Case cases[] = {{2.0f, 25, false}, {-5.5f, 25, false}, {3.0f, 12, false}, {-3.5f, 25, true}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(StartLesson());
        TutorialTrigger* trigger = LessonCar(c.dx);
        ASSERT_NO_FATAL_FAILURE(DriveAt(c.speed));
        ASSERT_NO_FATAL_FAILURE(Enter(trigger));
        EXPECT_TRUE(trigger->isTrigger) << "dx " << c.dx << " consumed";
        EXPECT_EQ(LessonOpen(), c.lesson) << "dx " << c.dx << " at " << c.speed;
        EXPECT_EQ(engine::Time::timeScale(), c.lesson ? 0.0f : 1.0f);
        EXPECT_EQ(hud().isUSeTutorial, c.lesson);
        // A second entry does nothing more.
        if (!c.lesson) {
            ASSERT_NO_FATAL_FAILURE(DriveAt(25));
            ASSERT_NO_FATAL_FAILURE(Enter(trigger));
            EXPECT_FALSE(LessonOpen());
        }
    }
}

// The gate's exact bounds, for each lesson a trigger can ask for; the live entries above
// cannot hold a car at exactly 15 m/s.
TEST(TutorialTriggerGate, OpensOnlyStrictlyInsideItsBounds) {
    struct Case {
        TutorialID id;
        float d, speed;
        bool boosting, wants;
    };
    const Case cases[] = {
        {TutorialID::DestroyBot, 2.0f, 25, false, false},   {TutorialID::DestroyBot, 2.01f, 25, false, true},
        {TutorialID::DestroyBot, 5.49f, 25, false, true},   {TutorialID::DestroyBot, 5.5f, 25, false, false},
        {TutorialID::DestroyBot, 3.0f, 15.0f, false, false}, {TutorialID::DestroyBot, 3.0f, 15.01f, false, true},
        {TutorialID::DestroyBot, 3.0f, 25, true, true},     {TutorialID::UseNitro, 9.0f, 0, false, true},
        {TutorialID::UseNitro, 0.0f, 30, true, false},      {TutorialID::PlayerDead, 2.99f, 0, false, true},
        {TutorialID::PlayerDead, 3.0f, 0, false, false},    {TutorialID::PlayerDead, 1.0f, 0, true, false},
        {TutorialID::ClaimSpoiler, 3.0f, 25, false, false}, {TutorialID::None, 3.0f, 25, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialTrigger::WantsLesson(c.id, c.d, c.speed, c.boosting), c.wants)
            << ToString(c.id) << " at " << c.d << " m, " << c.speed << " m/s" << (c.boosting ? ", boosting" : "");
}

TEST_F(TutorialLesson, AnEntryWhileALessonRunsLeavesTheTriggerArmed) {
    ASSERT_NO_FATAL_FAILURE(StartLesson());
    TutorialTrigger* trigger = LessonCar(3.0f);
    ASSERT_NO_FATAL_FAILURE(DriveAt(25));
    race()->isUseTutorial = true;  // the car is still driving itself at another lesson car
    ASSERT_NO_FATAL_FAILURE(Enter(trigger));
    EXPECT_FALSE(trigger->isTrigger);
    EXPECT_FALSE(LessonOpen());
    race()->isUseTutorial = false;
    ASSERT_NO_FATAL_FAILURE(Enter(trigger));
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_TRUE(LessonOpen());
}

TEST_F(TutorialLesson, TheRaceFreezesWithTheHandOverTheSteeringButtonOnTheCarsSide) {
    for (float dx : {-3.0f, 3.0f}) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(StartLesson());
        TutorialTrigger* trigger = LessonCar(dx);
        ASSERT_NO_FATAL_FAILURE(DriveAt(25));
        ASSERT_NO_FATAL_FAILURE(Enter(trigger));
        ASSERT_TRUE(LessonOpen());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        engine::RectTransform* expected = dx < 0 ? left : right;
        Vector3 at = HandAt(), want = expected->position();
        EXPECT_NEAR(at.x, want.x, 0.01f) << "dx " << dx;
        EXPECT_NEAR(at.y, want.y, 0.01f) << "dx " << dx;
        EXPECT_TRUE(overlay->handFocus->isActiveAndEnabled());
        EXPECT_FALSE(overlay->tiltIcon->activeSelf());
        EXPECT_EQ(overlay->description->text(), "DESTROY THIS CAR BY KICKING ITS HEAD!");
        // Frozen: the race does not move on while the lesson waits, however long.
        float z = car().transform()->position().z;
        Run(3.0f);
        EXPECT_FLOAT_EQ(car().transform()->position().z, z);
        EXPECT_TRUE(LessonOpen());
    }
}

TEST_F(TutorialLesson, TheTapResumesTheRaceStartsTheAutoPilotAndSavesTheLesson) {
    ASSERT_NO_FATAL_FAILURE(StartLesson());
    TutorialTrigger* trigger = LessonCar(3.0f);
    ASSERT_NO_FATAL_FAILURE(DriveAt(25));
    ASSERT_NO_FATAL_FAILURE(Enter(trigger));
    ASSERT_TRUE(LessonOpen());
    ASSERT_FALSE(data().GetTutorialStatus(TutorialID::DestroyBot));

    overlay->handFocus->Press();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud().isUSeTutorial);
    // Of the lesson only the dimmer stays, fading out: no hand, marker, text or its plate.
    const engine::Graphic* dimmer = overlay->backGround.get();
    for (engine::Graphic* g : overlay->GetComponentsInChildren<engine::Graphic>()) {
        if (g == dimmer) continue;
        EXPECT_FALSE(g->isActiveAndEnabled()) << g->gameObject()->name() << " still shown";
    }
    EXPECT_TRUE(race()->isUseTutorial) << "the car drives itself at the lesson car";
    KRT::VehicleStandardInput* driver = race()->player->vehicleStandardInput.get();
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->isUseTutorial);
    EXPECT_TRUE(data().GetTutorialStatus(TutorialID::DestroyBot));
    // Saved: a fresh read of the save file has the lesson done.
    std::shared_ptr<GameData> saved = FileDataHelper::Load<GameData>(DataManagerBase::SAVEFILE);
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved->tutorialSaveData & (1 << static_cast<int>(TutorialID::DestroyBot)), 0);

    // The race goes on; once the player is past the lesson car the lesson is over.
    float z = car().transform()->position().z;
    Run(0.5f);
    EXPECT_GT(car().transform()->position().z, z);
    trigger->targetBot->SetPosition(car().transform()->position() - Vector3(0, 0, 5));
    Run(0.1f);
    EXPECT_FALSE(race()->isUseTutorial);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
}

TEST_F(TutorialLesson, ATiltPlayerTiltsTowardTheCarAfterTheFirstSecondOrWaitsSixSeconds) {
    struct Case {
        float dx, tiltX;
        float endsBy;  // s of real time; 0: only the 6 s auto-continue ends it
    };
    const Case cases[] = {{3.0f, 0.5f, 1.1f}, {-3.0f, -0.5f, 1.1f}, {3.0f, -0.5f, 0}, {-3.0f, 0.1f, 0}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(StartLesson(ControlVihecle::TiltSteering));
        // The device's tilt is read at the start of each frame, as the platform does.
        engine::HookHandle frameStart = engine_->AddHook(engine::Phase::Input, [] { engine::Input::BeginFrame(); });
        TutorialTrigger* trigger = LessonCar(c.dx);
        ASSERT_NO_FATAL_FAILURE(DriveAt(25));
        ASSERT_NO_FATAL_FAILURE(Enter(trigger));
        ASSERT_TRUE(LessonOpen());
        EXPECT_TRUE(overlay->tiltIcon->activeSelf());
        EXPECT_FALSE(overlay->handFocus->isActiveAndEnabled()) << "no hand to tap";
        auto* anim = overlay->handFocus->GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->currentStateName(), c.dx < 0 ? "tiltLeft" : "tiltRight");

        engine::InputInjector::SetAcceleration(Vector3(c.tiltX, -1, 0));
        Run(0.9f);
        EXPECT_TRUE(LessonOpen()) << "a tilt in the first second does not count (dx " << c.dx << ")";
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        if (c.endsBy > 0) {
            Run(c.endsBy - 0.9f + 0.1f);
            EXPECT_FALSE(LessonOpen()) << "tilted toward the car (dx " << c.dx << ")";
        } else {
            Run(4.9f);
            EXPECT_TRUE(LessonOpen()) << "tilt " << c.tiltX << " is not toward the car at dx " << c.dx;
            Run(0.4f);
            EXPECT_FALSE(LessonOpen()) << "6 s of real time end it";
        }
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(data().GetTutorialStatus(TutorialID::DestroyBot));
        EXPECT_TRUE(race()->isUseTutorial);
    }
}

} // namespace

namespace {

// The two lessons the race never opens by itself still work when the HUD opens them: the
// hand over the nitro or the gas button, their text, and the tap's hand-off to the race.
TEST_F(TutorialLesson, TheNitroAndTryThisLessonsPointAtTheirButtonsAndHandOffOnTheTap) {
    struct Case {
        TutorialID id;
        const char* text;
    };
    const Case cases[] = {{TutorialID::UseNitro, "USE NITRO TO MAKE YOU MORE POWERFUL!"},
                          {TutorialID::PlayerDead, "TRY THIS AND SEE THE RESULT!"}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(StartLesson());
        auto* gas = UiFactory::MakeRect("Gas", hud().transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 160}, {500, -200});
        auto* nitro = UiFactory::MakeRect("Nitro", hud().transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 110}, {500, 0});
        hud().thothtleBtn = gas;
        hud().nitroBtn = nitro->gameObject()->AddComponent<engine::Button>();
        TutorialTrigger* trigger = LessonCar(1.0f);
        engine::Transform* target = trigger->targetBot.get();
        if (c.id == TutorialID::UseNitro) hud().ShowTutorialUseNitro(target);
        else hud().ShowTutorialPlayerDead(target);
        ASSERT_EQ(overlay->tutorialID, c.id);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(overlay->description->text(), c.text);
        Vector3 want = (c.id == TutorialID::UseNitro ? nitro : gas)->position();
        EXPECT_NEAR(HandAt().x, want.x, 0.01f) << ToString(c.id);
        EXPECT_NEAR(HandAt().y, want.y, 0.01f) << ToString(c.id);

        overlay->handFocus->Press();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(data().GetTutorialStatus(c.id));
        KRT::VehicleStandardInput* driver = race()->player->vehicleStandardInput.get();
        EXPECT_TRUE(driver->isUseTutorial) << ToString(c.id) << ": the car steers itself at the target";
        if (c.id == TutorialID::UseNitro) EXPECT_TRUE(race()->autoNitro);
        else EXPECT_FALSE(race()->isUseTutorial) << "the try-this lesson leaves the race's lesson flag clear";
    }
}

} // namespace
