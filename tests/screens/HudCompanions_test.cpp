// The HUD's companions: the score counter's count-ups, the challenge banner's texts and
// the steering choice of the first Mission race.
#include "tests/support/AnalyticsCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "race/core/ChallengeInfor.h"
#include "engine/render/ParticleSystem.h"
#include "race/core/GameRaceController.h"
#include "race/core/ParticleLockAt.h"
#include "race/core/SelectControl.h"
#include "race/core/UICombo.h"
#include "race/core/UIIngameController.h"
#include "scenes/UiFactory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Each test gets its own engine and a canvas built under a fixed screen size. The size override is
// static, so TearDown has to reset it for the tests that follow.
struct Companions : ::testing::Test {
    Engine engine;
    Transform* canvas = nullptr;
    void SetUp() override {
        Canvas::SetScreenSizeOverride({1920, 1080});
        canvas = UiFactory::MakeCanvas("Canvas", 0)->transform();
    }
    void TearDown() override { Canvas::SetScreenSizeOverride({0, 0}); }
    void Run(float seconds) { engine.RunSeconds(seconds, 60); }
};

// UICombo keeps the shown total apart from hits still waiting. The numbers run 0 to 50 in the
// first count-up, 50 + 100 = 150 gathered meanwhile, then 50 to 200 in the second.
TEST_F(Companions, HitsDuringACountUpAreGatheredIntoTheNextOne) {
    auto* combo = GameObject::Create("Combo")->AddComponent<UICombo>();
    combo->pointText = UiFactory::MakeLabel("Points", canvas, "", 40, {200, 60});
    combo->targetText = UiFactory::MakeLabel("Target", canvas, "", 40, {200, 60});
    combo->StartGame(ModeOption::Challenge, 30, ChallangeType::NearMiss);
    EXPECT_EQ(combo->pointText->text(), "0");
    EXPECT_EQ(combo->targetText->text(), "/30");
    EXPECT_TRUE(combo->targetText->gameObject()->activeSelf());

    combo->HitCombo(true, 50, true);
    // HitCombo gathers points; it is OnUpdateUI that starts the count-up.
    combo->OnUpdateUI();
    EXPECT_TRUE(combo->isAnim);
    combo->HitCombo(true, 50, false);  // two quick hits while the first count-up runs
    combo->HitCombo(false, 100, true);
    Run(0.5f);
    // Called while the first count-up is still running, so it must neither start another one nor
    // consume the 150 waiting in temNumber.
    combo->OnUpdateUI();
    EXPECT_EQ(combo->currNumber, 50);  // not shown yet
    EXPECT_EQ(combo->temNumber, 150);
    // 1.1 s in total since the count-up began, by which time it must have ended. The second one
    // gets the same time.
    Run(0.6f);
    EXPECT_EQ(combo->pointText->text(), "50");
    EXPECT_FALSE(combo->isAnim);
    combo->OnUpdateUI();  // one count-up of their sum
    // The new count-up starts from the 50 already shown and ends at 50 + 150 = 200.
    EXPECT_EQ(combo->lastNumber, 50);
    EXPECT_EQ(combo->currNumber, 200);
    Run(1.1f);
    EXPECT_EQ(combo->pointText->text(), "200");

    combo->StartGame(ModeOption::Mission, 0, ChallangeType::NearMiss);  // other modes show no target
    EXPECT_FALSE(combo->targetText->gameObject()->activeSelf());
    // Starting a new game also clears the 200 left from the one before.
    EXPECT_EQ(combo->pointText->text(), "0");
}

// The strings are compared whole, markup included. Seconds are padded to two digits, so 5 reads
// "05", while the goal's number is not padded.
TEST_F(Companions, ChallengeBannerTexts) {
    EXPECT_EQ(ChallengeInfor::GoalText(ChallangeType::NearMiss, 30, 60),
              "Get <color=#FFC600>30 nearmiss </color>within <color=#FFC600>60</color> seconds");
    EXPECT_EQ(ChallengeInfor::GoalText(ChallangeType::Points, 1500, 5),
              "Get <color=#FFC600>1500 points </color>within <color=#FFC600>05</color> seconds");
    // Special shares the wording of Mission, while the other modes put their own name in front.
    const struct {
        ModeOption mode;
        bool complete;
        const char* text;
    } results[] = {{ModeOption::Special, true, "MISSION COMPLETED!"},
                   {ModeOption::Mission, true, "MISSION COMPLETED!"},
                   {ModeOption::Challenge, false, "CHALLENGE FAIL!"},
                   {ModeOption::Endless, true, "ENDLESS COMPLETED!"}};
    for (const auto& r : results) EXPECT_EQ(ChallengeInfor::ResultText(r.mode, r.complete), r.text);
}

