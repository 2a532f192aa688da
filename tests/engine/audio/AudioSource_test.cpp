// Playback state without a device: it follows the engine's virtual unscaled clock, so
// these runs give the same answers at any speed.
#include "AudioTestUtil.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using namespace audiotest;

namespace {
// Playback time moves in whole frames, so the tolerances below are given in frames.
constexpr float kFrame = 1.0f / 60.0f;

// The world is a plain member, built anew for each test; no skip is needed, as no device is asked
// for.
class Headless : public ::testing::Test {
protected:
    AudioWorld w{AudioOutput::Headless};
};
} // namespace

TEST_F(Headless, NoDeviceIsOpened) {
    EXPECT_EQ(w.audio->output(), AudioOutput::Headless);
    EXPECT_FALSE(w.audio->reverbSupported());
}

TEST_F(Headless, AClipEndsAfterLengthOverPitchAndALoopWrapsRound) {
    // Each row is one run of a 1 s clip. Pitch 2 has read 0.9 s after 0.45 s, but would need 1.1 s
    // after 0.55 s, so it has ended and its time is back at 0. The looping row has gone round
    // twice after 2.5 s and stands at 0.5 s.
    struct Case {
        float pitch;
        bool loop;
        float at;         // s after Play
        bool playing;
        float time;       // expected playback time then
    } cases[] = {
        {1, false, 0.5f, true, 0.5f}, {1, false, 1.05f, false, 0.0f}, {2, false, 0.45f, true, 0.9f},
        {2, false, 0.55f, false, 0.0f}, {0.5f, false, 1.9f, true, 0.95f}, {1, true, 2.5f, true, 0.5f},
    };
    auto clip = Tone(440, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " at " << c.at);
        auto* s = w.Source(clip);
        s->SetPitch(c.pitch);
        s->SetLoop(c.loop);
        s->Play();
        w.engine.RunSeconds(c.at);
        EXPECT_EQ(s->isPlaying(), c.playing);
        // One frame moves the clip time by pitch times the frame length, so the tolerance grows
        // with the pitch.
        EXPECT_NEAR(s->time(), c.time, 1.5 * kFrame * c.pitch);
        // Removed at once, so that sources from earlier rows do not run along with later ones.
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(Headless, TheSameRunGivesTheSameTimesEveryTime) {
    auto run = [&] {
        auto* s = w.Source(Tone(440, 3));
        s->SetLoop(true);
        s->Play();
        std::vector<float> times;
        for (int i = 0; i < 50; ++i) {
            // The pitch rises from 0.5 to 1.97, so the time is a sum of many different steps. Over
            // 150 frames that comes to about 3.09 s of a 3 s clip, which takes the run through the
            // loop point as well.
            s->SetPitch(0.5f + 0.03f * i);
            w.engine.RunFrames(3);
            times.push_back(s->time());
        }
        DestroyImmediate(s->gameObject());
        return times;
    };
    // Exact equality with no tolerance: the second run starts later on the engine's clock, and
    // even that may not change a single bit.
    EXPECT_EQ(run(), run());
}

TEST_F(Headless, PauseHoldsTheTimeAndUnPauseGoesOnFromThere) {
    auto* s = w.Source(Tone(440, 2));
    s->Play();
    w.engine.RunSeconds(0.5f);
    s->Pause();
    // The time is read back rather than taken as 0.5, so the check below can ask for no movement
    // at all.
    float held = s->time();
    w.engine.RunSeconds(1.0f);
    // A source paused by itself reports that it is not playing, unlike one frozen by the
    // listener's pause.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    w.engine.RunSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), held + 0.5f, 1.5 * kFrame);
}

TEST_F(Headless, ListenerPauseFreezesEverySourceWithoutStoppingIt) {
    auto* s = w.Source(Tone(440, 1));
    s->Play();
    w.engine.RunSeconds(0.3f);
    AudioListener::SetPause(true);
    // Twice the clip's length: without the freeze the source would have ended by now.
    w.engine.RunSeconds(2.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1.5 * kFrame);
    AudioListener::SetPause(false);
    // 0.3 s before the pause and 0.8 s after it make 1.1 s, just past the end of the clip.
    w.engine.RunSeconds(0.8f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Headless, TimeScaleZeroDoesNotStopPlayback) {
    auto* s = w.Source(Tone(440, 1));
    s->Play();
    Time::SetTimeScale(0);
    w.engine.RunSeconds(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 1.5 * kFrame);
    // 1.1 s in all, so the clip also reaches its end while the time scale is zero.
    w.engine.RunSeconds(0.6f);
    Time::SetTimeScale(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Headless, PlayDelayedWaitsThenPlaysTheWholeClip) {
    auto* s = w.Source(Tone(440, 1));
    s->PlayDelayed(0.5f);
    w.engine.RunSeconds(0.4f);
    EXPECT_TRUE(s->isPlaying()) << "a scheduled source counts as playing";
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    w.engine.RunSeconds(0.5f);
    // 0.9 s have passed, 0.5 s of them waiting. The tolerance is a frame wider than elsewhere to
    // allow for the start as well.
    EXPECT_NEAR(s->time(), 0.4f, 2.5 * kFrame);
    // The total is now 1.6 s, past the end at 0.5 s delay plus 1 s of clip.
    w.engine.RunSeconds(0.7f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Headless, OneShotsOverlapTheClipAndStopEndsThemAll) {
    auto* s = w.Source(Tone(440, 0.5f));
    // Play has not been called, so the one-shots alone must make the source count as playing.
    s->PlayOneShot(Tone(660, 1.0f));
    s->PlayOneShot(Tone(880, 0.3f), 0.5f);
    w.engine.RunSeconds(0.6f);
    EXPECT_TRUE(s->isPlaying()) << "the 1 s one-shot is still going";
    // 1.1 s in all, beyond the longer one-shot's 1 s.
    w.engine.RunSeconds(0.5f);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    s->PlayOneShot(Tone(660, 2.0f));
    // Only 0.1 s in, both the clip and the 2 s one-shot have sound left, so it is Stop that ends
    // them.
    w.engine.RunSeconds(0.1f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(Headless, SettingTheTimeMovesPlaybackOrWhereTheNextPlayStarts) {
    auto* s = w.Source(Tone(440, 2));
    // Set before Play: the time is kept and Play starts from it instead of from zero.
    s->SetTime(1.5f);
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    s->Play();
    w.engine.RunSeconds(0.25f);
    EXPECT_NEAR(s->time(), 1.75f, 1.5 * kFrame);
    // Set during playback: the position jumps back and playback carries on, 0.2 + 0.25 = 0.45 s.
    s->SetTime(0.2f);
    w.engine.RunSeconds(0.25f);
    EXPECT_NEAR(s->time(), 0.45f, 1.5 * kFrame);
    s->SetTime(99);  // beyond the end: held just inside it
    EXPECT_LT(s->time(), 2.0f);
    // The position is just short of the end, so two frames are enough to run off it.
    w.engine.RunFrames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Headless, SwappingTheClipWhilePlayingCarriesOnAtTheSameTime) {
    auto* s = w.Source(Tone(440, 2));
    s->SetLoop(true);
    s->Play();
    w.engine.RunSeconds(0.5f);
    s->SetClip(Tone(220, 2));
    // 0.5 s in the first clip and 0.25 s in the second give 0.75 s; a restart at the swap would
    // give 0.25 s.
    w.engine.RunSeconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.75f, 2.5 * kFrame);
    s->SetLoop(false);
    s->SetClip(Tone(220, 0.5f));  // shorter than where it is: a one-shot clip ends
    // Checked with no frame in between: 0.75 s lies outside the 0.5 s clip, so the source ends
    // with the swap itself.
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Headless, DisablingStopsAndEnablingPlaysOnAwake) {
    auto* s = w.Source(Tone(440, 2));
    s->Play();
    w.engine.RunFrames(5);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    {
        LogCapture log;
        // Play on a disabled source is refused with a log line, and the source stays stopped.
        s->Play();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(log.Contains("[AudioSource] cannot play a disabled audio source"));
    }
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
    // Deactivating the object has the same effect as disabling the component.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Cleared while the object is inactive, so that activating it again finds nothing to start.
    s->playOnAwake = false;
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Headless, SettersKeepValuesInRangeAndRefuseNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto* s = w.Source(Tone(440, 1));
    // Every row sets start, then in, and expects out. Where in is refused, out equals start:
    // volume 0.5 followed by NaN stays 0.5. Finite values out of range are clamped instead, and
    // pitch stops at 0.01, so it never stands still or runs backwards. An infinite pitch is
    // refused like NaN.
    struct Case {
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float start, in, out;
    } cases[] = {
        {&AudioSource::SetVolume, &AudioSource::volume, 0.5f, 1.7f, 1.0f},
        {&AudioSource::SetVolume, &AudioSource::volume, 0.5f, -1.0f, 0.0f},
        {&AudioSource::SetVolume, &AudioSource::volume, 0.5f, nan, 0.5f},
        {&AudioSource::SetPitch, &AudioSource::pitch, 1.0f, 0.0f, 0.01f},
        {&AudioSource::SetPitch, &AudioSource::pitch, 1.0f, -2.0f, 0.01f},
        {&AudioSource::SetPitch, &AudioSource::pitch, 1.0f, nan, 1.0f},
        {&AudioSource::SetPitch, &AudioSource::pitch, 1.0f, inf, 1.0f},
        {&AudioSource::SetSpatialBlend, &AudioSource::spatialBlend, 0.0f, 3.0f, 1.0f},
        {&AudioSource::SetDopplerLevel, &AudioSource::dopplerLevel, 1.0f, nan, 1.0f},
    };
    for (const Case& c : cases) {
        (s->*c.set)(c.start);
        (s->*c.set)(c.in);
        EXPECT_FLOAT_EQ((s->*c.get)(), c.out) << "in " << c.in;
    }
    s->SetMinDistance(30);
    s->SetMaxDistance(10);
    // Only the order of the two distances is checked, since the maximum was set below the minimum.
    EXPECT_GE(s->maxDistance(), s->minDistance());
}

TEST(AudioVoices, GoToTheMostImportantSourcesAndComeBackWhenFreed) {
    AudioWorld small(AudioOutput::Headless, 3);
    auto clip = Tone(440, 5);
    std::vector<AudioSource*> s;
    // Lower numbers win: 10 and 50 take two of the three voices, and the two sources at 128
    // compete for the last.
    for (int priority : {200, 10, 128, 50, 128}) {
        s.push_back(small.Source(clip));
        s.back()->SetPriority(priority);
        s.back()->SetLoop(true);
        s.back()->Play();
    }
    // Volume breaks the tie, so s[2] gets the last voice and s[4] is left out together with s[0]
    // at 200.
    s[4]->SetVolume(0.5f);  // same priority as s[2], quieter
    small.engine.RunFrames(2);
    EXPECT_EQ(small.audio->voicesInUse(), 3);
    std::vector<bool> heard;
    for (auto* x : s) heard.push_back(!x->isVirtual());
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true, true, false}));
    // Being without a voice does not end playback.
    for (auto* x : s) EXPECT_TRUE(x->isPlaying());

    s[1]->Stop();
    small.engine.RunFrames(1);
    EXPECT_FALSE(s[4]->isVirtual()) << "the freed voice goes to the next in line";
    EXPECT_TRUE(s[0]->isVirtual());
    // Both started together at the same pitch, so their times agree only if s[4] kept counting
    // while unheard.
    EXPECT_NEAR(s[4]->time(), s[2]->time(), 1e-4) << "a virtual source kept time meanwhile";
}

TEST_F(Headless, ASilentSourceNeedsNoVoice) {
    auto* s = w.Source(Tone(440, 5));
    s->Play();
    s->SetMute(true);
    w.engine.RunFrames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->isVirtual());
    // A muted source gives up its voice even though plenty are free.
    EXPECT_EQ(w.audio->voicesInUse(), 0);
}

TEST(AudioSystemLifetime, GoesWithItsEngineAndALaterEngineGetsAFreshOne) {
    {
        AudioWorld first(AudioOutput::Headless);
        auto* s = first.Source(Tone(440, 1));
        s->Play();
        // Left at 0.2 on purpose, for the check at the end that the next engine starts at full
        // volume.
        AudioListener::SetVolume(0.2f);
        ASSERT_NE(AudioSystem::Current(), nullptr);
    }
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    // AudioSystem::Start is not called for this engine; the source has to manage without it.
    Engine second;
    auto* go = GameObject::Create("Source");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Tone(440, 1));
    s->Play();
    second.RunSeconds(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 1.5 * kFrame) << "a source made without setup still runs headless";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f) << "global state does not leak between engines";
}

