/*
 * Drives DebugManager and HideUI through a running Engine and checks the tap count, the menu
 * switch, the hiding of UI parts and the two grant buttons. DebugFixture sets up an engine with an
 * input hook and a menu that is switched off; HideFixture adds a small canvas on top, so its key
 * presses pass through the same hook. Taps are made by writing the static count, keys by injecting
 * them and running a frame. The grant test builds on the hub fixture instead, because it needs a
 * record that is saved and read back.
 */
#include "foundation/app/DebugManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "HubFixture.h"
#include "foundation/app/HideUI.h"
#include "foundation/app/VersionInfo.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct DebugFixture : ::testing::Test {
    Engine engine;
    DebugManager* debug = nullptr;
    GameObject* home = nullptr;
    // Declared after engine, so it is destroyed before the engine it was obtained from.
    HookHandle inputHook;

    void SetUp() override {
        Input::Reset();
        inputHook = engine.AddHook(Phase::Input, [] {
            Input::BeginFrame();
            Input::EndEventProcessing(Time::unscaledDeltaTime());
        });
        GameObject* go = GameObject::Create("DebugManager");
        debug = go->AddComponent<DebugManager>();
        home = GameObject::Create("HomeUI");
        // Assigned before the first switch, since home's active flag is expected to follow the
        // menu's state.
        debug->homeUI = home;
        debug->SetIsOn(false);  // as the start-up does
        engine.RunFrames(1);
    }
};

TEST_F(DebugFixture, MenuOpensOnExactlyTheTenthTapAndTheEleventhClosesIt) {
    for (int tap = 1; tap <= 9; ++tap) {
        DebugManager::SetCount(DebugManager::Count() + 1);
        EXPECT_FALSE(debug->IsOn()) << tap;
    }
    // The count goes from 9 to 10 and opens the menu; the next tap makes 11, which closes it and
    // puts the count back to 0.
    DebugManager::SetCount(DebugManager::Count() + 1);
    EXPECT_TRUE(debug->IsOn());
    EXPECT_TRUE(home->activeSelf());
    DebugManager::SetCount(DebugManager::Count() + 1);
    EXPECT_FALSE(debug->IsOn());
    EXPECT_FALSE(home->activeSelf());
    EXPECT_EQ(DebugManager::Count(), 0);

    // Eleven resets and switches off also when the menu was off.
    DebugManager::SetCount(11);
    EXPECT_EQ(DebugManager::Count(), 0);
    EXPECT_FALSE(debug->IsOn());

    // A version label that becomes active starts the count again.
    for (int tap = 0; tap < 6; ++tap) DebugManager::SetCount(DebugManager::Count() + 1);
    // The count stands at 6 here, too low to reset by itself, so the 0 below must come from the
    // label.
    GameObject::CreateWith<RectTransform>("Version")->AddComponent<VersionInfo>();
    EXPECT_EQ(DebugManager::Count(), 0);
}

TEST_F(DebugFixture, SwitchingToTheSameStateSaysNothing) {
    // Capturing starts after SetUp has already switched the menu off, so the next call repeats a
    // known state.
    LogCapture log;
    debug->SetIsOn(false);
    EXPECT_FALSE(log.Contains("Debug Modse is"));
    debug->SetIsOn(true);
    EXPECT_EQ(log.Count("Debug Modse is True"), 1u);
}

TEST(DebugManagerAbsent, CountIsZeroAndTapsDoNothing) {
    Engine engine;
    // 10 would open a menu if there were one; without a DebugManager the value is dropped and the
    // count reads 0.
    DebugManager::SetCount(10);
    EXPECT_EQ(DebugManager::Count(), 0);
}

struct HideFixture : DebugFixture {
    HideUI* hide = nullptr;
    Image *shown = nullptr, *offByDesign = nullptr;
    Text* label = nullptr;

