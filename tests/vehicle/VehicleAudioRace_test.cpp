// The car sound chain in whole races: the race start tunes each car's engine to its top
// speed (the rival at 0.6 of the player's volume), a live race revs the engine through
// the gears with the rpm gauge following, and what the race camera hears of it.
#include "tests/race/RaceFixture.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "vehicle/audio/LayeredEngineSoundCore.h"
#include "vehicle/audio/SoundManager.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/InputManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using KRT::VehicleAudio;

class VehicleAudioRaceTest : public racefixture::RaceTest {
protected:
    explicit VehicleAudioRaceTest(engine::AudioOutput output = engine::AudioOutput::Headless) : output_(output) {}

    void SetUp() override {
        RaceTest::SetUp();
        // The generated clips live in the build tree.
        engine::Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources",
                                     std::string(TURBOLANE_BINARY_DIR) + "/resources"});
        engine::AudioSettings settings;
        settings.output = output_;
        audio_ = &engine::AudioSystem::Start(settings);
        SoundManager::volume = 1;
    }

    VehicleAudio& PlayerAudio() { return *race()->player->vehicleAudio; }
    LayeredEngineSoundCore& Synth(VehicleAudio& va) {
        return *static_cast<LayeredEngineSoundCore*>(va.layeredEngineSound_Mobile.get());
    }
    void Gas(float value) { hud().inputManager->SetAccelMobile(value); }

    engine::AudioOutput output_;
    engine::AudioSystem* audio_ = nullptr;
};

// The rpm settings as written for a 40 m/s car, scaled to this one.
void ExpectTunedTo(const VehicleAudio& va, float topSpeed) {
    const float k = topSpeed / 40;
    EXPECT_NEAR(va.engine.idleRpm, 600 * k, 1e-2f);
    EXPECT_NEAR(va.engine.maxRpm, 6000 * k, 1e-1f);
    EXPECT_NEAR(va.engine.gearDownRpm, 2500 * k, 1e-1f);
    EXPECT_NEAR(va.engine.gearUpRpm, 5000 * k, 1e-1f);
}

TEST_F(VehicleAudioRaceTest, TheStartTunesThePlayersEngineAndADriveRevsItThroughTheGears) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    VehicleAudio& va = PlayerAudio();
    ExpectTunedTo(va, car().maxSpeedForward);
    EXPECT_FLOAT_EQ(va.scaleVolume, 1);
    LayeredEngineSoundCore& synth = Synth(va);
    EXPECT_FLOAT_EQ(synth.maxRPMLimit, va.engine.maxRpm);
    EXPECT_FLOAT_EQ(synth.carMaxSpeed, car().maxSpeedForward);
    EXPECT_FLOAT_EQ(synth.masterVolume(), 1);
    EXPECT_TRUE(synth.isCameraNear) << "the race camera rides with the car";

    // The launcher's HUD has no gauge of its own.
    engine::Image* gauge = engine::GameObject::Create("Gauge")->AddComponent<engine::Image>();
    hud().speedSlider = gauge;

    const UIIngameController& h = hud();
    auto fill = [&h](float ratio) {
        return h.gearRatioAngleMin + std::clamp(ratio, 0.0f, 1.0f) * (h.gearRatioAngleMax - h.gearRatioAngleMin);
    };
    Gas(1);
    int topGear = 0, upShifts = 0, gear = va.simulatedGear();
    float lastRatio = va.simulatedGearRatio();
    for (int i = 0; i < 8 * 60; ++i) {
        Run(racefixture::kFrame);
        if (va.simulatedGear() > gear) ++upShifts;
        gear = va.simulatedGear();
        topGear = std::max(topGear, gear);
        ASSERT_FLOAT_EQ(synth.engineCurrentRPM, va.simulatedEngineRpm());
        // The gauge is a rev counter over the engine's place in its gear (read before or
        // after the engine's step in the frame).
        float shown = gauge->fillAmount();
        ASSERT_TRUE(std::abs(shown - fill(va.simulatedGearRatio())) < 1e-4f || std::abs(shown - fill(lastRatio)) < 1e-4f)
            << shown << " at frame " << i;
        lastRatio = va.simulatedGearRatio();
    }
    EXPECT_GE(topGear, 3);
    EXPECT_GE(upShifts, 2);
    EXPECT_GT(va.simulatedEngineRpm(), va.engine.idleRpm);
    EXPECT_GE(car().GetComponents<engine::AudioSource>().size(), 1u) << "engine layers on the car";
    EXPECT_TRUE(va.wind.windAudioSource->isPlaying());

    // Braking skids, whatever the tyres do.
    Gas(0);
    hud().inputManager->SetBrakeMobile(1);
    Run(0.5f);
    EXPECT_GT(va.wheels.skidAudioSource->volume(), 0.5f * va.wheels.skidMaxVolume);
    EXPECT_TRUE(va.wheels.skidAudioSource->isPlaying());
}

