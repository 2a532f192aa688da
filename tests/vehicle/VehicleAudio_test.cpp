// The car's physics-driven sound on the demo car: the simulated engine rpm and gears,
// the silence outside a live race, the skid, the engine source's volume, one-shots,
// impacts and wheel bumps, and what a drive sounds like.
#include "VehicleAudioTestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "scenes/CarDemoScene.h"
#include "scenes/RaceSceneTemplates.h"
#include "vehicle/audio/LayeredEngineSound.h"
#include "engine/core/Log.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/audio/CarAudioKit.h"
#include "vehicle/audio/EngineSoundBridge.h"
#include "vehicle/audio/LayeredEngineSound_mobile.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include <cmath>

using namespace engine;
using KRT::VehicleAudio;
using soundtest::SoundTest;

namespace {

// Frame length in seconds, 50 frames a second. RunFrame takes the step itself while RunSeconds
// takes the rate, which is why Run passes 1 / kStep.
constexpr float kStep = 0.02f;

TEST(VehicleAudioGears, TheGearAndRpmFollowTheWheelsThroughTheShiftBands) {
    VehicleAudio::Engine e;  // idle 600, shifts at 5000 down to 2500, five gears
    // First gear adds the wheel-driven rpm to idle, so it reaches 5000 at 5000 - 600 = 4400. Each
    // later gear starts at 2500 and spans 5000 - 2500 = 2500, which puts the next shifts at 6900,
    // 9400 and 11900. At 14000 top gear shows 2500 + (14000 - 11900) = 4600. In reverse the size
    // of the speed counts: 1600 + 600 = 2200.
    struct Case {
        float w;  // wheel-driven engine rpm
        int gear;
        float rpm;
    } cases[] = {
        {0, 0, 600},         // at rest: idle
        {-1600, -1, 2200},   // reversing
        {2000, 1, 2600},     // first gear runs from idle
        {4400, 2, 2500},     // the first up-shift point
        {6899, 2, 4999},     // just below the next
        {6900, 3, 2500},
        {11900, 5, 2500},    // into top gear
        {14000, 5, 4600},    // top gear keeps rising past the shift point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // The table is written in engine rpm but the function takes wheel rpm, so the ratio it
        // multiplies by is divided out first.
        VehicleAudio::GearRpm g = VehicleAudio::SimulatedGear(e, c.w / e.wheelsToEngineRatio);
        EXPECT_EQ(g.gear, c.gear);
        EXPECT_NEAR(g.rpm, c.rpm, 0.5f);
    }
    // With equal shift points the width of a gear is 0, and dividing by it would give infinity or
    // NaN. Past the first up-shift the answer must then be top gear with a finite rpm.
    e.gearDownRpm = e.gearUpRpm;  // no band between the shift points
    VehicleAudio::GearRpm g = VehicleAudio::SimulatedGear(e, 6000 / e.wheelsToEngineRatio);
    EXPECT_EQ(g.gear, e.gears);
    EXPECT_TRUE(std::isfinite(g.rpm));
}

// Fixture with the demo car on its road, its sound kit and a race that counts as live. Tests set
// the controller's inputs directly and step the engine, then read the simulated rpm, the sources
// and the one-shot players under the car.
class VehicleAudioTest : public SoundTest {
protected:
    explicit VehicleAudioTest(AudioOutput output = AudioOutput::Headless) : SoundTest(output) {}

    void SetUp() override {
        // The base creates the engine world, so it has to run before any object is built.
        SoundTest::SetUp();
        road = CarDemo::BuildRoad(600);
        car = CarDemo::BuildCar(Vector3(0, CarDemo::RestHeight(), 0));
        car.controller->SetGroundMaterialManager(road.surfaces);
        car.driver->SetEnabled(false);  // the tests drive the simulation's inputs
        kit = KRT::CarAudioKit::Build(car.root, "i4", false);
        // The main camera is a child of the car, so it keeps its distance however far the car
        // drives.
        GameObject* camera = GameObject::Create("Camera", car.root->transform());
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();

        GameObject* race = GameObject::Create("Race");
        raceController = race->AddComponent<GameRaceController>();
        // The race controller is switched off so that it does not run a race of its own; the tests
        // set its racing flag by hand.
        raceController->SetEnabled(false);
        auto* facade = race->AddComponent<GameController>();
        facade->raceController = raceController;
        facade->SetEnabled(false);  // its start would run a whole race start
        raceController->_isRacing = true;
        ASSERT_EQ(GameController::Instance(), facade);
    }

