// What the mix really sounds like: OpenAL Soft renders into memory on the engine's
// virtual clock, and the tests measure the rendered samples.
#include "AudioTestUtil.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace audiotest;

namespace {

// Each test gets a new world, held by pointer so that SetUp can start it and skip the test if the
// wanted output is not what came back.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<AudioWorld>(AudioOutput::Loopback);
        // Start may settle for another output than the one asked for. A skip in SetUp also keeps
        // the test body from running.
        if (world_->audio->output() != AudioOutput::Loopback) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    }
    AudioWorld& w() { return *world_; }
    std::unique_ptr<AudioWorld> world_;
};

} // namespace

TEST_F(Loopback, APlayingSourceIsHeardAndAStoppedOneIsNot) {
    auto* s = w().Source(Tone(440, 2));
    EXPECT_LT(Rms(w().Listen(0.2f)), 1e-4);
    s->Play();
    double playing = Rms(w().Listen(0.3f));
    // A sine of amplitude 0.5 has an RMS of about 0.35, so 0.1 leaves room for gains in the mix.
    EXPECT_GT(playing, 0.1);
    s->Stop();
    // One frame lets the stop take effect before the capture begins.
    w().engine.RunFrames(1);
    EXPECT_LT(Rms(w().Listen(0.2f)), 1e-4);
}

TEST_F(Loopback, PitchTwoDoublesTheHeardFrequency) {
    auto* s = w().Source(Tone(441, 2));
    s->Play();
    // The first 50 ms are left out so that the start of playback does not disturb the measurement.
    double f1 = Frequency(Slice(w().Listen(0.5f), 0.05, 0.5));
    s->SetPitch(2);
    w().engine.RunFrames(1);
    double f2 = Frequency(Slice(w().Listen(0.5f), 0.05, 0.5));
    EXPECT_NEAR(f1, 441, 3);
    // The ratio tests the pitch itself, apart from any small error both measurements share.
    EXPECT_NEAR(f2 / f1, 2.0, 0.02);
}

TEST_F(Loopback, AFarPositionalSourceIsQuieterThanANearOne) {
    auto clip = Tone(440, 3);
    auto* near = w().Source(clip, {0, 0, 2}, true);
    near->Play();
    double nearLevel = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    // Moved while it plays; the 3 s clip outlasts both captures, so distance is the only thing
    // that changes.
    near->transform()->SetPosition({0, 0, 20});
    double farLevel = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    // Logarithmic rolloff from 1 m: 1/2 at 2 m, 1/20 at 20 m.
    EXPECT_NEAR(farLevel / nearLevel, 0.1, 0.02);
}

TEST_F(Loopback, ASourceToTheRightIsLouderOnTheRight) {
    // The listener faces +z with +x to its right; turning it round swaps the sides.
    auto* s = w().Source(Tone(440, 3), {5, 0, 0}, true);
    s->Play();
    auto mix = Slice(w().Listen(0.3f), 0.05, 0.3);
    // Channel 1 is the right and 0 the left in the interleaved capture.
    EXPECT_GT(Rms(mix, 1), 2 * Rms(mix, 0));
    // Half a turn about y makes the listener face -z, which puts +x on its left.
    w().ears->transform()->SetRotation(Quat::Euler(0, 180, 0));
    mix = Slice(w().Listen(0.3f), 0.05, 0.3);
    EXPECT_GT(Rms(mix, 0), 2 * Rms(mix, 1));
}

TEST_F(Loopback, MixerGroupsScaleAndMuteTheirSources) {
    auto master = AudioMixerGroup::Create("Master");
    // The source is routed to the child group only, so muting the master further down shows that a
    // parent's state reaches it.
    auto effects = AudioMixerGroup::Create("Effects", master);
    auto* s = w().Source(Tone(440, 3));
    s->SetOutputAudioMixerGroup(effects);
    s->Play();
    double full = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    effects->SetVolume(0.5f);
    double half = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    master->SetMute(true);
    double muted = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    // The ratio cancels whatever fixed gain the mix applies.
    EXPECT_NEAR(half / full, 0.5, 0.02);
    EXPECT_LT(muted, 1e-4);
    EXPECT_TRUE(s->isPlaying()) << "a muted group silences, it does not stop";
}

