// The engine-sound synthesiser: which layers exist and what they play at a given rpm,
// the limiter, the reverse whine, the camera-distance clean-up, the simulated gas pedal,
// and what the mix sounds like.
#include "VehicleAudioTestWorld.h"

#include "engine/audio/AudioReverbZone.h"
#include "engine/render/Camera.h"
#include "vehicle/audio/LayeredEngineSound.h"
#include "vehicle/audio/LayeredEngineSound_mobile.h"

#include <cmath>

using namespace engine;
using soundtest::SoundTest;

namespace {

// The shared set-up puts a tagged camera and a car 5 units along z into the world and loads one
// sound configuration. Tests then build the light or the full synthesiser on that car with Make
// and step it with Drive.
class LayeredEngineSoundTest : public SoundTest {
protected:
    // The output is a constructor argument so that a derived fixture can run the same set-up with
    // a mix it can listen to, while the tests here stay headless.
    explicit LayeredEngineSoundTest(AudioOutput output = AudioOutput::Headless) : SoundTest(output) {}

    void SetUp() override {
        SoundTest::SetUp();
        config = LayeredSoundConfig::ForProfile("i4");
        // A failed assertion here keeps the test body from running. Without it, the tests that
        // compare a source's clip with the configuration's could pass on two null clips.
        ASSERT_TRUE(config->exterior.medOnClip && config->interior.medOnClip);
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        car = GameObject::Create("Car");
        car->transform()->SetPosition({0, 0, 5});
    }

    // The fields go in before _OnStart, which takes the volume scale. The limit of 6000 makes a
    // ratio of 0.6 mean 3600 rpm, and the top speed of 40 makes 12 backwards a speed ratio of 0.3.
    template <class Synth>
    Synth* Make(float scale = 1) {
        auto* s = car->AddComponent<Synth>();
        s->soundsConfig = config;
        s->maxRPMLimit = 6000;
        s->carMaxSpeed = 40;
        s->mainCamera = camera;
        s->_OnStart(scale);
        return s;
    }
    // One frame of the car sound chain: the inputs, then the update.
    template <class Synth>
    void Drive(Synth* s, float ratio, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The rpm is worked out from the synthesiser's own limit, so a ratio keeps its meaning
            // if a test changes the limit. The update is called by hand, before the engine frame
            // that lets its effects settle.
            s->engineCurrentRPM = ratio * s->maxRPMLimit;
            s->_OnUpdate();
            engine().RunFrames(1);
        }
    }
    // Counting the components on the car, not the synthesiser's references, also catches a source
    // that was let go of but left behind on the object.
    static size_t SourceCount(GameObject* go) { return go->GetComponents<AudioSource>().size(); }

    std::shared_ptr<LayeredSoundConfig> config;
    Camera* camera = nullptr;
    GameObject* car = nullptr;
};