    VehicleAudio& va() { return *kit.audio; }
    KRT::VehicleController& vc() { return *car.controller; }
    void Run(float seconds) { engine().RunSeconds(seconds, 1.0f / kStep); }
    // The looping sources reached through the sound component's settings. The synthesiser's engine
    // layers are not among them: they sit on the car's root object and are checked separately.
    std::vector<AudioSource*> LoopSources() {
        return {va().engine.audioSource.get(), va().wheels.skidAudioSource.get(), va().wind.windAudioSource.get(),
                va().drags.hardDragAudioSource.get(), va().drags.softDragAudioSource.get()};
    }
    // The one-shot players alive under the car, by clip (made from nothing or copied
    // from the car's template).
    size_t OneShots(const AudioClipPtr& clip) {
        // Players already marked for destruction can still turn up among the children, so they are
        // left out; otherwise a finished sound would count as alive.
        size_t n = 0;
        for (AudioSource* s : car.root->GetComponentsInChildren<AudioSource>())
            if (s->gameObject()->name().starts_with("One shot audio") && !s->gameObject()->IsMarkedForDestroy() &&
                s->clip() == clip)
                ++n;
        return n;
    }

    CarDemo::Road road;
    CarDemo::Car car;
    KRT::CarAudioKit kit;
    GameRaceController* raceController = nullptr;
};

TEST_F(VehicleAudioTest, InitForEngineScalesTheRpmsByTopSpeedAndStartsTheSynthesiser) {
    // The factor is 60 / 40 = 1.5, so idle goes from 600 to 900, the maximum from 6000 to 9000 and
    // the shift points from 2500 and 5000 to 3750 and 7500.
    vc().maxSpeedForward = 60;  // 1.5 x the 40 m/s the settings are written for
    va().InitForEngine(0.6f);
    EXPECT_FLOAT_EQ(va().engine.idleRpm, 900);
    EXPECT_FLOAT_EQ(va().engine.maxRpm, 9000);
    EXPECT_FLOAT_EQ(va().engine.gearDownRpm, 3750);
    EXPECT_FLOAT_EQ(va().engine.gearUpRpm, 7500);
    EXPECT_FLOAT_EQ(va().systemSoundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(kit.synth->maxRPMLimit, 9000);
    EXPECT_FLOAT_EQ(kit.synth->carMaxSpeed, 60);
    EXPECT_FLOAT_EQ(static_cast<LayeredEngineSound_mobile*>(kit.synth)->masterVolume(), 0.6f);
    EXPECT_EQ(va().engine.audioSource->clip(), kit.bridge->noneClip);

    // A base speed of 0 would make the scale infinite. The rpms must then keep what the first call
    // gave them, here a maximum of 9000.
    va().maxspeedbase = 0;  // a broken setting leaves the rpms alone
    va().InitForEngine(1);
    EXPECT_FLOAT_EQ(va().engine.maxRpm, 9000);
}

TEST_F(VehicleAudioTest, FullThrottleRevsUpThroughTheGearsAndFeedsTheSynthesiser) {
    va().InitForEngine(1);
    vc().throttleInput = 1;
    int topGear = 0, shifts = 0, last = 0;
    // Ten seconds of full throttle. Upward changes are counted from gear 0, so engaging first gear
    // counts as a shift too.
    for (int i = 0; i < 500; ++i) {
        engine().RunFrame(kStep);
        if (va().m_gear > last) ++shifts;
        last = va().m_gear;
        topGear = std::max(topGear, last);
        // Compared in each frame because the rpm keeps changing: a synthesiser fed one frame late
        // would differ. ASSERT stops at the first mismatch instead of repeating it for hundreds of
        // frames.
        ASSERT_FLOAT_EQ(kit.synth->engineCurrentRPM, va().m_engineRpm);
        ASSERT_LE(va().m_engineRpm, va().engine.maxRpm);
    }
    EXPECT_GE(topGear, 3);
    EXPECT_GE(shifts, 2);
    EXPECT_FLOAT_EQ(va().simulatedGearRatio(), va().m_engineRpm / va().engine.maxRpm);
    EXPECT_GT(va().m_engineRpm, va().engine.gearDownRpm);
    EXPECT_NEAR(kit.synth->carCurrentSpeed, vc().speed(), 1e-4f);
    // The cast is unchecked and relies on SetUp having built the kit with this kind of
    // synthesiser.
    auto* synth = static_cast<LayeredEngineSound_mobile*>(kit.synth);
    EXPECT_GE(car.root->GetComponents<AudioSource>().size(), 1u);  // engine layers on the car
    EXPECT_FLOAT_EQ(synth->clipsValue, va().m_engineRpm / va().engine.maxRpm);
}

TEST_F(VehicleAudioTest, TheCarIsSilentOutsideALiveRaceAndWhilePaused) {
    va().InitForEngine(1);
    vc().throttleInput = 1;
    Run(2);
    auto* synth = static_cast<LayeredEngineSound_mobile*>(kit.synth);
    // The wind and an engine layer must exist first, or the silence checks below would pass with
    // nothing to silence.
    ASSERT_TRUE(va().wind.windAudioSource->isPlaying());
    ASSERT_TRUE(synth->medOn || synth->lowOn || synth->highOn);

    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase == 0 ? "race stopped" : "paused");
        if (phase == 0) raceController->_isRacing = false;
        else vc().SetPaused(true);
        Run(0.1f);
        // Silenced means 0 rpm, not idle, so the value fed on from here is that of an engine at
        // rest.
        EXPECT_FLOAT_EQ(va().m_engineRpm, 0);
        for (AudioSource* s : LoopSources()) EXPECT_FALSE(s->isPlaying()) << s->gameObject()->name();
        for (AudioSource* s : car.root->GetComponents<AudioSource>()) EXPECT_FALSE(s->isPlaying());
        // Both switches are put back whichever one was used, so the second phase starts from a
        // live race, and the sound has to return within 0.1 s.
        raceController->_isRacing = true;
        vc().SetPaused(false);
        Run(0.1f);
        EXPECT_TRUE(va().wind.windAudioSource->isPlaying());
    }
}

