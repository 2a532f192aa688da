// The music service: clip switches with their fades, the per-scene scale, the saved
// volume and the settings controls.
#include "VehicleAudioTestWorld.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using audiotest::Tone;
using soundtest::SoundTest;

namespace {

// The manager's volume, clip and scale are static, while each test makes its own manager object
// and source. Tests act through the static calls and read the result from that source.
class MusicManagerTest : public SoundTest {
protected:
    explicit MusicManagerTest(AudioOutput output = AudioOutput::Headless) : SoundTest(output) {}

    // A manager on its own source; `configure` runs before its Start.
    MusicManager* MakeManager(const std::function<void(MusicManager*)>& configure = {}) {
        GameObject* go = GameObject::Create("MusicManager");
        go->AddComponent<AudioSource>();
        auto* m = go->AddComponent<MusicManager>();
        // Start runs in the first engine frame, so the slider, toggle or default clip has to be
        // assigned before it. The source is read after that frame and belongs to the newest
        // manager.
        if (configure) configure(m);
        engine().RunFrames(1);
        source = m->audioSource.get();
        return m;
    }
    AudioSource* source = nullptr;
    // The manager tells clips apart by name, so the two tones need different names to count as a
    // switch.
    AudioClipPtr a = Tone(220, 20, 0.5f, "a"), b = Tone(330, 20, 0.5f, "b");
};

TEST_F(MusicManagerTest, TheSameClipAgainChangesNothing) {
    MakeManager();
    MusicManager::Init(a, 1, true);
    engine().RunSeconds(1.2f);
    ASSERT_TRUE(source->isPlaying());
    // 0.75 is the music's full volume, the ceiling that a saved value is also held to.
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    float t = source->time();

    MusicManager::Init(Tone(220, 20, 0.5f, "a"), 1, true);  // another clip of that name
    engine().RunSeconds(0.5f);
    EXPECT_EQ(source->clip(), a);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    // The position has moved on by just the half second that was run, so the music was not
    // restarted.
    EXPECT_NEAR(source->time(), t + 0.5f, 0.05f);
}

TEST_F(MusicManagerTest, ADifferentClipFadesTheOldOneOutThenTheNewOneIn) {
    MakeManager();
    MusicManager::Init(a, 0.5f, true);
    engine().RunSeconds(0.6f);

    // The one-second switch is split in two, with the old clip fading out before the new one
    // starts. At 0.3 s the source still holds the old clip, partly faded.
    MusicManager::Init(b, 1, true);
    engine().RunSeconds(0.3f);
    EXPECT_EQ(source->clip(), a);
    float mid = source->volume();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 0.75f);

    engine().RunSeconds(0.3f);  // past 0.55 s: the new clip starts from silence
    EXPECT_EQ(source->clip(), b);
    EXPECT_EQ(MusicManager::currrentClip, b);
    EXPECT_LT(source->volume(), 0.1f);
    engine().RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicManagerTest, FadesRunWhilePausedButTheSceneScaleFollowsGameTime) {
    MakeManager();
    // With game time stopped, a fade that finishes must be running on unscaled time. The scene
    // scale stays put until the time scale is 1 again, then ends at 0.75 * 0.1 = 0.075.
    Time::SetTimeScale(0);
    MusicManager::Init(a, 1, true);
    engine().RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);

    MusicManager::ScaleVolume(0.1f, 1.5f);
    engine().RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    Time::SetTimeScale(1);
    engine().RunSeconds(1.6f);
    EXPECT_NEAR(source->volume(), 0.075f, 1e-4);
}

TEST_F(MusicManagerTest, TheScaleIsKeptWithoutAManagerAndAFadeInIgnoresIt) {
    MusicManager::ScaleVolume(0.1f, 1.5f);
    // With no manager to run a fade, the target scale is stored at once.
    EXPECT_FLOAT_EQ(MusicManager::currentScale, 0.1f);
    MakeManager();  // its start puts the scale back to 1 for the garage
    MusicManager::currentScale = 0.1f;
    MusicManager::Init(a, 0.5f, true);
    engine().RunSeconds(0.6f);
    // Had the fade-in applied the scale, it would have ended at 0.075.
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicManagerTest, ReplayingAPlayingSourceFadesItInAgain) {
    MakeManager();
    MusicManager::Init(a, 0.5f, true);
    engine().RunSeconds(2);
    // The source has been playing for 2 s, so a position under 0.1 shows a restart from the
    // beginning, not just a new fade over the running music.
    MusicManager::Play(0, 0.5f, true);
    engine().RunFrames(1);
    EXPECT_LT(source->volume(), 0.1f);
    EXPECT_LT(source->time(), 0.1f);
    engine().RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicManagerTest, AStopWithPitchDropsThePitchWithTheVolume) {
    MakeManager();
    MusicManager::Init(a, 0.1f, true);
    engine().RunSeconds(0.2f);
    bool done = false;
    MusicManager::Stop(1, true, [&] { done = true; });
    engine().RunSeconds(0.5f);
    EXPECT_LT(source->pitch(), 0.75f);
    // The pitch follows the volume itself, so it falls from 0.75 as the fade begins, and the floor
    // of 0.01 keeps it above zero.
    EXPECT_FLOAT_EQ(source->pitch(), std::max(0.01f, source->volume()));
    engine().RunSeconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(source->isPlaying());
    // The pitch goes back to 1 after the stop, or the next clip would play slowed down.
    EXPECT_FLOAT_EQ(source->pitch(), 1);
}