TEST_F(LayeredEngineSoundTest, LayersFollowTheirCurvesAcrossTheRpmRange) {
    SoundManager::volume = 0.8f;
    auto* s = Make<LayeredEngineSound_mobile>(0.6f);
    // The master volume is the effect volume times the scale given at start, here 0.8 * 0.6 =
    // 0.48. Each expected layer volume below is its curve value times this.
    const float m = 0.8f * 0.6f;
    EXPECT_FLOAT_EQ(s->masterVolume(), m);
    const LayeredSoundConfig& c = *config;
    struct Layer {
        const char* name;
        // A pointer to member lets one loop read each layer's reference afresh after every Drive,
        // which matters because sources come and go as the ratio changes.
        Ref<AudioSource> LayeredEngineSoundCore::*source;
        const AnimationCurve& vol;
        const AnimationCurve& pitch;
        int priority;
    } layers[] = {
        {"idle", &LayeredEngineSoundCore::engineIdle, c.idleVolCurve, c.idlePitchCurve, 175},
        {"low", &LayeredEngineSoundCore::lowOn, c.lowVolCurve, c.lowPitchCurve, 180},
        {"med", &LayeredEngineSoundCore::medOn, c.medVolCurve, c.medPitchCurve, 185},
        {"high", &LayeredEngineSoundCore::highOn, c.highVolCurve, c.highPitchCurve, 190},
    };
    for (float r : {0.1f, 0.17f, 0.3f, 0.46f, 0.6f, 0.74f, 0.9f}) {
        Drive(s, r);
        for (const Layer& l : layers) {
            SCOPED_TRACE(testing::Message() << l.name << " at ratio " << r);
            AudioSource* src = (s->*l.source).get();
            float volume = l.vol.Evaluate(r) * m;
            // This checks both directions: an audible layer must have a source and a silent one
            // must have none. With a master volume of 0.48, a layer needs a curve value above
            // about 0.021 to pass 0.01.
            ASSERT_EQ(src != nullptr, volume > 0.01f);
            if (!src) continue;
            EXPECT_FLOAT_EQ(src->volume(), volume);
            EXPECT_FLOAT_EQ(src->pitch(), l.pitch.Evaluate(r));
            EXPECT_EQ(src->priority(), l.priority);
            EXPECT_TRUE(src->isPlaying());
            EXPECT_TRUE(src->loop());
            EXPECT_FLOAT_EQ(src->spatialBlend(), 1);
            EXPECT_FLOAT_EQ(src->maxDistance(), 50);
        }
    }
    // Mid-band the medium layer plays alone, at the pitch that puts its clip at the rpm.
    Drive(s, 0.6f);
    // A count of one shows that the sources left over from ratio 0.9 were removed from the car,
    // not just turned down.
    EXPECT_EQ(SourceCount(car), 1u);
    // Ratio 0.6 is 3600 rpm, and 3600 / 3500 gives a pitch of about 1.029.
    EXPECT_NEAR(s->medOn->pitch(), 0.6f * 6000 / 3500, 1e-4f);
}

// Scale 1 and an untouched effect volume mean the curve values can be compared directly, with no
// master factor. The two frames at ratio 1 let both the limiter and the lowered high layer settle
// before they are read.
TEST_F(LayeredEngineSoundTest, AtMaxRpmTheLimiterPlaysAndTheHighLayerStepsBack) {
    auto* s = Make<LayeredEngineSound_mobile>();
    Drive(s, 0.9f);
    EXPECT_FALSE(s->maxRPM);
    Drive(s, 1.0f, 2);
    ASSERT_TRUE(s->maxRPM && s->highOn);
    EXPECT_FLOAT_EQ(s->maxRPM->volume(), config->maxRPMVolCurve.Evaluate(1));
    // The limiter has a volume curve of its own but shares the high layer's pitch curve, so the
    // two stay in tune while they overlap.
    EXPECT_FLOAT_EQ(s->maxRPM->pitch(), config->highPitchCurve.Evaluate(1));
    EXPECT_EQ(s->maxRPM->clip(), config->exterior.maxRPMClip);
    EXPECT_FLOAT_EQ(s->highOn->volume(), config->highVolCurve.Evaluate(1) / 3.3f);
    Drive(s, 0.8f);  // off the limiter: it goes, the high layer is back at full
    EXPECT_FALSE(s->maxRPM);
    // The limiter's source is gone after the first update below the limit. The high layer gets one
    // more update before its full volume is expected.
    Drive(s, 0.8f);
    EXPECT_FLOAT_EQ(s->highOn->volume(), config->highVolCurve.Evaluate(0.8f));
}

// Ratio 0.46 lies where the low and medium layers overlap, hence two sources. A zero effect volume
// takes each layer under the audible threshold, so the sources are dropped instead of playing
// silently.
TEST_F(LayeredEngineSoundTest, AMutedEffectVolumeHoldsNoSources) {
    auto* s = Make<LayeredEngineSound_mobile>();
    Drive(s, 0.46f);
    EXPECT_EQ(SourceCount(car), 2u);
    SoundManager::volume = 0;
    Drive(s, 0.46f);
    EXPECT_EQ(SourceCount(car), 0u);
    // The limiter is the extra layer at ratio 1 and must obey the mute too. Several frames are run
    // so that a source made on a later update would also be caught.
    Drive(s, 1.0f, 3);
    EXPECT_EQ(SourceCount(car), 0u);
}