TEST_F(VehicleAudioTest, TheSkidFollowsTheBrakeEvenWithoutSlip) {
    SoundManager::volume = 0.5f;
    va().InitForEngine(0.6f);
    Run(0.5f);
    AudioSource* skid = va().wheels.skidAudioSource.get();
    EXPECT_NEAR(skid->volume(), 0, 1e-4f);
    vc().brakeInput = 1;  // standing still: the tyres hold
    Run(0.5f);
    // Full brake gives 0.75, times the service's volume 0.5 and the car's factor 0.6, which makes
    // 0.225. The half second before it lets the smoothed volume and pitch arrive at their targets.
    EXPECT_NEAR(skid->volume(), 0.75f * 0.5f * 0.6f, 1e-4f);
    EXPECT_NEAR(skid->pitch(), va().wheels.skidMaxPitch, 1e-4f);
    EXPECT_TRUE(skid->isPlaying());
}

TEST_F(VehicleAudioTest, TheEngineSourceSettlesAtItsVolumeTimesTheCarFactor) {
    va().InitForEngine(0.6f);
    Run(2);  // creeping at idle, no throttle
    const VehicleAudio::Engine& e = va().engine;
    // The expected volume is rebuilt from the live settings, so it holds for whatever top speed
    // scaled them. The rpm plus its throttle share is placed between idle and maximum, held to
    // 0..1 and used to blend the idle and full volumes; the car's factor comes last.
    float ratio = (va().m_engineRpm + va().m_engineThrottleRpm - e.idleRpm) / (e.maxRpm - e.idleRpm);
    float target = e.idleVolume + std::clamp(ratio, 0.0f, 1.0f) * (e.maxVolume - e.idleVolume);
    EXPECT_NEAR(va().engine.audioSource->volume(), target * 0.6f, 2e-3f);
    EXPECT_TRUE(va().engine.audioSource->isPlaying());
}