// 0.6 s at pitch 2 lasts 0.3 s; the two slices of one capture lie on either side of that moment.
TEST_F(Loopback, AOneShotClipEndsByItselfAtLengthOverPitch) {
    auto* s = w().Source(Tone(440, 0.6f));
    s->SetPitch(2);
    s->Play();
    auto mix = w().Listen(0.5f);
    EXPECT_GT(Rms(Slice(mix, 0.05, 0.25)), 0.1);
    EXPECT_LT(Rms(Slice(mix, 0.32, 0.5)), 1e-4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Loopback, TimeScaleZeroKeepsTheSoundGoing) {
    auto* s = w().Source(Tone(440, 3));
    s->Play();
    w().engine.RunFrames(2);
    // Set after two normal frames, which is why the expected time is 0.5 s plus 2/60 s.
    Time::SetTimeScale(0);
    auto mix = w().Listen(0.5f);
    Time::SetTimeScale(1);
    EXPECT_GT(Rms(Slice(mix, 0.1, 0.5)), 0.1);
    EXPECT_NEAR(s->time(), 0.5 + 2 / 60.0, 0.02);
}

TEST_F(Loopback, ListenerVolumeScalesEverything) {
    auto* s = w().Source(Tone(440, 3));
    s->Play();
    double full = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    AudioListener::SetVolume(0.25f);
    double quarter = Rms(Slice(w().Listen(0.3f), 0.05, 0.3));
    EXPECT_NEAR(quarter / full, 0.25, 0.01);
}

TEST_F(Loopback, InsideAReverbZoneASoundRingsOnAfterItStops) {
    if (!w().audio->reverbSupported()) GTEST_SKIP() << "no EFX";
    auto click = Tone(880, 0.05f, 0.8f, "click");
    // Both runs build the same objects and differ only in whether the zone is active, so any
    // difference in the tail comes from the zone.
    auto tail = [&](bool inZone) {
        auto* zoneObj = GameObject::Create("Zone");
        auto* zone = zoneObj->AddComponent<AudioReverbZone>();
        zone->reverbPreset = AudioReverbPreset::Hangar;
        zoneObj->SetActive(inZone);
        auto* s = w().Source(click);
        // A frame before Play gives the zone a chance to take effect before the short click is
        // over.
        w().engine.RunFrames(1);
        s->Play();
        auto mix = w().Listen(0.6f);
        Destroy(zoneObj);
        Destroy(s->gameObject());
        w().Listen(2.0f);  // let any tail die away
        // The click lasts 0.05 s, so a slice from 0.15 s holds nothing but what rings on after it.
        return Rms(Slice(mix, 0.15, 0.6));
    };
    // The declarators are evaluated left to right, so the dry run comes first and cannot pick up a
    // tail from the wet one.
    double dry = tail(false), wet = tail(true);
    EXPECT_LT(dry, 1e-4);
    // The added 1e-4 keeps the check meaningful when dry is exactly zero.
    EXPECT_GT(wet, 10 * dry + 1e-4);
}

TEST(LoopbackVoices, AVirtualSourceIsPickedUpWhereItIsWhenAVoiceFrees) {
    // One voice for two sources, so one of them has to go unheard.
    AudioWorld w(AudioOutput::Loopback, 1);
    if (w.audio->output() != AudioOutput::Loopback) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    // Two seconds: 440 Hz for the first, 880 Hz for the second.
    std::vector<float> twoPart(2 * kRate);
    for (size_t i = 0; i < twoPart.size(); ++i)
        twoPart[i] = 0.5f * std::sin(2 * 3.14159265f * (i < static_cast<size_t>(kRate) ? 440 : 880) * i / kRate);
    auto* important = w.Source(Tone(660, 3));
    auto* background = w.Source(AudioClip::CreateFromFloat("two part", twoPart, 1, kRate));
    // Lower numbers are more important, so this source takes the voice.
    important->SetPriority(0);
    important->Play();
    background->Play();
    // Running 1.2 s carries the unheard source past the 1 s mark into its 880 Hz half; a restart
    // from the beginning would be heard as 440 Hz.
    double first = Frequency(Slice(w.Listen(1.2f), 0.1, 1.2));
    important->Stop();
    double second = Frequency(Slice(w.Listen(0.5f), 0.05, 0.5));
    EXPECT_NEAR(first, 660, 5) << "only the important source has the voice";
    EXPECT_NEAR(second, 880, 5) << "the background source resumes 1.2 s in, not from its start";
}