TEST_F(LayeredEngineSoundTest, AFarCameraDropsEverySourceOnceAndNearBuildsThemAgain) {
    auto* s = Make<LayeredEngineSound_mobile>();
    ASSERT_TRUE(s->isCameraNear);
    Drive(s, 0.46f);
    ASSERT_EQ(SourceCount(car), 2u);

    // The near flag changes in the physics step, not in _OnUpdate, so frames have to run after the
    // move before the flag is read. The car counts as near at 5 and 30 units and as far at 80.
    car->transform()->SetPosition({0, 0, 80});
    engine().RunFrames(2);  // the physics step sees the distance
    EXPECT_FALSE(s->isCameraNear);
    // Repeated updates at a ratio that would normally sound must not bring sources back while the
    // camera is far.
    Drive(s, 0.46f, 3);
    EXPECT_TRUE(s->alreadyDestroyed);
    EXPECT_EQ(SourceCount(car), 0u);

    car->transform()->SetPosition({0, 0, 30});
    engine().RunFrames(2);
    EXPECT_TRUE(s->isCameraNear);
    // Coming near clears the flag in the physics step, before the next _OnUpdate. That update can
    // then build the two layers again.
    EXPECT_FALSE(s->alreadyDestroyed);
    Drive(s, 0.46f);
    EXPECT_EQ(SourceCount(car), 2u);
}

TEST_F(LayeredEngineSoundTest, WithoutAConfigTheLimiterAndTheReverseSwitchOff) {
    auto* s = Make<LayeredEngineSound_mobile>();
    // The configuration is taken away after the start, and the ratio of 1 with reverse engaged
    // asks for both the limiter and the whine. The update has to clear their switches and leave no
    // source behind.
    s->soundsConfig = nullptr;
    s->enableReverseGear = true;
    s->isReversing = true;
    Drive(s, 1.0f);
    EXPECT_FALSE(s->useRPMLimit);
    EXPECT_FALSE(s->enableReverseGear);
    EXPECT_FALSE(s->isReversing);
    EXPECT_EQ(SourceCount(car), 0u);
}

TEST_F(LayeredEngineSoundTest, TheReverseWhineFollowsTheSpeedBackwards) {
    auto* s = Make<LayeredEngineSound_mobile>();
    s->enableReverseGear = true;
    s->isReversing = true;
    for (float speed : {-2.0f, -12.0f}) {
        SCOPED_TRACE(speed);
        s->carCurrentSpeed = speed;
        Drive(s, 0.15f);
        ASSERT_TRUE(s->reversing);
        // The whine's volume and pitch follow speed over top speed, not rpm: 2 / 40 = 0.05 and 12
        // / 40 = 0.3. The sign is turned because the car's speed is negative when it rolls
        // backwards.
        float ratio = -speed / 40;
        EXPECT_FLOAT_EQ(s->reversing->volume(), config->reversingVolCurve.Evaluate(ratio));
        EXPECT_FLOAT_EQ(s->reversing->pitch(), config->reversingPitchCurve.Evaluate(ratio));
    }
    // The source still holds the pitch for a ratio of 0.3. Comparing it with the value at 0.05
    // shows that the pitch really rises, which a flat curve would not.
    EXPECT_GT(s->reversing->pitch(), config->reversingPitchCurve.Evaluate(0.05f));
    // Whether it sounds is the rpm ratio's call: at rpm 0 the reverse curve is silent.
    Drive(s, 0);
    EXPECT_FALSE(s->reversing);
    s->isReversing = false;
    // The rpm ratio is back where the whine sounded before, so its absence now comes from the
    // reverse flag alone.
    Drive(s, 0.15f);
    EXPECT_FALSE(s->reversing);
}

TEST_F(LayeredEngineSoundTest, BrokenLimitsGiveSilenceNotNumbersThatAreNone) {
    auto* s = Make<LayeredEngineSound_mobile>();
    s->enableReverseGear = true;
    s->isReversing = true;
    s->carCurrentSpeed = -3;
    s->carMaxSpeed = 0;
    s->maxRPMLimit = 0;
    // The rpm is written directly because Drive would multiply the ratio by the zero limit and
    // give 0 rpm. This way the update faces 3000 over 0 and has to settle on a ratio of 0.
    s->engineCurrentRPM = 3000;
    s->_OnUpdate();
    EXPECT_FLOAT_EQ(s->clipsValue, 0);
    ASSERT_TRUE(s->engineIdle);  // ratio 0 reads as idle
    // With the limit restored the rpm ratio is 3000 / 6000 = 0.5, which lets the whine sound. The
    // top speed is still 0, so its speed ratio has to fall back to 0.
    s->maxRPMLimit = 6000;
    s->_OnUpdate();
    ASSERT_TRUE(s->reversing);
    EXPECT_FLOAT_EQ(s->reversing->pitch(), config->reversingPitchCurve.Evaluate(0));
    for (AudioSource* src : car->GetComponents<AudioSource>()) {
        EXPECT_TRUE(std::isfinite(src->volume()));
        EXPECT_TRUE(std::isfinite(src->pitch()));
    }
}