TEST_F(VehicleAudioTest, ASpeedSoundFadesInFromItsCutoutAndStopsBelowIt) {
    va().InitForEngine(0.5f);
    AudioSource* s = va().drags.softDragAudioSource.get();
    struct Case {
        float speed, pitch, volume;
        bool playing;
    } cases[] = {
        {0.005f, 0, 0, false},                              // below the cutout
        {1.005f, 0.3f, 0.4f * 0.5f, true},                  // half way to the minimum speed
        {11, 0.7f, 0.9f * 0.5f, true},                      // half way to the maximum
        {40, 0.8f, 1.0f * 0.5f, true},                      // beyond: held at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The cutout is 0.01, the minimum speed 2 and the maximum 20. From the cutout to the
        // minimum, pitch rises from 0 to 0.6 and volume from 0 to 0.8: at 1.005 the share is 0.995
        // / 1.99 = 0.5, giving 0.3 and 0.4. From there to the maximum they go on to 0.8 and 1: at
        // 11 the share is 9 / 18 = 0.5, giving 0.7 and 0.9. The car's factor 0.5 then halves the
        // volume.
        va().ProcessSpeedBasedAudio(s, c.speed, 0.01f, 2, 20, 0, 0.6f, 0.8f, 0.8f, 1);
        EXPECT_EQ(s->isPlaying(), c.playing);
        // A stopped source has no pitch or volume worth checking, so the zeros in the first case
        // are not compared.
        if (!c.playing) continue;
        EXPECT_NEAR(s->pitch(), c.pitch, 1e-4f);
        EXPECT_NEAR(s->volume(), c.volume, 1e-4f);
    }
}

