// The in-race HUD on the virtual clock: the low-time warning per mode, the countdown and
// what it hands the race, the speed readout, the nitro widgets, the offers' rewards and
// the crash settling with or without the death picture.
#include "race/core/UIIngameController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Application.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameRaceController.h"
#include "scenes/UiFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Pelko::ADTYPE;

namespace {

// Each test builds the HUD from bare widgets on an engine of its own, calls the HUD's methods
// directly and moves the virtual clock with Run. Sequences such as OnResetStatus or CountDownAnim
// do their work over frames, so a test starts one on the HUD and then runs some frames before it
// looks. Tests that depend on the mode reset the HUD first, through Reset with no race or through
// OnResetStatus with a GameRaceController they made themselves. Most checks read widget state
// back; where the outcome has no widget, they count log lines.
class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSizeOverride({1920, 1080});
        dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
        // Set by hand because this fixture runs no load of its own.
        dm->isLoaded = true;
        Canvas* canvas = UiFactory::MakeCanvas("Canvas", 0);
        Transform* c = canvas->transform();
        GameObject* go = GameObject::CreateWith<RectTransform>("Hud", c);
        go->SetActive(false);  // the widgets are in place before the HUD is created
        hud = go->AddComponent<UIIngameController>();
        hud->timerText = UiFactory::MakeLabel("Timer", c, "", 60, {400, 80});
        hud->clockImage = UiFactory::MakePanel("Clock", c, Color::white, {40, 40});
        anim = hud->clockImage->gameObject()->AddComponent<Animator>();
        // Warning() and Calm() ask for these two states by name, so the names here and there must
        // match.
        anim->AddState("Default");
        anim->AddState("Warning");
        tick = hud->clockImage->gameObject()->AddComponent<AudioSource>();
        // 4410 samples at 44100 Hz are a tenth of a second of silence. Looping lets isPlaying()
        // stay true past that tenth for as long as the warning lasts.
        tick->SetClip(AudioClip::Create("tick", std::vector<int16_t>(4410, 0), 1, 44100));
        tick->SetLoop(true);
        hud->timerAnim = anim;
        hud->_tiktak = tick;
        hud->speedText = UiFactory::MakeLabel("Speed", c, "", 60, {300, 80});
        hud->speedSlider = UiFactory::MakeBar("Gauge", c, {300, 20}, {0, -100}, Color::white);
        hud->needleSpeedometer = UiFactory::MakeRect("Needle", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 100});
        hud->countDownPannel = UiFactory::MakePanel("CountDown", c, Color::black, {500, 260})->gameObject();
        hud->countDownText = UiFactory::MakeLabel("CountDownText", hud->countDownPannel->transform(), "", 160, {500, 240});
        hud->inputPannel = UiFactory::MakeFull("Input", c)->gameObject();
        hud->levelHardObj = UiFactory::MakePanel("LevelHard", c, Color::black, {800, 400})->gameObject();
        // The charge button and the ad button share one place, 200 by 100 at (600, 0), so only one
        // of them may be active at a time.
        hud->nitroBtn = UiFactory::MakeButton("Nitro", c, "NITRO", {200, 100}, {600, 0}, nullptr);
        hud->nitroAdReward = UiFactory::MakeButton("NitroAd", c, "+2", {200, 100}, {600, 0}, nullptr);
        hud->nitroCountText = UiFactory::MakeLabel("Count", c, "", 40, {60, 40});
        go->SetActive(true);
        // Three frames at 60 fps, so that the freshly activated HUD has started before a test
        // touches it.
        Run(0.05f);
    }
    // The time scale and the screen size are static state that outlives the fixture. A test that
    // ends with time frozen at 0 would otherwise stall the game-time sequences of the next one.
    void TearDown() override {
        Time::SetTimeScale(1);
        Canvas::SetScreenSizeOverride({0, 0});
    }
    // Steps 60 frames for each second asked for, whatever the time scale: with the scale at 0 the
    // frames still run and real-time waits still advance, which the hint and ad-tap tests rely on.
    void Run(float seconds) { engine.RunSeconds(seconds, 60); }
    // Starts a race of the given mode with no race controller behind it, enough for tests that
    // look only at the HUD. A test that needs the race to react starts OnResetStatus itself with a
    // real one.
    void Reset(ModeOption mode) {
        hud->StartSequence(hud->OnResetStatus(nullptr, mode));
        hud->OnStartRace(0, ChallangeType::Points);
        Run(0.05f);
    }
    // Wants all five signs at once: both colours, the animator state, the ticking sound and the
    // cleared time checker. A half-switched clock fails here and in Calm() too, so a false
    // Warning() alone does not prove that the clock is calm.
    bool Warning() {
        return hud->timerText->color == Color(1, 0, 0, 1) && hud->clockImage->color == Color(1, 0, 0, 1) &&
               anim->IsInState("Warning") && tick->isPlaying() && !hud->timeChecker();
    }
    bool Calm() {
        return hud->timerText->color == Color::white && hud->clockImage->color == Color::white &&
               anim->IsInState("Default") && !tick->isPlaying() && hud->timeChecker();
    }

    // gtest makes a new fixture object for each test, so each gets a fresh engine. The raw
    // pointers below refer to objects created in SetUp and are not deleted by the fixture.
    Engine engine;
    DataManager* dm = nullptr;
    UIIngameController* hud = nullptr;
    Animator* anim = nullptr;
    AudioSource* tick = nullptr;
};