// At ratio 0.6 the low layer is silent and would normally lose its source. With destroying
// switched off it stays on the car at volume 0.
TEST_F(LayeredEngineSoundTest, KeptSourcesStayWhenDestroyingIsOff) {
    auto* s = Make<LayeredEngineSound_mobile>();
    s->destroyAudioSources = false;
    Drive(s, 0.46f);
    Drive(s, 0.6f, 2);
    ASSERT_TRUE(s->lowOn);
    EXPECT_FLOAT_EQ(s->lowOn->volume(), 0);
    car->transform()->SetPosition({0, 0, 80});
    engine().RunFrames(2);
    Drive(s, 0.6f);
    EXPECT_EQ(SourceCount(car), 0u);  // the light sound drops them for a far camera regardless
}

// OnExterior changes the clips on sources that exist at the time of the call. A layer created
// later takes the exterior clip, even though the last call asked for the interior.
TEST_F(LayeredEngineSoundTest, TheViewSwapChangesTheClipsOfLiveLayersOnly) {
    auto* s = Make<LayeredEngineSound_mobile>();
    Drive(s, 0.46f);
    s->OnExterior(false);
    EXPECT_EQ(s->lowOn->clip(), config->interior.lowOnClip);
    EXPECT_EQ(s->medOn->clip(), config->interior.medOnClip);
    Drive(s, 0.74f);  // the high layer is new: made from the exterior set
    EXPECT_EQ(s->highOn->clip(), config->exterior.highOnClip);
    s->OnExterior(true);
    EXPECT_EQ(s->medOn->clip(), config->exterior.medOnClip);
}

TEST_F(LayeredEngineSoundTest, StoppedLayersRestartOnTheNextUpdateAndDisablingDropsThem) {
    auto* s = Make<LayeredEngineSound>();
    s->reverbZoneSetting = AudioReverbPreset::Hangar;
    // Make has already started the synthesiser, so a second start is needed for the new preset to
    // take effect at once. Otherwise the zone would wait for a physics step.
    s->_OnStart(1);
    ASSERT_NE(car->GetComponent<AudioReverbZone>(), nullptr);
    Drive(s, 0.46f);
    // Stopping keeps the sources and their references, which is why medOn can still be read. The
    // next update starts the same layer playing again.
    s->StopAllAudioSources();
    EXPECT_FALSE(s->medOn->isPlaying());
    Drive(s, 0.46f);
    EXPECT_TRUE(s->medOn->isPlaying());

    s->SetEnabled(false);
    engine().RunFrames(1);
    EXPECT_EQ(SourceCount(car), 0u);
    EXPECT_EQ(car->GetComponent<AudioReverbZone>(), nullptr);
}