TEST_F(VehicleAudioTest, SettingsThatDivideByZeroGiveNumbersNotNaN) {
    VehicleAudio::Engine& e = va().engine;
    // Zeroed before InitForEngine, whose scaling leaves 0 at 0, so the empty ranges last through
    // the whole run.
    e.idleRpm = e.maxRpm = e.gearDownRpm = e.gearUpRpm = 0;  // every rpm ratio and band is empty
    va().wind.minSpeed = va().wind.maxSpeed = 5;
    va().drags.minSpeed = va().drags.maxSpeed = 5;
    va().wheels.bumpMaxForceDelta = va().wheels.bumpMinForceDelta;
    va().InitForEngine(1);
    engine::LogCapture log;
    vc().throttleInput = 1;
    Run(2);
    // A landing: wheel bumps over their empty range.
    car.root->transform()->SetPosition({0, CarDemo::RestHeight() + 0.6f, 0});
    Run(1);
    for (float v : {va().m_engineRpm, va().m_engineThrottleRpm, va().m_wheelsRpm, va().simulatedGearRatio(),
                    kit.synth->engineCurrentRPM, static_cast<LayeredEngineSoundCore*>(kit.synth)->clipsValue})
        EXPECT_TRUE(std::isfinite(v));
    // With a maximum of 0 the ratio has no meaning, and the getter answers 0 instead of dividing.
    EXPECT_FLOAT_EQ(va().simulatedGearRatio(), 0);
    EXPECT_FALSE(log.Contains("refused")) << "a volume or pitch that is no number reached a source";
    // The check above can fail: a refused value is logged.
    va().wind.windAudioSource->SetVolume(std::nanf(""));
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(VehicleAudioTest, OneShotsPlayOnceAtTheCarFactorAndGoAfterTheirLength) {
    va().InitForEngine(0.6f);
    AudioClipPtr bump = va().wheels.bumpAudioClip;  // 0.15 s
    ASSERT_TRUE(bump);
    ASSERT_TRUE(va().audioClipTemplate);
    const float templateNear = va().audioClipTemplate->minDistance();
    // The template pass has to come first, because the other pass clears the template and nothing
    // puts it back.
    for (bool fromTemplate : {true, false}) {
        SCOPED_TRACE(fromTemplate ? "copies of the car's template" : "made from nothing");
        if (!fromTemplate) va().audioClipTemplate = nullptr;
        // A volume of 0.009 or a pitch of 0.005 is too small for a player to be made at all. At
        // that pitch a 0.15 s clip would take 0.15 / 0.005 = 30 s to finish.
        va().PlayOneTime(bump, Vector3(0, 0, 3), 0.009f);
        va().PlayOneTime(bump, Vector3(0, 0, 3), 1, 0.005f);
        EXPECT_EQ(OneShots(bump), 0u);

        va().PlayOneTime(bump, Vector3(1, 0, 3), 0.5f, 0.5f);  // half pitch: lasts 0.3 s
        ASSERT_EQ(OneShots(bump), 1u);
        AudioSource* s = nullptr;
        for (AudioSource* a : car.root->GetComponentsInChildren<AudioSource>())
            if (a->clip() == bump) s = a;
        EXPECT_EQ(s->transform()->parent(), car.root->transform());
        EXPECT_FLOAT_EQ(s->volume(), 0.5f * 0.6f);
        EXPECT_FLOAT_EQ(s->pitch(), 0.5f);
        EXPECT_FLOAT_EQ(s->dopplerLevel(), 0);
        EXPECT_FLOAT_EQ(s->spatialBlend(), 1);
        EXPECT_FLOAT_EQ(s->minDistance(), fromTemplate ? templateNear : 1);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(Vec::Distance(s->transform()->position(), {1, 0, 3}), 0, 1e-5f);
        // At pitch 0.5 the clip needs 0.15 / 0.5 = 0.3 s. The player must still exist after 0.26
        // s, which a lifetime that ignores pitch would fail, and be gone after 0.32 s.
        Run(0.26f);
        EXPECT_EQ(OneShots(bump), 1u);
        Run(0.06f);
        EXPECT_EQ(OneShots(bump), 0u);
    }
}

TEST_F(VehicleAudioTest, ACrashPlaysTheImpactOfItsSurface) {
    va().InitForEngine(1);
    va().DoImpactAudio();  // nothing has hit: no impact speed
    EXPECT_EQ(OneShots(va().impacts.hardImpactAudioClip), 0u);

    // A soft wall ahead.
    auto soft = PhysicMaterial::Create("Hedge");
    auto entry = std::make_shared<KRT::GroundMaterial>();
    // The shared physics material is the link: the wall's collider carries the same object as this
    // entry, and that is how a contact with the wall is found to be soft.
    entry->physicMaterial = soft;
    entry->surfaceType = KRT::SurfaceType::Soft;
    road.surfaces->groundMaterials.push_back(entry);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1, 25});
    auto* box = wall->AddComponent<BoxCollider>();
    box->SetSize({20, 2, 1});
    box->SetSharedMaterial(soft);

    // Both clips are kept here because the soft one is cleared for the first crash and put back
    // for the second.
    AudioClipPtr softClip = va().impacts.softImpactAudioClip, hardClip = va().impacts.hardImpactAudioClip;
    bool hard = true;
    // The verdict is read inside the impact event, while it belongs to this hit. Starting from
    // true, it can turn false only if the event fired and the surface was judged soft.
    vc().onImpact.Add([&] { hard = vc().isHardImpact(); });
    // Sends the car into the wall and returns how many players of the expected clip are alive. It
    // settles for half a second at the start, then gets 15 m/s towards the wall face 24.5 m ahead.
    // The loop ends in the first frame with a match, since one-shots soon vanish, and gives up
    // after 4 s with 0.
    auto crash = [&](const AudioClipPtr& expected) {
        car.root->transform()->SetPositionAndRotation({0, CarDemo::RestHeight(), 0}, Quat::Euler(0, 0, 0));
        car.body->SetVelocity({0, 0, 0});
        Run(0.5f);
        car.body->SetVelocity({0, 0, 15});
        float t = 0;
        while (OneShots(expected) == 0 && t < 4) {
            engine().RunFrame(kStep);
            t += kStep;
        }
        return OneShots(expected);
    };
    va().impacts.softImpactAudioClip = nullptr;  // a soft impact without its clip uses the hard one
    EXPECT_GE(crash(hardClip), 1u);
    EXPECT_FALSE(hard);
    Run(1);
    va().impacts.softImpactAudioClip = softClip;
    EXPECT_GE(crash(softClip), 1u);
    EXPECT_FALSE(hard);
}

