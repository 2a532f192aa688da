// The sound-effect service: the saved volume, named sounds and their cache, the pool of
// players, and the fire-and-forget players every effect uses.
#include "VehicleAudioTestWorld.h"

#include "engine/core/Log.h"
#include "vehicle/audio/InputReceiveManager.h"
#include "vehicle/audio/SoundFX.h"
#include "vehicle/audio/SoundServices.h"

#include <filesystem>

using namespace engine;
using soundtest::SoundTest;

namespace {

// Fixture for the static sound service. The audio output is a constructor argument so that the
// loopback fixture at the end can use the same helper with output whose mix can be captured.
class SoundManagerTest : public SoundTest {
protected:
    explicit SoundManagerTest(AudioOutput output = AudioOutput::Headless) : SoundTest(output) {}
    // The source is added before the manager and the pool flag is set before the one frame runs,
    // because that frame is when the manager starts and reads them. Whatever else the start
    // depends on, such as a saved volume, must be in place before this call.
    SoundManager* MakeManager(bool pool = false) {
        GameObject* go = GameObject::Create("SoundManager");
        go->AddComponent<AudioSource>();
        auto* m = go->AddComponent<SoundManager>();
        m->loadAllSoundsAtStart = pool;
        engine().RunFrames(1);
        return m;
    }
};

TEST_F(SoundManagerTest, VolumeIsSavedOnlyWhenItChanges) {
    SoundManager* m = MakeManager();
    m->defaultClip = Clip("sfx_click");
    m->audioSource->SetClip(m->defaultClip);

    SoundManager::Volume(0.4f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundManager", -1), 0.4f);
    EXPECT_TRUE(std::filesystem::exists(prefsDir_ / PlayerPrefs::kFileName));
    // The default clip previews the new volume.
    EXPECT_TRUE(m->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(m->audioSource->volume(), 0.4f);

    // A different number planted straight in the preferences makes a needless write visible: if
    // the second call with the unchanged 0.4 saved again, the 0.9 would be gone.
    PlayerPrefs::SetFloat("SoundManager", 0.9f);
    SoundManager::Volume(0.4f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundManager", -1), 0.9f);
}

TEST_F(SoundManagerTest, SavedVolumeIsKeptInRangeAtStart) {
    struct Case {
        bool saved;
        float value, expected;
    };
    // With no saved key the volume is 1, not the 0 a missing number could be read as. Saved values
    // outside 0..1 are pulled to the nearer end, so -0.5 gives 0 and 3 gives 1.
    for (Case c : {Case{false, 0, 1}, Case{true, 0.3f, 0.3f}, Case{true, -0.5f, 0}, Case{true, 3, 1}}) {
        SCOPED_TRACE(c.value);
        // Each pass begins like a first run: the static volume returns to 1 and the saved keys go,
        // so no case inherits the result of the one before.
        soundtest::ResetSoundStatics();
        PlayerPrefs::DeleteAll();
        if (c.saved) PlayerPrefs::SetFloat("SoundManager", c.value);
        MakeManager();
        EXPECT_FLOAT_EQ(SoundManager::volume, c.expected);
    }
}

TEST_F(SoundManagerTest, NamedSoundsNeedAVolumeAndAKnownName) {
    MakeManager();
    // At volume 0 a request by name ends before the clip is looked up, so neither a cache entry
    // nor a player appears.
    SoundManager::volume = 0;
    SoundManager::Play("sfx_click");
    EXPECT_TRUE(SoundManager::allSounds.empty());
    EXPECT_EQ(CountNamed("TempAudio - sfx_click"), 0u);

    SoundManager::volume = 1;
    LogCapture log;
    SoundManager::Play("no_such_sound");
    EXPECT_TRUE(log.Contains("[SoundManager] There is no sound file with the name [no_such_sound]"));

    SoundManager::Play("sfx_click");  // no pool: a temporary player
    ASSERT_EQ(SoundManager::allSounds.count("sfx_click"), 1u);
    EXPECT_EQ(CountNamed("TempAudio - sfx_click"), 1u);
}

TEST_F(SoundManagerTest, TheFirstClipOfANameStaysInTheCache) {
    // Two folders holding a clip of the same name but different sounds.
    testio::TempDir root;
    const std::filesystem::path gen = std::string(TURBOLANE_BINARY_DIR) + "/resources/Sounds";
    std::filesystem::create_directories(root / "A");
    std::filesystem::create_directories(root / "B");
    // The two sounds differ in length, which is how the test tells them apart later: about 0.08 s
    // means the click from folder A was kept.
    std::filesystem::copy_file(gen / "sfx_click.wav", root / "A/beep.wav");
    std::filesystem::copy_file(gen / "sfx_win.wav", root / "B/beep.wav");
    // The temporary folder becomes the sole root, so the folder names A, B and Missing are looked
    // up there. TearDown puts the saved roots back.
    Resources::SetRoots({root.path()});

    SoundManager::LoadAllSounds("A");
    SoundManager::LoadAllSounds("B");
    ASSERT_EQ(SoundManager::allSounds.count("beep"), 1u);
    EXPECT_NEAR(SoundManager::allSounds["beep"]->length(), 0.08f, 0.01f);

    LogCapture log;
    SoundManager::LoadAllSounds("Missing");
    EXPECT_TRUE(log.Contains("[LoadAllSounds] Missing is not correct!?"));
}

TEST_F(SoundManagerTest, ThePoolPrefersAnIdlePlayerHoldingTheClip) {
    MakeManager(true);
    ASSERT_EQ(SoundManager::soundObjList.size(), 10u);
    EXPECT_EQ(CountNamed("SoundObj"), 10u);
    // Three players are few enough for the test to occupy them all. The copied entries refer to
    // the same players as the list, so the checks through `pool` see what PlayTemp did.
    std::vector<SoundManager::SoundObj> pool(SoundManager::soundObjList.begin(), SoundManager::soundObjList.begin() + 3);
    SoundManager::soundObjList = pool;

    AudioClipPtr win = Clip("sfx_win"), click = Clip("sfx_click");
    // Entry 0 holds the clip but is busy, entry 1 is idle with another clip, entry 2 is idle with
    // the right one. Since 1 comes before 2 in the list, picking 2 shows that a matching clip
    // counts for more than the order.
    pool[0].aSource->SetClip(win);
    pool[0].aSource->Play();  // busy
    pool[1].aSource->SetClip(click);
    pool[2].aSource->SetClip(win);

    SoundManager::PlayTemp(win, false, Vector3(0.0f));
    EXPECT_TRUE(pool[2].aSource->isPlaying());
    EXPECT_FALSE(pool[1].aSource->isPlaying());

    SoundManager::PlayTemp(win, true, Vector3(4, 0, 0));  // none holds it idle: the first idle one
    EXPECT_TRUE(pool[1].aSource->isPlaying());
    EXPECT_EQ(pool[1].aSource->clip(), win);
    EXPECT_FLOAT_EQ(pool[1].gameObject->transform()->position().x, 4);

    SoundManager::PlayTemp(click, false, Vector3(0.0f));  // all busy: a temporary player
    EXPECT_EQ(CountNamed("TempAudio - sfx_click"), 1u);
}

TEST_F(SoundManagerTest, AMutedPlayerStillLivesForTheClipLengthInGameTime) {
    MakeManager();
    // Unlike a request by name, PlayClip still creates its player at volume 0, and that player
    // must go away by itself.
    SoundManager::volume = 0;
    AudioClipPtr clip = Clip("sfx_buy");  // 0.6 s
    ASSERT_TRUE(clip);
    // Half speed tells game time from real time. After 1.1 s the game has advanced 0.55 s, short
    // of the 0.6 s clip, and 0.2 s more brings it to 0.65 s, past the end. A lifetime counted in
    // real time would already fail the first check.
    Time::SetTimeScale(0.5f);
    SoundManager::PlayClip(clip, false, Vector3(0.0f), 100, 1, 0);
    engine().RunSeconds(1.1f);  // 0.55 s of game time
    EXPECT_EQ(CountNamed("TempAudio - sfx_buy"), 1u);
    engine().RunSeconds(0.2f);
    EXPECT_EQ(CountNamed("TempAudio - sfx_buy"), 0u);
}

TEST_F(SoundManagerTest, EffectsPlayFlatWithTheirDistanceAndTheNitroPickupIsSilent) {
    MakeManager();
    auto* fx = GameObject::Create("SoundFX")->AddComponent<SoundFX>();
    fx->LoadClips();
    ASSERT_TRUE(fx->click && fx->collectNitro);

    fx->ClickSnd(Vector3(0.0f), 20);
    AudioSource* s = nullptr;
    Engine::Current()->ForEachObject([&](GameObject* o) {
        if (o->name() == "TempAudio - sfx_click") s = o->GetComponent<AudioSource>();
        // Returning false ends the walk, so it stops at the first player found.
        return !s;
    });
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0);
    EXPECT_FLOAT_EQ(s->maxDistance(), 20);
    EXPECT_FLOAT_EQ(s->minDistance(), 1);

    // The clip was asserted to be loaded above, so a count of zero means the call itself plays
    // nothing, not that its sound was missing.
    fx->collectNitroSnd(Vector3(0.0f), 20);
    EXPECT_EQ(CountNamed("TempAudio - sfx_nitro_pick"), 0u);
}

TEST_F(SoundManagerTest, TheMainScenesSoundServicesStartWithTheGeneratedClips) {
    auto* music = GameObject::Create("MusicManager")->AddComponent<MusicManager>();
    SoundServices::Build(music);
    engine().RunFrames(1);

    ASSERT_NE(SoundManager::instance(), nullptr);
    EXPECT_EQ(SoundManager::soundObjList.size(), 10u);
    EXPECT_TRUE(SoundManager::allSounds.count("sfx_click") && SoundManager::allSounds.count("eng_v8_high_on"));
    SoundFX* fx = SoundFX::Instance();
    ASSERT_NE(fx, nullptr);
    for (const AudioClipPtr& clip : {fx->winSound, fx->crashSndFx, fx->startSndFx, fx->click, fx->vibrate})
        EXPECT_TRUE(clip);
    InputReceiveManager* clicks = InputReceiveManager::Instance();
    ASSERT_NE(clicks, nullptr);
    EXPECT_FLOAT_EQ(clicks->clickTime, fx->click->length());
    // The garage music starts fading in.
    ASSERT_TRUE(MusicManager::currrentClip);
    EXPECT_EQ(MusicManager::currrentClip->name(), "music_main");
    EXPECT_TRUE(MusicManager::IsPlaying());
    // Two seconds are enough for the fade to finish, after which the source sits at the music
    // volume itself.
    engine().RunSeconds(2);
    EXPECT_NEAR(music->audioSource->volume(), MusicManager::volume, 1e-4f);
}

class SoundManagerLoopback : public SoundManagerTest {
protected:
    SoundManagerLoopback() : SoundManagerTest(AudioOutput::Loopback) {}
};

TEST_F(SoundManagerLoopback, TheEffectVolumeScalesWhatIsHeard) {
    // The audio system may end up with another output than the one asked for, so the running
    // system is queried and the test skips without a capture.
    if (!loopback()) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    MakeManager();
    AudioClipPtr buzz = Clip("sfx_vibrate");  // 0.25 s
    ASSERT_TRUE(buzz);
    SoundManager::PlayClip(buzz, false, Vector3(0.0f), 100, 1, 0);
    // The 0.3 s window outlasts the 0.25 s buzz, so the first sound has ended before the second
    // starts and each capture holds one buzz with the same share of silence.
    double full = audiotest::Rms(w().Listen(0.3f));
    SoundManager::volume = 0.5f;
    SoundManager::PlayClip(buzz, false, Vector3(0.0f), 100, 1, 0);
    double half = audiotest::Rms(w().Listen(0.3f));
    EXPECT_GT(full, 0.01);
    // The RMS level grows in proportion to amplitude, so half the volume must give half the level.
    // The floor on the full level above keeps this from being a ratio of two silences.
    EXPECT_NEAR(half / full, 0.5, 0.03);
}

} // namespace