    // Builds UICanvas with Shown and Hint below it and Label below Shown, so hiding has to reach
    // grandchildren too.
    void SetUp() override {
        DebugFixture::SetUp();
        GameObject* canvas = GameObject::CreateWith<RectTransform>("UICanvas");
        // Keeps the canvas, and with it the HideUI and its list of hidden parts, alive through the
        // scene load.
        DontDestroyOnLoad(canvas);
        hide = canvas->AddComponent<HideUI>();
        shown = GameObject::CreateWith<RectTransform>("Shown", canvas->transform())->AddComponent<Image>();
        offByDesign = GameObject::CreateWith<RectTransform>("Hint", canvas->transform())->AddComponent<Image>();
        offByDesign->SetEnabled(false);
        label = GameObject::CreateWith<RectTransform>("Label", shown->transform())->AddComponent<Text>();
        engine.RunFrames(1);
    }
    void PressP() {
        InputInjector::PressKey(KeyCode::P);
        engine.RunFrames(1);
        // The release gets its own frame, so that a later PressP counts as a new press.
        InputInjector::ReleaseKey(KeyCode::P);
        engine.RunFrames(1);
    }
};

TEST_F(HideFixture, KeyDoesNothingWhileTheMenuIsOff) {
    PressP();
    EXPECT_TRUE(shown->enabled());
    EXPECT_TRUE(label->enabled());
    EXPECT_TRUE(hide->currentState);
}

// Restoring brings back exactly what was hidden, also after a scene load in between.
TEST_F(HideFixture, RestoreReenablesExactlyTheHiddenPartsAcrossASceneLoad) {
    debug->SetIsOn(true);
    PressP();
    EXPECT_FALSE(hide->currentState);
    EXPECT_FALSE(shown->enabled());
    EXPECT_FALSE(label->enabled());
    // Shown's image and Label's text; Hint was already disabled and is not counted.
    EXPECT_EQ(hide->hiddenCount(), 2u);

    // A part destroyed meanwhile, then a scene load.
    Image* doomed = GameObject::CreateWith<RectTransform>("Doomed", hide->transform())->AddComponent<Image>();
    // Doomed was created while the rest was hidden. The first toggle restores the two parts, the
    // second hides them and Doomed, giving 3; destroying it brings the count back to 2.
    hide->Toggle();
    hide->Toggle();  // hidden again, the new part with them
    EXPECT_EQ(hide->hiddenCount(), 3u);
    Destroy(doomed->gameObject());
    SceneManager::ClearBuildList();
    SceneManager::AddToBuildList("next", [](Scene) { GameObject::Create("SceneContent"); });
    ASSERT_TRUE(SceneManager::LoadSceneAsync("next"));
    engine.RunFrames(10);
    EXPECT_EQ(hide->hiddenCount(), 2u);

    PressP();
    EXPECT_TRUE(hide->currentState);
    EXPECT_TRUE(shown->enabled());
    EXPECT_TRUE(label->enabled());
    EXPECT_FALSE(offByDesign->enabled());  // it was off before the hide
    SceneManager::ClearBuildList();
}

} // namespace

namespace {

class DebugGrants : public hubfixture::HubTest {};

// The menu's two buttons: currency (both saved) and every car, kept across a restart.
TEST_F(DebugGrants, AddGoldAndUnlockAllAreSavedForTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(Load());
    auto* debug = engine::GameObject::Create("DebugManager")->AddComponent<DebugManager>();
    int gold = hub_->_gameData.goldCollected, diamonds = hub_->_gameData.diamondCollected;
    debug->OnAddGold();
    debug->UnlockAll();
    GameData saved = SavedRecord();
    EXPECT_EQ(saved.goldCollected, gold + DebugManager::kAddGold);
    EXPECT_EQ(saved.diamondCollected, diamonds + DebugManager::kAddDiamond);
    NextRun();
    // An empty car list would let the loop below pass without checking anything.
    ASSERT_FALSE(hub_->carDatas.listCars.empty());
    for (const CarModel& car : hub_->carDatas.listCars) EXPECT_TRUE(car.isOwner) << car.carId;
}

} // namespace