TEST_F(MusicManagerTest, TheSameVolumeIsNeitherSavedNorAnnounced) {
    int raised = 0;
    EventToken token = MusicManager::OnVolumeChanged.Add([&](float) { ++raised; });
    MusicManager::Volume(0.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicManager", -1), 0.5f);
    // Deleting the key makes a second save visible: if the repeated volume were written again, the
    // key would come back.
    PlayerPrefs::DeleteKey("MusicManager");
    MusicManager::Volume(0.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicManager"));
    // The event is static and outlives the test, while the handler refers to the local counter, so
    // it has to be removed before the test returns.
    MusicManager::OnVolumeChanged.Remove(token);
}

TEST_F(MusicManagerTest, SavedVolumeIsKeptInRange) {
    // Below the range -2 becomes 0, above it 9 becomes 0.75, and 0.25 passes unchanged. Each pass
    // makes a new manager because the saved value is read at its start.
    for (auto [saved, expected] : {std::pair{-2.0f, 0.0f}, std::pair{9.0f, 0.75f}, std::pair{0.25f, 0.25f}}) {
        SCOPED_TRACE(saved);
        PlayerPrefs::SetFloat("MusicManager", saved);
        MakeManager();
        EXPECT_FLOAT_EQ(MusicManager::volume, expected);
    }
}

TEST_F(MusicManagerTest, TheSliderShowsTheSavedVolumeWithoutShrinkingIt) {
    PlayerPrefs::SetFloat("MusicManager", 0.6f);
    Slider* slider = GameObject::CreateWith<RectTransform>("Slider")->AddComponent<Slider>();
    MakeManager([&](MusicManager* m) {
        m->volumeSlider = slider;
        m->defaultClip = a;
    });
    // The slider covers 0 to 1 for volumes of 0 to 0.75, so 0.6 shows as 0.6 / 0.75 = 0.8. Setting
    // it must leave both the volume and the saved value at 0.6.
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    EXPECT_FLOAT_EQ(MusicManager::volume, 0.6f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicManager", -1), 0.6f);

    engine().RunSeconds(2);
    slider->SetValue(0);  // the player drags it down: the music pauses where it is
    EXPECT_FALSE(source->isPlaying());
    float at = source->time();
    slider->SetValue(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), at, 1e-3);
    // Half the slider is 0.5 * 0.75 = 0.375, and it applies at once, with no frame run in between.
    EXPECT_FLOAT_EQ(source->volume(), 0.375f);
}

TEST_F(MusicManagerTest, TheToggleMutesThePlayingMusicAtOnce) {
    Toggle* toggle = GameObject::CreateWith<RectTransform>("Toggle")->AddComponent<Toggle>();
    MakeManager([&](MusicManager* m) {
        m->musicToogle = toggle;
        m->defaultClip = a;
    });
    engine().RunSeconds(0.5f);  // mid fade-in
    toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(MusicManager::volume, 0);
    // These two seconds would let the interrupted fade-in finish, so a volume still at 0 shows
    // that the fade does not undo the mute.
    engine().RunSeconds(2);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

class MusicManagerLoopback : public MusicManagerTest {
protected:
    MusicManagerLoopback() : MusicManagerTest(AudioOutput::Loopback) {}
};

TEST_F(MusicManagerLoopback, TheGarageMusicFadesDownForARace) {
    if (!loopback()) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    MakeManager([](MusicManager* m) { m->defaultClip = Clip("music_main"); });
    ASSERT_TRUE(MusicManager::currrentClip);
    w().Listen(2);  // the fade-in
    // The same stretch of the loop heard at both levels.
    float from = source->time();
    double garage = audiotest::Rms(w().Listen(2));
    MusicManager::ScaleVolume(0.1f, 1.5f);
    w().Listen(1.6f);
    // Going back to the same position compares the same passage at both levels. Otherwise quieter
    // or louder parts of the music would change the ratio.
    source->SetTime(from);
    double race = audiotest::Rms(w().Listen(2));
    EXPECT_GT(garage, 0.1);
    EXPECT_NEAR(race / garage, 0.1, 0.01);
}

} // namespace