TEST_F(VehicleAudioTest, ALandingBumpsTheWheels) {
    va().InitForEngine(1);
    Run(0.5f);
    AudioClipPtr bump = va().wheels.bumpAudioClip;
    car.root->transform()->SetPosition({0, CarDemo::RestHeight() + 0.6f, 0});
    car.body->SetVelocity({0, 0, 0});
    size_t most = 0;
    for (int i = 0; i < 50; ++i) {
        engine().RunFrame(kStep);
        // The peak is kept because bumps last a fraction of a second and would be gone by the end
        // of the loop. Two at once means that more than one wheel sounded.
        most = std::max(most, OneShots(bump));
    }
    EXPECT_GE(most, 2u);
    // One record is kept for each wheel of the controller.
    EXPECT_EQ(va().m_audioData.size(), vc().wheelData().size());

    va().wheels.bumpMinForceDelta = 1e9f;  // nothing is that sudden
    Run(0.5f);
    car.root->transform()->SetPosition({0, CarDemo::RestHeight() + 0.6f, 0});
    car.body->SetVelocity({0, 0, 0});
    Run(1);
    EXPECT_EQ(OneShots(bump), 0u);
}

TEST(CarAudioKitVoices, ACarIsKnownByItsNameOrEitherOfItsRaceTemplates) {
    using Voice = KRT::CarAudioKit::Voice;
    for (const char* name : {"Phantom", "Car_Phantom_Race", "Car_Phantom_AI"}) {
        SCOPED_TRACE(name);
        Voice v = KRT::CarAudioKit::VoiceFor(name);
        EXPECT_EQ(v.profile, "v8");
        EXPECT_TRUE(v.fullSynth && v.shake);
        EXPECT_EQ(v.reverb, AudioReverbPreset::City);
    }
    // Only the bare name or the complete form with prefix and suffix is recognised. Half of the
    // form, an unknown car and an empty name all get the default voice.
    for (const char* name : {"Car_Nobody_Race", "Car_Phantom", "Phantom_Race", ""}) {
        SCOPED_TRACE(name);
        Voice v = KRT::CarAudioKit::VoiceFor(name);
        EXPECT_EQ(v.profile, "i4");
        EXPECT_FALSE(v.fullSynth);
        EXPECT_EQ(v.reverb, AudioReverbPreset::Off);
    }
}

class RaceCarSoundTest : public SoundTest {};

