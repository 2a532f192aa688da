// The settings screen over the garage, headless: the steering choice's arrows and their
// ends, the sound and music switches beside their sliders, and Save back to the garage.
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "screens/ControlManager.h"
#include "screens/VolumeToggle.h"
#include "screens/pupSetting.h"
#include "tests/app/SetupRun.h"
#include "vehicle/audio/MusicManager.h"
#include "vehicle/audio/SoundManager.h"

using namespace engine;

namespace {

// Opens the settings over the garage and works them through button clicks, switches and sliders,
// then compares what the screen shows with the stored steering choice and the volumes of the sound
// and music managers. Open must follow BootAt, and `control` is valid only after it.
class SettingsScreen : public setuprun::SetupRun {
protected:
    void Open() {
        ui->ShowSetting(false);
        Run(1);
        control = FindObjectOfType<ControlManager>(true);
        ASSERT_NE(control, nullptr);
    }
    // The arrow is the button's first child; the button's own state is not what is read here.
    bool ArrowShown(const Ref<Button>& b) const { return b->transform()->GetChild(0)->gameObject()->activeSelf(); }
    // One active option gives its index, which matches the enum's value. Two active ones give -2,
    // which equals no choice, so an overlap fails the comparison.
    int OptionShown() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < control->listOptision.size(); ++i)
            if (control->listOptision[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -count;
    }
    ControlManager* control = nullptr;
};

TEST_F(SettingsScreen, SteeringArrowsStepBetweenLeftAndTiltAndHideAtTheEnds) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(ui->Settings->inGame);
    EXPECT_FALSE(ui->Settings->btnPause->activeSelf());
    EXPECT_TRUE(ui->Settings->btnSettings->activeSelf());
    ASSERT_EQ(dm->_gameData.controlVihecle, ControlVihecle::Right);  // the default
    EXPECT_EQ(OptionShown(), 1);

    using C = ControlVihecle;
    struct Step {
        bool next;
        C after;
        bool prevArrow, nextArrow;
    };
    // Starting from Right, the steps go to the Left end, across to TiltSteering and one back. The
    // repeated step at each end must change nothing: previous on Left stays Left, next on
    // TiltSteering stays there.
    const Step steps[] = {{false, C::Left, false, true},         {false, C::Left, false, true},
                          {true, C::Right, true, true},          {true, C::TiltSteering, true, false},
                          {true, C::TiltSteering, true, false},  {false, C::Right, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(ToString(s.after));
        // Invoking the click directly also reaches a button whose arrow is hidden, which the
        // repeated steps at the ends need.
        if (s.next) control->btnNext->onClick.Invoke();
        else control->btnPrev->onClick.Invoke();
        EXPECT_EQ(dm->_gameData.controlVihecle, s.after);
        EXPECT_EQ(OptionShown(), static_cast<int>(s.after));
        EXPECT_EQ(ArrowShown(control->btnPrev), s.prevArrow);
        EXPECT_EQ(ArrowShown(control->btnNext), s.nextArrow);
    }
    // A damaged record's value steps back into range, and the screen shows a real choice.
    dm->_gameData.controlVihecle = static_cast<C>(7);
    // Redraws the screen from the record: 7 is shown as the last option, 2. The step back then
    // stores TiltSteering rather than 6.
    control->OnEnable();
    EXPECT_EQ(OptionShown(), 2);
    control->PreFunc();
    EXPECT_EQ(dm->_gameData.controlVihecle, C::TiltSteering);

    ui->Settings->OnSave();
    Run(1);
    EXPECT_EQ(State(), UIGameState::Garage);
}

TEST_F(SettingsScreen, SoundAndMusicSwitchesSilenceTheirSliderAndBringItsLevelBack) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    ASSERT_NO_FATAL_FAILURE(Open());
    auto links = FindObjectsOfType<VolumeToggle>(true);
    ASSERT_EQ(links.size(), 2u);
    Slider* sound = FindObjectOfType<SoundManager>(true)->soundSlider.get();
    ASSERT_NE(sound, nullptr);
    // The two links are told apart by the slider they hold, so the order in which they were found
    // does not matter.
    VolumeToggle* soundLink = links[0]->slider.get() == sound ? links[0] : links[1];
    EXPECT_TRUE(soundLink->toggle->isOn());

    // A level that is neither zero nor full shows that switching back on restores the remembered
    // 0.4 and not a fixed value.
    sound->SetValue(0.4f);
    EXPECT_FLOAT_EQ(SoundManager::volume, 0.4f);
    soundLink->toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(SoundManager::volume, 0.0f);
    soundLink->toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(SoundManager::volume, 0.4f);
    sound->SetValue(0);  // the slider at the bottom turns the switch off
    EXPECT_FALSE(soundLink->toggle->isOn());

    VolumeToggle* musicLink = links[0] == soundLink ? links[1] : links[0];
    musicLink->toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(MusicManager::volume, 0.0f);
    musicLink->toggle->SetIsOn(true);
    // The music slider was not moved in this test, so the level that comes back is the manager's
    // maximum.
    EXPECT_FLOAT_EQ(MusicManager::volume, FindObjectOfType<MusicManager>(true)->maxVolume);
}

} // namespace
