/*
 * Drives particle systems through chosen time steps and checks how many particles live and which
 * state the system reports. Most tests take a stopped system from Make, set its fields, call Play
 * and then step it with Simulate, so the counts can be worked out by hand. The last one lets the
 * engine's own frames do the stepping, to check the time scale and what happens when the object
 * leaves and rejoins the scene.
 */
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

#include "RenderTestSupport.h"

#include <vector>

using namespace engine;

namespace {

class ParticleSystemTest : public render_test::RenderTest {
protected:
    // With playOnAwake true the system is left playing as it was when added; otherwise it is
    // stopped and cleared, so the test's own Play marks time zero.
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* o = GameObject::Create("fx");
        auto* ps = o->AddComponent<ParticleSystem>();
        // Playing began as it joined the frame; start these from rest.
        if (!playOnAwake) ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOnTime) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 10;
    ps->emission.rateOverTime = 20;
    // The second burst gives 3 particles at 0.5 and, for its second go, 3 more 0.25 later.
    ps->emission.bursts = {{0.0f, 7, 1, 0.01f}, {0.5f, 3, 2, 0.25f}};
    ps->Play();
    ps->Simulate(0.01f);
    // The rate has given only 20 * 0.01 = 0.2 of a particle so far. Such fractions carry over:
    // 0.525 s makes 10.5, so 10 are out, and 0.775 s makes 15.5, so 15.
    EXPECT_EQ(ps->particleCount(), 7);  // the burst at 0, the rate not yet one whole particle
    ps->Simulate(0.515f);  // t = 0.525: 10 from the rate, the second burst's first go
    EXPECT_EQ(ps->particleCount(), 7 + 10 + 3);
    ps->Simulate(0.25f);  // t = 0.775: 5 more from the rate, its second go
    EXPECT_EQ(ps->particleCount(), 7 + 15 + 6);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make();
    ps->main.maxParticles = 12;
    ps->main.startLifetime = 10;
    // The burst asks for 50 and is cut to the 12 that fit; Emit is held to the same limit.
    ps->emission.bursts = {{0.0f, 50}};
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, StoppingEndsEmissionAndTheSystemStopsWhenTheLastParticleDies) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 50;
    ps->Play();
    ps->Simulate(0.5f);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // particles still alive
    EXPECT_FALSE(ps->isStopped());
    int alive = ps->particleCount();
    // The oldest particle is at most 0.8 old after this step, still under its lifetime of 1.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), alive);  // no new ones, none old enough to die
    // Emission ended at 0.5, so even the youngest particle is dead by 1.5, and this step reaches
    // 1.6.
    ps->Simulate(0.8f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    // Clearing leaves nothing to wait for, so the system counts as stopped at once.
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDuration) {
    ParticleSystem* ps = Make();
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 0.2f;
    ps->emission.rateOverTime = 10;
    ps->Play();
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->isEmitting());
    // The step of 0.3 is longer than the lifetime of 0.2, so the last particles die and the system
    // stops by itself.
    ps->Simulate(0.3f);
    EXPECT_TRUE(ps->isStopped());
    // A looping one restarts its bursts every cycle.
    ParticleSystem* loop = Make();
    loop->main.duration = 0.5f;
    loop->main.startLifetime = 10;
    loop->emission.rateOverTime = 0;
    // The burst goes off 0.1 into each cycle of 0.5, so at 0.1 and 0.6, and the long lifetime
    // keeps all 2 * 4 particles alive.
    loop->emission.bursts = {{0.1f, 4}};
    loop->Play();
    for (int i = 0; i < 10; ++i) loop->Simulate(0.1f);  // two cycles
    EXPECT_EQ(loop->particleCount(), 8);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadChangedAndWrittenBack) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 5;
    // Without speed the particles stay where they are put, so a written position must read back
    // unchanged after a step.
    ps->main.startSpeed = 0;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->Emit(4);
    std::vector<Particle> buf(10);
    int n = ps->GetParticles(buf);
    ASSERT_EQ(n, 4);
    buf[0].position = Vector3(5, 6, 7);
    buf[1].rotation = 45;
    buf[2].remainingLifetime = 0;  // dies at the next step
    ps->SetParticles(buf, n);
    ps->Simulate(0.01f);
    n = ps->GetParticles(buf);
    // The third particle is gone, and the first two keep their places in the buffer.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(buf[0].position, Vector3(5, 6, 7));
    EXPECT_EQ(buf[1].rotation, 45);
    std::vector<Particle> small(2);
    EXPECT_EQ(ps->GetParticles(small), 2);  // a short buffer gets what fits
}

TEST_F(ParticleSystemTest, StartLifetimeMultiplierScalesTheRange) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = MinMaxFloat(1.0f, 2.0f);
    // The multiplier reads as the top of the range. Setting it to 4 scales both ends by 4 / 2,
    // which takes 1 to 2 and 2 to 4.
    EXPECT_EQ(ps->main.startLifetimeMultiplier(), 2.0f);
    ps->main.SetStartLifetimeMultiplier(4.0f);
    EXPECT_EQ(ps->main.startLifetime.min, 2.0f);
    EXPECT_EQ(ps->main.startLifetime.max, 4.0f);
}

TEST_F(ParticleSystemTest, TheFrameSimulatesInScaledTimeUnlessToldOtherwise) {
    ParticleSystem* game = Make(true);
    ParticleSystem* ui = Make(true);
    ui->main.useUnscaledTime = true;
    for (auto* ps : {game, ui}) {
        ps->emission.rateOverTime = 60;
        ps->main.startLifetime = 100;
    }
    // Scaled time stands still, so only the system on unscaled time can emit.
    Time::SetTimeScale(0);
    engine.RunFrames(60);
    EXPECT_EQ(game->particleCount(), 0);
    // The 60 frames come to about one second, at a rate of 60. One particle either way allows for
    // rounding in the summed steps.
    EXPECT_NEAR(ui->particleCount(), 60, 1);
    Time::SetTimeScale(1);
    // Leaving the frame clears it; coming back replays a playOnAwake system.
    ui->gameObject()->SetActive(false);
    EXPECT_EQ(ui->particleCount(), 0);
    ui->gameObject()->SetActive(true);
    EXPECT_TRUE(ui->isEmitting());
}

} // namespace