TEST_F(RaceCarSoundTest, RaceCarTemplatesCarryTheirVoiceAndTheHubReachesIt) {
    // Templates must be registered before Instantiate can find them by name.
    RaceSceneTemplates::RegisterRaceTemplates();
    struct Case {
        const char* templateName;
        bool full;
    } cases[] = {{"Car_Phantom_Race", true}, {"Car_Sparrow_AI", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        GameObject* car = engine::Instantiate(c.templateName);
        ASSERT_NE(car, nullptr);
        auto* hub = car->GetComponent<VehiclePropManager>();
        auto* audio = car->GetComponent<VehicleAudio>();
        ASSERT_TRUE(hub && audio);
        EXPECT_EQ(hub->vehicleAudio.get(), audio);
        // The link is cleared so that LoadPop has to find the component on the car again.
        hub->vehicleAudio = nullptr;
        hub->LoadPop();
        EXPECT_EQ(hub->vehicleAudio.get(), audio);

        auto* synth = car->GetComponent<LayeredSoundBase>();
        ASSERT_NE(synth, nullptr);
        EXPECT_EQ(car->GetComponent<LayeredEngineSound>() != nullptr, c.full);
        EXPECT_TRUE(synth->enableReverseGear);
        ASSERT_TRUE(synth->soundsConfig);
        EXPECT_TRUE(synth->soundsConfig->exterior.medOnClip && synth->soundsConfig->interior.medOnClip);
        EXPECT_EQ(audio->layeredEngineSound_Mobile.get(), synth);
        for (AudioSource* s : {audio->wheels.skidAudioSource.get(), audio->wind.windAudioSource.get(),
                               audio->drags.hardDragAudioSource.get(), audio->drags.softDragAudioSource.get()}) {
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->clip() && s->loop());
            EXPECT_FALSE(s->isPlaying());  // no race runs
        }
        EXPECT_TRUE(audio->impacts.hardImpactAudioClip && audio->impacts.softImpactAudioClip &&
                    audio->wheels.bumpAudioClip && audio->drags.scratchAudioClip);

        // The race start's call: the bridge finds the car's driver (the rival's own
        // driver on the rival) for the shift tilt.
        car->GetComponent<KRT::VehicleController>()->maxSpeedForward = 40;
        audio->InitForEngine(1);
        EXPECT_EQ(audio->soundBridge->vehicleInput.get(), car->GetComponent<KRT::VehicleStandardInput>());
        // Needed beside the equality above, which would also hold if the car had no driver and
        // both sides were null.
        EXPECT_NE(audio->soundBridge->vehicleInput.get(), nullptr);
    }
}

class VehicleAudioLoopback : public VehicleAudioTest {
protected:
    VehicleAudioLoopback() : VehicleAudioTest(AudioOutput::Loopback) {}
    // The first TakeCapture throws away what was recorded earlier, so the level covers just the
    // seconds run here.
    double Level(float seconds) {
        w().audio->SetCapture(true);
        w().audio->TakeCapture();
        Run(seconds);
        return audiotest::Rms(w().audio->TakeCapture());
    }
};

TEST_F(VehicleAudioLoopback, ADriveIsHeardTheRaceEndSilencesItAndBrakingSkids) {
    if (!loopback()) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    // The listener rides with the car; left at its place in the world, it would hear the car fade
    // as it drove off.
    w().ears->transform()->SetParent(car.root->transform(), false);
    va().InitForEngine(1);
    vc().throttleInput = 1;
    Run(3);
    EXPECT_GT(Level(0.3f), 0.05);

    raceController->_isRacing = false;
    // A short run lets the sources stop before the level is measured, so their last moments do not
    // count against the silence.
    Run(0.1f);
    EXPECT_LT(Level(0.3f), 1e-4);
    raceController->_isRacing = true;

    // The skid alone: every other sound of the car muted.
    for (AudioSource* s : car.root->GetComponentsInChildren<AudioSource>())
        if (s != va().wheels.skidAudioSource.get()) s->SetMute(true);
    // The engine layers are turned down through the synthesiser's own factor as well, because the
    // mutes above reach just the sources that exist at that moment.
    static_cast<LayeredEngineSound_mobile*>(kit.synth)->scaleVolume = 0;
    // Near silence before the brake is pressed shows that the muting worked, so what is heard
    // afterwards comes from the skid.
    EXPECT_LT(Level(0.2f), 1e-3);
    vc().throttleInput = 0;
    vc().brakeInput = 1;
    EXPECT_GT(Level(0.2f), 0.05);
}

} // namespace