// Exactly 5.0 must still be calm, so the limit itself does not warn; 3.2 is under it and reads as
// minutes, seconds and hundredths. The Reset at the top of each pass clears the warning left by
// the mode before.
TEST_F(Hud, TheClockWarnsBelowFiveSecondsOnlyInTimedModes) {
    const struct {
        ModeOption mode;
        bool warns;
    } modes[] = {{ModeOption::Mission, true},  {ModeOption::Special, true}, {ModeOption::Challenge, true},
                 {ModeOption::Endless, false}, {ModeOption::Event, false},  {ModeOption::Dual, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(ToString(m.mode));
        Reset(m.mode);
        hud->SetTimerText(5.0f);
        EXPECT_TRUE(Calm());
        hud->SetTimerText(3.2f);
        EXPECT_EQ(hud->timerText->text(), "00:03.20");
        EXPECT_EQ(Warning(), m.warns);
        if (!m.warns) {
            EXPECT_TRUE(Calm());
        }
    }
}

// The time checker is true while the clock is calm and false once the warning has fired. Setting
// it back to true must restore the widgets in that very call, as no frame runs between it and the
// check; 2.4 then fires the warning again.
TEST_F(Hud, AReviveClearsTheWarningUntilTheNextClockUpdate) {
    Reset(ModeOption::Mission);
    hud->SetTimerText(2.5f);
    ASSERT_TRUE(Warning());
    hud->SetTimeChecker(true);  // what a revive or more time does
    EXPECT_TRUE(Calm());
    hud->SetTimerText(2.4f);  // still under 5 s: it comes back
    EXPECT_TRUE(Warning());
    Reset(ModeOption::Mission);  // the next race starts calm
    EXPECT_TRUE(Calm());
}

TEST_F(Hud, CountdownShowsReadyThreeTwoOneASecondEachThenHandsOverTheControls) {
    Reset(ModeOption::Mission);
    // Cleared first, so that the true found at the end can only have come from the countdown.
    hud->isRacing = false;
    SequenceHandle count = hud->StartSequence(hud->CountDownAnim());
    // A small offset into the first second. The samples then fall at about 0.02, 1.02, 2.02 and
    // 3.02 s, just after each change of label and away from the boundaries; the loop ends near
    // 4.02 s, and a little more takes the countdown past its end.
    Run(0.02f);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(hud->countDownPannel->activeSelf());
        EXPECT_FALSE(hud->inputPannel->activeSelf());
        EXPECT_FALSE(hud->isRacing);
        seen.push_back(hud->countDownText->text());
        Run(1.0f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Ready", "3", "2", "1"}));
    Run(0.05f);
    EXPECT_TRUE(count.IsDone());
    EXPECT_FALSE(hud->countDownPannel->activeSelf());
    EXPECT_TRUE(hud->inputPannel->activeSelf());
    EXPECT_TRUE(hud->isRacing);
}

TEST_F(Hud, CountdownRunsInGameTimeSoAPausedGameHoldsIt) {
    Reset(ModeOption::Mission);
    hud->StartSequence(hud->CountDownAnim());
    Run(0.02f);
    Time::SetTimeScale(0);
    // Long enough to matter: if the countdown ran in real time, it would already show "1" after
    // these three seconds.
    Run(3);
    EXPECT_EQ(hud->countDownText->text(), "Ready");
    Time::SetTimeScale(1);
    Run(1.0f);
    EXPECT_EQ(hud->countDownText->text(), "3");
}

// About 3.52 s after the resume the label is in its last second and the race must still be held;
// at about 4.12 s the four seconds are over and the race is live. Only the end of the countdown
// may release the race, never the resume call itself.
TEST_F(Hud, ResumingAPausedRaceCountsDownAgainBeforeTheRaceGoesOn) {
    auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
    hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
    Run(0.05f);
    race->PauseGame(true);
    hud->OnResumeGame();
    Run(0.02f);
    EXPECT_TRUE(hud->countDownPannel->activeSelf());
    EXPECT_EQ(hud->countDownText->text(), "Ready");
    Run(3.5f);
    EXPECT_EQ(hud->countDownText->text(), "1");
    EXPECT_FALSE(race->isRace());
    Run(0.6f);
    EXPECT_TRUE(race->isRace());
    EXPECT_FALSE(hud->countDownPannel->activeSelf());
    EXPECT_TRUE(hud->inputPannel->activeSelf());
    hud->OnResumeGame();  // a live race is not resumed again
    Run(0.02f);
    EXPECT_FALSE(hud->countDownPannel->activeSelf());
}

// The race must end up live exactly when a lesson is showing, which is why isRace() is compared
// with the lesson flag. The appPause flag has to be clear afterwards in both cases, or a notice
// would linger into later frames.
TEST_F(Hud, ComingBackFromTheBackgroundPausesALiveRaceUnlessALessonIsShowing) {
    for (bool lesson : {false, true}) {
        SCOPED_TRACE(lesson ? "lesson showing" : "racing");
        auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
        hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
        Run(0.05f);
        race->PauseGame(false);
        hud->isUSeTutorial = lesson;
        // The notices come from the ads SDK's thread; they act on the next frame.
        hud->OnAppStateChanged(false);
        hud->OnAppStateChanged(true);
        EXPECT_TRUE(race->isRace());
        Run(0.05f);
        EXPECT_EQ(race->isRace(), lesson);
        EXPECT_FALSE(hud->appPause);
        hud->isUSeTutorial = false;
        // The frames after it let the destroyed race go before the next pass makes its own.
        Destroy(race->gameObject());
        Run(0.05f);
    }
}

TEST_F(Hud, TheControlsAreArrangedForTheSavedSteering) {
    Transform* c = hud->transform();
    auto at = [c](const char* name, Vector2 p) -> Transform* {
        return UiFactory::MakeRect(name, c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p);
    };
    Transform* right = at("Right", {700, -400});
    Transform* left = at("Left", {-700, -400});
    // In both lists entry 0 is the right-hand spot and entry 1 the left-hand one. With Left saved,
    // Control takes entry 0 and DirectControl entry 1; with Right saved they swap, so the two
    // groups never land on the same side.
    hud->ControlPos = {right, left};
    hud->DirectControlPos = {right, left};
    hud->DistancePos = {at("DistA", {0, 400}), at("DistB", {0, 380})};
    hud->Control = at("Control", {0, 0});
    hud->DirectControl = at("Direct", {0, 0});
    hud->Distance = at("Distance", {0, 0});
    // A child of Control, so it turns along when Control is mirrored by 180 degrees about y. To
    // keep its world rotation at identity, the HUD has to turn the button back by the same amount.
    Transform* button = UiFactory::MakeRect("Steer", hud->Control.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    hud->btnPos = {button};
    // No frame runs between making these rects and reading their world positions, so the layout is
    // brought up to date by hand.
    Canvas::ForceUpdateCanvases();
    auto near = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < 0.5f; };

    dm->_gameData.controlVihecle = ControlVihecle::Left;
    hud->LoadInGameControler();
    EXPECT_TRUE(near(hud->Control->position(), right->position()));  // steering moves to the other side
    EXPECT_TRUE(near(hud->DirectControl->position(), left->position()));
    EXPECT_TRUE(near(hud->Distance->position(), hud->DistancePos[1]->position()));
    EXPECT_NEAR(Quat::ToEuler(hud->Control->localRotation()).y, 180, 0.1f);  // mirrored
    EXPECT_NEAR(Quat::Angle(button->rotation(), Quat::Identity()), 0, 0.1f);  // its pictures are not
    EXPECT_TRUE(hud->DirectControl->gameObject()->activeSelf());

    dm->_gameData.controlVihecle = ControlVihecle::Right;
    hud->LoadInGameControler();
    EXPECT_TRUE(near(hud->Control->position(), left->position()));
    EXPECT_TRUE(near(hud->DirectControl->position(), right->position()));
    // Measured as an angle from identity, since an Euler reading close to zero can also come out
    // close to 360.
    EXPECT_NEAR(Quat::Angle(hud->Control->localRotation(), Quat::Identity()), 0, 0.1f);

    dm->_gameData.controlVihecle = ControlVihecle::TiltSteering;
    hud->LoadInGameControler();
    EXPECT_FALSE(hud->DirectControl->gameObject()->activeSelf());  // tilt needs no pedals
    EXPECT_TRUE(near(hud->Distance->position(), hud->DistancePos[0]->position()));
}

// Losing focus alone changes nothing; it is the return that pauses, one of the following frames
// after the notice. The race is made live again before the second half, because the first half has
// just paused it.
TEST_F(Hud, TheWindowLosingFocusAndComingBackPausesTheRace) {
    auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
    hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
    Run(0.05f);
    race->PauseGame(false);
    Application::NotifyFocus(false);
    Run(0.05f);
    EXPECT_TRUE(race->isRace());  // the race runs on until the player is back
    Application::NotifyFocus(true);
    Run(0.05f);
    EXPECT_FALSE(race->isRace());

    // A HUD that is not up (a settings screen in front) does not listen.
    race->PauseGame(false);
    hud->gameObject()->SetActive(false);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Run(0.05f);
    EXPECT_TRUE(race->isRace());
}

// Three digits are a minimum width: "7" is padded to "007", while "1234" is kept whole. The fill
// runs from 0.12 at rest up to 0.815, even for a speed of 1.6, whereas the needle's angle goes on
// growing past the gauge.
TEST_F(Hud, SpeedReadsWithThreeDigitsAndTheGaugeStaysInItsRange) {
    const struct {
        const char* speed;
        const char* shown;
    } texts[] = {{"7", "007"}, {"123", "123"}, {"0", "000"}, {"1234", "1234"}};
    for (const auto& t : texts) {
        hud->SetSpeedText(t.speed);
        EXPECT_EQ(hud->speedText->text(), t.shown);
    }
    hud->SetSpeedBar(0);
    EXPECT_FLOAT_EQ(hud->speedSlider->fillAmount(), 0.12f);
    hud->SetSpeedBar(1.6f);  // the gauge is clamped, the needle is not
    EXPECT_FLOAT_EQ(hud->speedSlider->fillAmount(), 0.815f);
    EXPECT_NEAR(Quat::ToEuler(hud->needleSpeedometer->localRotation()).z, 336.0f, 0.1f);
    // NaN fails every ordered comparison and can slip through a plain clamp, so it is checked
    // apart: the gauge must fall back to its low end.
    hud->SetSpeedBar(std::nanf(""));
    EXPECT_FLOAT_EQ(hud->speedSlider->fillAmount(), 0.12f);
}

TEST_F(Hud, WithoutChargesTheNitroButtonMakesWayForTheAdButton) {
    Reset(ModeOption::Mission);
    // The stored count and the widgets are set separately: UpdateNitro is what makes the HUD
    // redraw. The reward has to do both, taking the count from 0 to 2 and swapping the buttons
    // back without another UpdateNitro from the test.
    dm->SetNitroColection(0);
    hud->UpdateNitro(0);
    EXPECT_FALSE(hud->nitroBtn->gameObject()->activeSelf());
    EXPECT_TRUE(hud->nitroAdReward->gameObject()->activeSelf());
    hud->OnReward(ADTYPE::BuyNitroIngame);
    EXPECT_EQ(dm->nitroColection(), 2);
    EXPECT_TRUE(hud->nitroBtn->gameObject()->activeSelf());
    EXPECT_FALSE(hud->nitroAdReward->gameObject()->activeSelf());
    EXPECT_EQ(hud->nitroCountText->text(), "2");
}

TEST_F(Hud, TheNitroHintGoesAfterThreeSecondsOrStartsABoostWhenTapped) {
    auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
    // Made with no click handler, so the tap further down can start a boost only through a handler
    // the HUD attaches itself.
    hud->handFocusAnim = UiFactory::MakeButton("Hand", hud->transform(), "TAP", {100, 100}, {0, 0}, nullptr);
    hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
    Run(0.05f);
    EXPECT_FALSE(hud->handFocusAnim->gameObject()->activeSelf());
    Time::SetTimeScale(0);  // the hint runs in real time
    hud->ForcusNitroBtn();
    EXPECT_TRUE(hud->handFocusAnim->gameObject()->activeSelf());
    // 2.9 s and then 3.1 s in total fall on either side of the three-second limit. Running out
    // hides the hint without a boost; only the tap sets autoNitro.
    Run(2.9f);
    EXPECT_TRUE(hud->handFocusAnim->gameObject()->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(hud->handFocusAnim->gameObject()->activeSelf());
    EXPECT_FALSE(race->autoNitro);

    hud->ForcusNitroBtn();
    Run(1);
    hud->handFocusAnim->onClick.Invoke();
    EXPECT_TRUE(race->autoNitro);
    EXPECT_FALSE(hud->handFocusAnim->gameObject()->activeSelf());
}

TEST_F(Hud, ASecondWatchAdTapWithinASecondIsIgnored) {
    Reset(ModeOption::Mission);
    hud->WatchAdNitro();
    EXPECT_EQ(hud->currentRewardState, ADTYPE::BuyNitroIngame);
    EXPECT_FALSE(hud->canPressAdsBtn);
    // Wiped so that an ignored tap can be told from an accepted one: it stays None only if
    // WatchAdNitro returned without asking for the ad. The second tap comes at 0.5 s and is
    // blocked, the third at 1.1 s and goes through.
    hud->currentRewardState = ADTYPE::None;
    Time::SetTimeScale(0);  // the block runs in real time
    Run(0.5f);
    hud->WatchAdNitro();
    EXPECT_EQ(hud->currentRewardState, ADTYPE::None);
    Run(0.6f);
    EXPECT_TRUE(hud->canPressAdsBtn);
    hud->WatchAdNitro();
    EXPECT_EQ(hud->currentRewardState, ADTYPE::BuyNitroIngame);
}

// The offer's rewards restart the race start; a stray one during a live race must not.
TEST_F(Hud, MoreTimeAndMoreNitroActOnlyWhileTheirOfferIsOpen) {
    auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
    race->maxTime = 60;
    hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
    Run(0.05f);
    LogCapture log;

    hud->OnReward(ADTYPE::MoreTime);  // no offer open: a live race
    hud->OnReward(ADTYPE::MoreNitro);
    EXPECT_EQ(race->maxTime, 60);
    EXPECT_FALSE(race->startConfigBegun());
    EXPECT_EQ(log.Count("reward with no offer open; ignored"), 2u);

    hud->StartSequence(hud->ShowLevelHard());
    Run(0.05f);
    EXPECT_TRUE(hud->levelHardObj->activeSelf());
    // Records which offer the player asked for. The MoreNitro that follows does not match it, so
    // it is refused and leaves the offer open for the right reward.
    hud->OnExtraTime();
    hud->OnReward(ADTYPE::MoreNitro);  // not the offer asked for
    EXPECT_TRUE(hud->levelHardObj->activeSelf());
    hud->OnReward(ADTYPE::MoreTime);
    // The accepted reward adds 30 seconds to the 60 set above, and once only: the repeat below
    // must find the offer closed.
    EXPECT_EQ(race->maxTime, 90);
    EXPECT_TRUE(race->startConfigBegun());
    EXPECT_FALSE(hud->levelHardObj->activeSelf());
    hud->OnReward(ADTYPE::MoreTime);  // a repeat after the answer
    EXPECT_EQ(race->maxTime, 90);
    // Two refusals before the offer, one for the mismatched MoreNitro and one for the repeated
    // MoreTime.
    EXPECT_EQ(log.Count("reward with no offer open; ignored"), 4u);
}

// The crash is settled through the race's OnCrash when the fade ends; without the picture
// it is settled on the same 2 s timer. The race (here with no crash waiting) reports
// every call, so the count shows that the settle came once and on time.
TEST_F(Hud, TheCrashSettlesAfterTwoSecondsWithOrWithoutTheDeathPicture) {
    for (bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "no picture");
        auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
        // The second pass sets null on purpose, which also drops the picture left over from the
        // first.
        hud->onDeathFx = picture ? UiFactory::MakePanel("Death", hud->transform(), Color::red, {100, 100}) : nullptr;
        if (picture) hud->onDeathFx->gameObject()->SetActive(false);
        hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
        Run(0.05f);
        LogCapture log;
        hud->OnDead();
        if (picture) {
            EXPECT_TRUE(hud->onDeathFx->gameObject()->activeSelf());
        }
        // 1.9 s and then 2.1 s bracket the two-second mark, and the three seconds further on would
        // reveal a second settle. The log capture is new in each pass, so counts do not carry
        // over.
        Run(1.9f);
        EXPECT_EQ(log.Count("crash outcome asked for"), 0u);
        Run(0.2f);
        EXPECT_EQ(log.Count("crash outcome asked for"), 1u);
        if (picture) {
            EXPECT_FALSE(hud->onDeathFx->gameObject()->activeSelf());
        }
        Run(3);
        EXPECT_EQ(log.Count("crash outcome asked for"), 1u);
        Destroy(race->gameObject());
        Run(0.05f);
    }
}

// The race is destroyed while the two-second wait is still pending. The HUD's reference must then
// read as null instead of pointing at the dead object, and the wait must end without asking for an
// outcome; 2.5 s is enough to get past it.
TEST_F(Hud, ACrashFadeEndingAfterItsRaceIsGoneFindsNoRace) {
    auto* race = GameObject::Create("Race")->AddComponent<GameRaceController>();
    hud->StartSequence(hud->OnResetStatus(race, ModeOption::Mission));
    Run(0.05f);
    hud->OnDead();
    Destroy(race->gameObject());
    LogCapture log;
    Run(2.5f);
    EXPECT_EQ(log.Count("crash outcome asked for"), 0u);
    EXPECT_EQ(hud->raceController.get(), nullptr);
}

} // namespace
