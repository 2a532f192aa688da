// The UI click: one sound per touch that begins over the UI, a debounce of the click
// clip's length, nothing while a race runs, and the over-UI flag the showroom reads.
#include "VehicleAudioTestWorld.h"

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UIManager.h"
#include "race/core/UIIngameController.h"
#include "vehicle/audio/InputReceiveManager.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;
using soundtest::SoundTest;

namespace {

constexpr Vector2 kOnButton{960, 540};
constexpr Vector2 kOffButton{100, 100};

class InputReceiveManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Input::Reset();
        Canvas::SetScreenSizeOverride({1920, 1080});
        inputHook_ = engine().AddHook(Phase::Input, [] {
            Input::BeginFrame();
            Input::EndEventProcessing(Time::unscaledDeltaTime());
        });
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* button = GameObject::CreateWith<RectTransform>("Button", canvas->transform());
        RectTransform::Of(button->transform())->SetSizeDelta({300, 100});
        button->AddComponent<Image>();

        GameObject* services = GameObject::Create("Services");
        services->AddComponent<SoundManager>();
        fx = services->AddComponent<SoundFX>();
        fx->LoadClips();
        ui = services->AddComponent<UIManager>();
        receiver = services->AddComponent<InputReceiveManager>();
        engine().RunFrames(1);
    }
    void TearDown() override {
        Canvas::SetScreenSizeOverride({0, 0});
        Input::Reset();
        SoundTest::TearDown();
    }
    // One touch down and up; the number of click players alive afterwards.
    size_t Tap(Vector2 at) {
        InputInjector::BeginTouch(1, at);
        engine().RunFrames(1);
        InputInjector::EndTouch(1);
        engine().RunFrames(1);
        return CountNamed("TempAudio - sfx_click");
    }

    SoundFX* fx = nullptr;
    UIManager* ui = nullptr;
    InputReceiveManager* receiver = nullptr;
    engine::HookHandle inputHook_;
};

TEST_F(InputReceiveManagerTest, OneClickPerDebounceForTouchesOverTheUI) {
    ASSERT_TRUE(fx->click);
    EXPECT_FLOAT_EQ(receiver->clickTime, fx->click->length());

    EXPECT_EQ(Tap(kOffButton), 0u);
    EXPECT_FALSE(receiver->isOverUI);

    EXPECT_EQ(Tap(kOnButton), 1u);
    EXPECT_TRUE(receiver->isOverUI);
    EXPECT_EQ(Tap(kOnButton), 1u);  // within the debounce: the first player only
    engine().RunSeconds(0.1f);      // both the debounce and the first click are over
    EXPECT_EQ(Tap(kOnButton), 1u);
}

TEST_F(InputReceiveManagerTest, NothingWhileARaceRuns) {
    auto* hud = GameObject::Create("HUD")->AddComponent<UIIngameController>();
    hud->isRacing = true;
    ui->_ingameController = hud;
    ui->lastStateActive = UIGameState::Ingame;
    receiver->isOverUI = false;
    EXPECT_EQ(Tap(kOnButton), 0u);
    EXPECT_FALSE(receiver->isOverUI);

    ui->lastStateActive = UIGameState::Setting;  // the pause screen over the race
    EXPECT_EQ(Tap(kOnButton), 1u);
}

TEST_F(InputReceiveManagerTest, WithoutAClickClipTheDebounceIsHalfASecond) {
    fx->click = nullptr;
    auto* other = GameObject::Create("Other")->AddComponent<InputReceiveManager>();
    EXPECT_TRUE(other->IsDuplicate());
    receiver->Start();
    EXPECT_FLOAT_EQ(receiver->clickTime, InputReceiveManager::kDefaultClickTime);
}

} // namespace