TEST_F(Companions, TheFirstSteeringChoiceIsStoredLoggedAndStartsTheRaceAtOnce) {
    auto* dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Set by hand, as no load runs here. The stored choice starts as Left so that the later change
    // to TiltSteering can be seen.
    dm->isLoaded = true;
    dm->_gameData.controlVihecle = ControlVihecle::Left;
    auto* hud = GameObject::Create("Hud")->AddComponent<UIIngameController>();
    auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
    // Hands the race and its mode to the HUD before the steering panel is asked for.
    hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));

    GameObject* panelObject = GameObject::CreateWith<RectTransform>("SelectControl", canvas);
    // Kept inactive while its fields are filled in. ShowSelectControlUI is what has to make it
    // active, which is checked below.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<SelectControl>();
    panel->backGround = panelObject->AddComponent<Image>();
    // Neither button gets a handler here, so the click further down works only because the panel
    // attaches its own.
    panel->btnControl = UiFactory::MakeButton("Buttons", panelObject->transform(), "BUTTONS", {300, 100}, {-200, 0}, nullptr);
    panel->btnTilt = UiFactory::MakeButton("Tilt", panelObject->transform(), "TILT", {300, 100}, {200, 0}, nullptr);
    panel->btnTick = UiFactory::MakeLabel("TickA", panelObject->transform(), "OK", 30, {60, 40})->gameObject();
    panel->tiltTick = UiFactory::MakeLabel("TickB", panelObject->transform(), "OK", 30, {60, 40})->gameObject();
    panel->iIngameController = hud;
    hud->selectControlUI = panel;
    Run(0.05f);

    // Created after the set-up, right before the panel is shown, so the count covers what the
    // choice itself logs.
    AnalyticsCapture analytics;
    hud->StartSequence(hud->ShowSelectControlUI());
    Run(0.05f);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_FALSE(panel->tiltTick->activeSelf());
    EXPECT_FLOAT_EQ(panel->backGround->color.a, 0.8f);
    // The race waits for as long as the panel is open without a choice.
    EXPECT_FALSE(race->startConfigBegun());

    panel->btnTilt->onClick.Invoke();
    EXPECT_EQ(dm->_gameData.controlVihecle, ControlVihecle::TiltSteering);
    ASSERT_EQ(analytics.Count("Control_selected"), 1u);
    EXPECT_EQ(analytics.Named("Control_selected")[0].Get("name"), "TiltSteering");
    EXPECT_TRUE(race->startConfigBegun());  // at once, while the panel fades
    EXPECT_TRUE(panel->tiltTick->activeSelf());
    EXPECT_FALSE(panel->btnTick->activeSelf());

    // Would store the button steering if the panel still took choices after the first.
    panel->OnSelectButton();  // later taps do nothing
    EXPECT_EQ(dm->_gameData.controlVihecle, ControlVihecle::TiltSteering);
    Run(1.1f);
    EXPECT_FALSE(panelObject->activeSelf());
}

} // namespace

namespace {

// Particles flying to a HUD target arrive there, die there, and the system reports the
// end of its emission.
TEST_F(Companions, LockedParticlesArriveAtTheirTargetAndReportTheEnd) {
    GameObject* emitter = GameObject::Create("Emitter");
    // The system is configured while inactive and switched on once both components are in place.
    emitter->SetActive(false);
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = MinMaxFloat(2.0f);
    ps->main.startSpeed = MinMaxFloat(1.0f);
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    // No steady emission, so the particles come from the burst passed to Emit.
    ps->emission.rateOverTime = 0;
    auto* lock = emitter->AddComponent<ParticleLockAt>();
    emitter->SetActive(true);
    EXPECT_FLOAT_EQ(lock->StartLifetime(), 2.0f);

    Transform* start = GameObject::Create("Start")->transform();
    start->SetPosition(Vector3(-3, 1, 0));
    Transform* goal = GameObject::Create("Goal")->transform();
    goal->SetPosition(Vector3(4, 2, 0));
    int done = 0, arrived = 0;
    lock->OnEmitDone += [&](int alive) {
        // Emission lasts 0.5 s and a particle up to 2 s, so some must still be flying when the end
        // is reported.
        EXPECT_GT(alive, 0);
        ++done;
    };
    lock->OnTarget += [&](int) { ++arrived; };
    lock->Emit(start, goal, {ParticleBurst{0, 8, 1, 0.01f}}, true);
    // Emit moves the emitter itself to the start transform.
    EXPECT_NEAR(emitter->transform()->position().x, -3, 1e-4f);
    std::vector<Particle> live(64);
    // Distance in the x-y plane from the first live particle to the goal. With none alive it
    // records a failure and returns -1, which also fails the "greater than" checks.
    auto firstDistance = [&] {
        int n = ps->GetParticles(live);
        EXPECT_GT(n, 0);
        return n > 0 ? glm::distance(Vector2(live[0].position), Vector2(4, 2)) : -1.0f;
    };
    Run(0.3f);
    EXPECT_EQ(done, 0);
    // Start and goal are about 7.07 apart (7 across, 1 up). At speed 1 a particle covers about 0.3
    // in this time, so more than 5 must remain.
    float early = firstDistance();  // flying off the emitter, far from the target
    EXPECT_GT(early, 5.0f);
    // Now 1.3 s into a life of 2 s, so the pull of the last second has worked for about 0.3 s.
    Run(1.0f);  // in the last second of their life they are pulled towards it
    float late = firstDistance();
    EXPECT_LT(late, early / 4);
    EXPECT_GT(late, 0.0f);
    // Then they are pulled in and die on arrival, well before their lifetime is over.
    Run(0.4f);
    // Only 1.7 s have run, so particles dying of age alone would still be counted here.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_GT(done, 0);
    EXPECT_GT(arrived, 0);
}

} // namespace