TEST_F(VehicleAudioRaceTest, TheRivalsEngineIsTunedToItsPaceAtSixTenthsOfTheVolume) {
    ASSERT_NO_FATAL_FAILURE(LoadRace(ModeOption::Dual, 1));
    ASSERT_TRUE(RunUntil([&] { return race()->aiPlayer.get() != nullptr; }, 5.0f));
    VehiclePropManager& rival = *race()->aiPlayer;
    ASSERT_NE(rival.vehicleAudio.get(), nullptr);
    VehicleAudio& va = *rival.vehicleAudio;
    ExpectTunedTo(va, rival.vehicleController->maxSpeedForward);
    EXPECT_FLOAT_EQ(va.scaleVolume, 0.6f);
    EXPECT_FLOAT_EQ(va.systemSoundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(Synth(va).masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(PlayerAudio().scaleVolume, 1);

    ASSERT_TRUE(RunUntil([&] { return race()->_isRacing; }, 8.0f));
    Run(3);
    for (engine::AudioSource* s : rival.gameObject()->GetComponents<engine::AudioSource>())
        EXPECT_LE(s->volume(), 0.6f + 1e-5f) << "every engine layer at most the rival's factor";
}

// ---- what the race camera hears --------------------------------------------------------------

// The firing frequency of an engine sound: the shortest lag whose autocorrelation comes
// within 90 % of the strongest one in 25..400 Hz (the engine cycle repeats the firing
// period too, at a multiple of it).
double EngineFrequency(const std::vector<float>& stereo) {
    std::vector<double> x(stereo.size() / 2);
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
    const size_t minLag = audiotest::kRate / 400, maxLag = audiotest::kRate / 25;
    if (x.size() < 2 * maxLag) return 0;
    std::vector<double> corr(maxLag + 1, 0.0);
    double best = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (size_t i = 0; i + lag < x.size(); ++i) {
            sum += x[i] * x[i + lag];
            e1 += x[i] * x[i];
            e2 += x[i + lag] * x[i + lag];
        }
        corr[lag] = e1 > 0 && e2 > 0 ? sum / std::sqrt(e1 * e2) : 0;
        best = std::max(best, corr[lag]);
    }
    for (size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (corr[lag] >= 0.9 * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1])
            return static_cast<double>(audiotest::kRate) / static_cast<double>(lag);
    return 0;
}

class VehicleAudioRaceLoopback : public VehicleAudioRaceTest {
protected:
    VehicleAudioRaceLoopback() : VehicleAudioRaceTest(engine::AudioOutput::Loopback) {}
};

TEST_F(VehicleAudioRaceLoopback, TheEngineHeardFromTheRaceCameraRisesWithThrottleAndGears) {
    if (audio_->output() != engine::AudioOutput::Loopback) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    VehicleAudio& va = PlayerAudio();
    LayeredEngineSoundCore& synth = Synth(va);
    // Only the engine: the other loops of the car are muted.
    for (engine::AudioSource* s : car().GetComponentsInChildren<engine::AudioSource>())
        if (s->gameObject() != car().gameObject()) s->SetMute(true);

    struct Window {
        float t, rpm, ratio;
        int gear;
        double level, heard, expected;
        float idle, low, med, high, limiter;  // the layers' volumes at the window's end
    };
    auto volumeOf = [](const engine::Ref<engine::AudioSource>& s) { return s ? s->volume() : 0.0f; };
    std::vector<Window> windows;
    auto listen = [&](float seconds, float gas, float brake) {
        Gas(gas);
        hud().inputManager->SetBrakeMobile(brake);
        for (int i = 0; i < static_cast<int>(seconds / 0.25f); ++i) {
            audio_->SetCapture(true);
            audio_->TakeCapture();
            double ratioSum = 0;
            for (int f = 0; f < 15; ++f) {
                Run(racefixture::kFrame);
                ratioSum += synth.clipsValue;
            }
            std::vector<float> heard = audio_->TakeCapture();
            // Every layer is pitched to put its clip's firing at the engine's: for the
            // four-cylinder, ratio x 6000 rpm / 60 x 2 firings per turn.
            windows.push_back({static_cast<float>(windows.size()) * 0.25f, va.simulatedEngineRpm(), synth.clipsValue,
                               va.simulatedGear(), audiotest::Rms(heard), EngineFrequency(heard),
                               ratioSum / 15 * 200.0, volumeOf(synth.engineIdle), volumeOf(synth.lowOn),
                               volumeOf(synth.medOn), volumeOf(synth.highOn), volumeOf(synth.maxRPM)});
        }
    };
    listen(1.0f, 0, 0);  // rolling at the idle speed
    listen(9.0f, 1, 0);  // full throttle
    listen(3.0f, 0, 1);  // braking
    const size_t throttleFrom = 4, brakeFrom = 40;

    std::printf("  t(s)  gear   rpm   ratio  level   heard(Hz) engine(Hz)  idle   low    med    high   limiter\n");
    for (const Window& w : windows)
        std::printf("  %5.2f  %3d  %5.0f  %5.3f  %6.4f  %8.1f  %8.1f   %5.3f  %5.3f  %5.3f  %5.3f  %5.3f\n", w.t, w.gear,
                    w.rpm, w.ratio, w.level, w.heard, w.expected, w.idle, w.low, w.med, w.high, w.limiter);

    // Heard at every moment of the drive.
    for (const Window& w : windows) EXPECT_GT(w.level, 0.01) << "at " << w.t << " s";
    // The pitch heard is the engine's firing frequency, in nearly every window above
    // idle (a shift inside a window blurs it).
    int above = 0, matched = 0;
    for (const Window& w : windows)
        if (w.ratio > 0.25f) {
            ++above;
            if (std::abs(w.heard - w.expected) < 0.05 * w.expected) ++matched;
        }
    ASSERT_GT(above, 20);
    EXPECT_GE(matched, above * 4 / 5);
    // Under throttle it climbs within each gear, drops at each up-shift and ends at top
    // speed in top gear on the high layer, short of the limiter; braking brings it down.
    int climbs = 0, steps = 0, drops = 0;
    for (size_t i = throttleFrom; i + 1 < brakeFrom; ++i) {
        const Window &a = windows[i], &b = windows[i + 1];
        if (b.gear > a.gear && b.ratio < a.ratio) ++drops;
        if (a.gear == b.gear && b.expected > 1.03 * a.expected) {
            ++steps;
            if (b.heard > a.heard) ++climbs;
        }
    }
    EXPECT_GE(drops, 2);
    EXPECT_GE(steps, 4);
    EXPECT_GE(climbs, steps * 3 / 4);
    const Window& flatOut = windows[brakeFrom - 1];
    EXPECT_EQ(flatOut.gear, va.engine.gears);
    EXPECT_GT(flatOut.ratio, 0.85f);
    EXPECT_LT(flatOut.limiter, 0.01f);
    EXPECT_FLOAT_EQ(flatOut.high, 1);
    EXPECT_LT(windows.back().heard, 0.8 * flatOut.heard);
}

TEST_F(VehicleAudioRaceLoopback, BrakingAndHittingTheBarrierAreHeardFromTheRaceCamera) {
    if (audio_->output() != engine::AudioOutput::Loopback) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 1));
    VehicleAudio& va = PlayerAudio();
    auto level = [&](float seconds) {
        audio_->SetCapture(true);
        audio_->TakeCapture();
        Run(seconds);
        return audiotest::Rms(audio_->TakeCapture());
    };
    // Mutes the car's loops but `keep`; the one-shots (copies of the car's one-shot
    // player) stay heard.
    auto hearOnly = [&](engine::AudioSource* keep) {
        for (engine::AudioSource* s : car().GetComponentsInChildren<engine::AudioSource>())
            if (s->gameObject() != car().gameObject() && s != va.audioClipTemplate.get()) s->SetMute(s != keep);
    };
    Gas(1);
    Run(6);
    hearOnly(nullptr);
    const double engineLevel = level(0.5f);
    Synth(va).scaleVolume = 0;  // from here on only the car's other sounds
    Run(0.1f);

    hearOnly(va.wheels.skidAudioSource.get());
    Gas(0);
    hud().inputManager->SetBrakeMobile(1);
    const double skid = level(0.5f);

    // Full lock into the barrier on the right.
    hearOnly(nullptr);
    hud().inputManager->SetBrakeMobile(0);
    Gas(1);
    hud().inputManager->SetSteerMobile(1);
    int impacts = 0;
    car().onImpact.Add([&] { ++impacts; });
    double loudest = 0;
    for (int i = 0; i < 20; ++i) loudest = std::max(loudest, level(0.25f));
    std::printf("  engine %.4f  skid %.4f  loudest crash window %.4f  (%d impacts)\n", engineLevel, skid, loudest,
                impacts);
    EXPECT_GT(engineLevel, 0.05);
    EXPECT_GT(skid, 0.3 * engineLevel);
    ASSERT_GT(impacts, 0) << "the car never reached the barrier";
    EXPECT_GT(loudest, 0.3 * engineLevel);
}

} // namespace