TEST_F(Headless, FadeAndPitchTweensDriveTheSource) {
    auto* s = w.Source(Tone(440, 5));
    s->SetVolume(1);
    s->Play();
    DOFade(s, 0.0f, 1.0f).SetEase(Ease::Linear);
    // The unscaled tween runs its full second while the scaled fade gets only half of one, so in
    // the same run pitch arrives at 2 and volume is at 0.5.
    DOPitch(s, 2.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(TweenUpdate::Unscaled);
    Time::SetTimeScale(0.5f);
    w.engine.RunSeconds(1.0f);
    Time::SetTimeScale(1);
    EXPECT_NEAR(s->volume(), 0.5f, 0.03) << "scaled: half way at time scale 0.5";
    EXPECT_FLOAT_EQ(s->pitch(), 2.0f);
    // The fade still has half its way to go, so it is alive when its target disappears.
    DestroyImmediate(s->gameObject());
    w.engine.RunFrames(2);  // the fade dies with its source
}

TEST(AudioDeviceOutput, PlaysOnWithOrWithoutASoundCard) {
    // CI machines have no sound card: asking for one must still give working playback.
    AudioWorld w(AudioOutput::Device);
    // Either output is accepted; the playback checks below must hold for both.
    EXPECT_TRUE(w.audio->output() == AudioOutput::Device || w.audio->output() == AudioOutput::Headless);
    auto* s = w.Source(Tone(440, 1));
    s->Play();
    w.engine.RunSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1.5 * kFrame);
    w.engine.RunSeconds(0.6f);
    EXPECT_FALSE(s->isPlaying());
}