TEST_F(LayeredEngineSoundTest, TheFullSoundsNineLayersFollowTheCurvesAndThePedal) {
    SoundManager::volume = 0.9f;
    auto* s = Make<LayeredEngineSound>(0.6f);
    // With the simulated pedal the update would ease gasPedalValue away from what the test writes.
    // This setting holds it at 0.25, so the off-throttle layers play at 1 - 0.25 = 0.75 of their
    // curve volume.
    s->gasPedalValueSetting = LayeredEngineSound::GasPedalValue::NotSimulated;
    s->gasPedalValue = 0.25f;  // mostly lifted: the off-throttle layers fill in
    const float m = 0.9f * 0.6f, off = 0.75f;
    const LayeredSoundConfig& c = *config;
    using Src = Ref<AudioSource> LayeredEngineSound::*;
    struct Layer {
        const char* name;
        Src source;
        const AnimationCurve& vol;
        const AnimationCurve& pitch;
        float pedal;  // share of the curve volume the layer plays
        AudioClipPtr CarSoundDataAssets::*clip;
        int priority;
    } layers[] = {
        {"idle", &LayeredEngineSound::engineIdle, c.idleVolCurve, c.idlePitchCurve, 1, &CarSoundDataAssets::idleClip, 175},
        {"low on", &LayeredEngineSound::lowOn, c.lowVolCurve, c.lowPitchCurve, 1, &CarSoundDataAssets::lowOnClip, 180},
        {"low off", &LayeredEngineSound::lowOff, c.lowVolCurve, c.lowPitchCurve, off, &CarSoundDataAssets::lowOffClip, 180},
        {"med on", &LayeredEngineSound::medOn, c.medVolCurve, c.medPitchCurve, 1, &CarSoundDataAssets::medOnClip, 185},
        {"med off", &LayeredEngineSound::medOff, c.medVolCurve, c.medPitchCurve, off, &CarSoundDataAssets::medOffClip, 185},
        {"high on", &LayeredEngineSound::highOn, c.highVolCurve, c.highPitchCurve, 1, &CarSoundDataAssets::highOnClip, 190},
        {"high off", &LayeredEngineSound::highOff, c.highVolCurve, c.highPitchCurve, off, &CarSoundDataAssets::highOffClip, 190},
    };
    for (float r : {0.1f, 0.2f, 0.45f, 0.6f, 0.78f, 0.9f}) {
        Drive(s, r);
        EXPECT_FLOAT_EQ(s->clipsValue, r);
        for (const Layer& l : layers) {
            SCOPED_TRACE(testing::Message() << l.name << " at ratio " << r);
            AudioSource* src = (s->*l.source).get();
            float volume = l.vol.Evaluate(r) * m * l.pedal;
            // The on and off halves of a layer can differ here. A curve value of 0.02 gives 0.02 *
            // 0.54 = 0.0108 on throttle, which keeps a source, but 0.0081 off throttle, which does
            // not. Unlike the light sound, exactly 0.01 counts as audible.
            ASSERT_EQ(src != nullptr, volume >= 0.01f);
            if (!src) continue;
            EXPECT_FLOAT_EQ(src->volume(), volume);
            EXPECT_FLOAT_EQ(src->pitch(), l.pitch.Evaluate(r));
            EXPECT_EQ(src->priority(), l.priority);
            EXPECT_EQ(src->clip(), c.exterior.*l.clip);
            EXPECT_TRUE(src->isPlaying());
        }
    }
    // A pressed pedal silences the off-throttle layers and leaves the on ones alone.
    s->gasPedalValue = 1;
    // The off-throttle share is now 1 - 1 = 0, so the medium off layer loses its source while its
    // on partner keeps the full curve volume.
    Drive(s, 0.6f);
    EXPECT_FALSE(s->medOff);
    ASSERT_TRUE(s->medOn);
    EXPECT_FLOAT_EQ(s->medOn->volume(), c.medVolCurve.Evaluate(0.6f) * m);
}

TEST_F(LayeredEngineSoundTest, AtTheLimiterOnlyTheFullSoundsOnThrottleHighLayerStepsBack) {
    auto* s = Make<LayeredEngineSound>();
    s->gasPedalValueSetting = LayeredEngineSound::GasPedalValue::NotSimulated;
    // Half a pedal keeps the off-throttle high layer alive beside the on-throttle one. Its
    // expected volume has the pedal share of 0.5 but not the division by 3.3.
    s->gasPedalValue = 0.5f;
    Drive(s, 1.0f, 2);
    ASSERT_TRUE(s->maxRPM && s->highOn && s->highOff);
    const float high = config->highVolCurve.Evaluate(1);
    EXPECT_FLOAT_EQ(s->maxRPM->volume(), config->maxRPMVolCurve.Evaluate(1));
    EXPECT_FLOAT_EQ(s->highOn->volume(), high / 3.3f);
    EXPECT_FLOAT_EQ(s->highOff->volume(), high * 0.5f);
    // The rival's factor keeps the limiter under 0.95, so its high layer stays whole.
    s->scaleVolume = 0.6f;
    // The step back depends on how loud the limiter is, not on its being there. The new scale is
    // picked up by the update without another start.
    Drive(s, 1.0f, 2);
    EXPECT_FLOAT_EQ(s->highOn->volume(), high * 0.6f);
}

TEST_F(LayeredEngineSoundTest, TheReverbZoneRidesOnTheCarWhileTheCameraIsNear) {
    auto* s = Make<LayeredEngineSound>();
    s->reverbZoneSetting = AudioReverbPreset::City;
    engine().RunFrames(2);  // a new setting is applied in the physics step
    AudioReverbZone* zone = car->GetComponent<AudioReverbZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->reverbPreset, AudioReverbPreset::City);
    EXPECT_EQ(s->reverbZoneControll, AudioReverbPreset::City);

    car->transform()->SetPosition({0, 0, 80});
    engine().RunFrames(2);
    // The zone is dropped by the update once the car is far, together with the sources. Coming
    // back near, the update builds it again from the unchanged setting.
    Drive(s, 0.46f);
    EXPECT_EQ(car->GetComponent<AudioReverbZone>(), nullptr);

    car->transform()->SetPosition({0, 0, 20});
    engine().RunFrames(2);
    Drive(s, 0.46f);
    zone = car->GetComponent<AudioReverbZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->reverbPreset, AudioReverbPreset::City);

    // Switching the preset off removes the zone in the physics step, with no call to _OnUpdate.
    s->reverbZoneSetting = AudioReverbPreset::Off;
    engine().RunFrames(2);
    EXPECT_EQ(car->GetComponent<AudioReverbZone>(), nullptr);
}

// ---- the full sound's gas pedal ------------------------------------------------------------

TEST_F(LayeredEngineSoundTest, ThePedalEasesAndTheOffThrottleLayersFillIn) {
    auto* s = Make<LayeredEngineSound>();
    // The shake would also move the pedal value, so it is off here to leave the easing alone.
    s->engineShakeSetting = LayeredEngineSound::EngineShake::Off;
    s->gasPedalPressing = true;
    Drive(s, 0.46f, 5);
    EXPECT_NEAR(s->gasPedalValue, 1, 1e-4f);
    EXPECT_FALSE(s->lowOff);  // silent under a pressed pedal: no source at all
    ASSERT_TRUE(s->lowOn);

    s->gasPedalPressing = false;
    Drive(s, 0.46f);
    // One frame is 1/60 s and the easing rate is 5.5, so the first frame after release moves the
    // pedal by about 0.092, from 1 to about 0.908.
    float step = 1.0f / 60 * 5.5f;
    EXPECT_NEAR(s->gasPedalValue, 1 - step, 1e-4f);
    Drive(s, 0.46f, 60);
    EXPECT_LT(s->gasPedalValue, 0.01f);
    ASSERT_TRUE(s->lowOff && s->medOff);
    float low = config->lowVolCurve.Evaluate(0.46f);
    // The expected volume uses the current pedal value because the easing may leave a small
    // remainder above 0.
    EXPECT_NEAR(s->lowOff->volume(), low * (1 - s->gasPedalValue), 1e-5f);
    EXPECT_FLOAT_EQ(s->lowOn->volume(), low);
    EXPECT_EQ(s->lowOff->clip(), config->exterior.lowOffClip);
}

TEST_F(LayeredEngineSoundTest, EachPressStartsOneShortShake) {
    // The shake draws random numbers, so a fixed seed makes the number of frames in each burst
    // repeatable.
    Random::Global().SetSeed(7);
    auto* s = Make<LayeredEngineSound>();
    // The range is half of shakeVolumeChange, as the change to 0.5 at the end shows, and the
    // offset is 1 minus the range. The pedal therefore swings over 0.825 plus or minus 0.175,
    // which is 0.65 to 1.
    EXPECT_FLOAT_EQ(s->_oscillateRange, 0.175f);
    EXPECT_FLOAT_EQ(s->_oscillateOffset, 0.825f);
    s->engineShakeSetting = LayeredEngineSound::EngineShake::AllwaysOn;
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        s->gasPedalPressing = true;
        int frames = 0;
        // Progress through the burst adds up in lenght, which ends it on reaching 1. The cap of
        // 200 frames keeps a burst that makes no progress from hanging the test.
        while (s->lenght < 1 && frames < 200) {
            Drive(s, 0.5f);
            ++frames;
            EXPECT_GE(s->gasPedalValue, 0.65f - 1e-5f);
            EXPECT_LE(s->gasPedalValue, 1 + 1e-5f);
            // The rpm ratio wobbles by a tenth of the pedal's range, 0.0175 either way.
            EXPECT_NEAR(s->clipsValue, 0.5f, 0.0175f + 1e-5f);
        }
        EXPECT_GE(frames, 9);  // draws of at most 0.12 need nine frames to reach 1
        EXPECT_LE(frames, 100);
        Drive(s, 0.5f);  // the burst is over: plain ratio, the pedal heads for pressed
        EXPECT_FLOAT_EQ(s->clipsValue, 0.5f);
        s->gasPedalPressing = false;
        // Releasing the pedal sets lenght back to 0, which lets the second press start a new
        // burst.
        Drive(s, 0.5f);
        EXPECT_FLOAT_EQ(s->lenght, 0);
    }
    s->shakeVolumeChange = 0.5f;  // a new setting is picked up at the next update
    Drive(s, 0.5f);
    EXPECT_FLOAT_EQ(s->_oscillateRange, 0.25f);
}

// ---- what it sounds like ---------------------------------------------------------------------

// Rising zero crossings per second of the left channel.
double CrossingRate(const std::vector<float>& stereo) {
    // The samples are interleaved, so a step of 2 stays on the left channel and half the buffer
    // size is the number of frames. An empty buffer gives 0 / 0, and that NaN fails the
    // comparisons made with it.
    size_t n = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
        if (stereo[i - 2] < 0 && stereo[i] >= 0) ++n;
    return static_cast<double>(n) * audiotest::kRate / (stereo.size() / 2.0);
}

class LayeredEngineSoundLoopback : public LayeredEngineSoundTest {
protected:
    // TEST_F needs a fixture it can construct without arguments, so the choice of output is fixed
    // here.
    LayeredEngineSoundLoopback() : LayeredEngineSoundTest(AudioOutput::Loopback) {}
    // The mix heard over 0.5 s at a steady ratio (after the layers have settled).
    std::vector<float> Hear(LayeredEngineSound_mobile* s, float ratio) {
        Drive(s, ratio, 3);
        w().audio->SetCapture(true);
        // This result is thrown away to empty the capture, so sound from an earlier ratio is not
        // measured. The 30 frames that follow at 1/60 s make up the half second.
        w().audio->TakeCapture();
        Drive(s, ratio, 30);
        return w().audio->TakeCapture();
    }
};

TEST_F(LayeredEngineSoundLoopback, TheEngineRisesWithTheRpm) {
    if (!loopback()) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    car->transform()->SetPosition({0, 0, 0});
    auto* s = Make<LayeredEngineSound_mobile>();
    // Both ratios lie where the medium layer plays alone.
    double low = CrossingRate(Hear(s, 0.54f));
    // The same clip plays at both ratios, only faster, so its crossing rate should grow with the
    // rpm: 0.66 / 0.54 is about 1.22.
    double high = CrossingRate(Hear(s, 0.66f));
    EXPECT_GT(low, 50);
    EXPECT_NEAR(high / low, 0.66 / 0.54, 0.05);
}

TEST_F(LayeredEngineSoundLoopback, NeighbouringLayersCrossFadeWithoutAHole) {
    if (!loopback()) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    car->transform()->SetPosition({0, 0, 0});
    auto* s = Make<LayeredEngineSound_mobile>();
    std::vector<double> levels;
    // One synthesiser goes through the ratios in small steps, so layers are created and dropped
    // along the way as in a real run up the revs. The levels therefore include the places where
    // two layers overlap.
    for (float r = 0.1f; r <= 0.95f; r += 0.05f) levels.push_back(audiotest::Rms(Hear(s, r)));
    double lo = *std::min_element(levels.begin(), levels.end());
    double hi = *std::max_element(levels.begin(), levels.end());
    // The lower bound rules out silence and keeps the division below meaningful.
    EXPECT_GT(lo, 0.05);
    EXPECT_LT(hi / lo, 1.5);  // within 3.5 dB from idle to the limiter
}

} // namespace
