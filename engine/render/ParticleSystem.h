#pragma once
// A CPU particle system: particles are born by continuous emission and bursts from a
// simple shape, move with their velocity and gravity, and are drawn as camera-facing
// quads with size and colour over their life. The simulation runs once per frame after
// LateUpdate (scaled time unless useUnscaledTime), while the component is active and
// enabled. Live particles can be read and written back (steering effects).
// States: playing (emitting, or stopped with particles still alive) and stopped; a
// non-looping system stops emitting after `duration`. Main thread only.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <random>
#include <span>
#include <vector>

namespace engine {

struct Particle {
    Vector3 position{0.0f};  // world or system space, per the simulation space
    Vector3 velocity{0.0f};  // m/s
    float rotation = 0.0f;         // degrees, clockwise as the camera sees it
    float angularVelocity = 0.0f;  // degrees per second
    float startLifetime = 1.0f;    // s
    float remainingLifetime = 1.0f;  // s; 0 or less: the particle goes at the next step
    float startSize = 1.0f;          // m
    Color startColor = Color::white;
};

// A value drawn uniformly between min and max for each new particle.
struct MinMaxFloat {
    float min = 0.0f, max = 0.0f;
    constexpr MinMaxFloat(float constant = 0.0f) : min(constant), max(constant) {}
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Sample(float u01) const { return min + (max - min) * u01; }
};

struct ParticleBurst {
    float time = 0.0f;  // s into the cycle
    int count = 10;
    int cycleCount = 1;  // 0: repeats for the rest of the cycle
    float repeatInterval = 0.01f;  // s
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShapeType { Point, Cone, Sphere, Box };

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;  // s of one cycle
        bool loop = true;
        float startDelay = 0.0f;
        MinMaxFloat startLifetime{5.0f};
        MinMaxFloat startSpeed{5.0f};
        MinMaxFloat startSize{1.0f};
        MinMaxFloat startRotation{0.0f};  // degrees
        Color startColor = Color::white;
        float gravityModifier = 0.0f;  // of 9.81 m/s^2 downwards
        float simulationSpeed = 1.0f;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;

        // The start lifetime's scale: its value when it is a constant. Setting it
        // scales both ends of the range.
        float startLifetimeMultiplier() const { return startLifetime.max; }
        void SetStartLifetimeMultiplier(float v);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShapeType type = ParticleShapeType::Cone;
        float angle = 25.0f;  // degrees, cone
        float radius = 1.0f;  // m, cone base and sphere
        Vector3 boxSize{1.0f};
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime;  // multiplier over life 0..1
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    MaterialPtr material;     // none: the shared soft-dot material
    uint32_t randomSeed = 0;  // 0: one drawn from the instance

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    void Emit(int count);
    // Advances the system by dt seconds of its own clock (the frame hook calls this).
    void Simulate(float dt);

    bool isPlaying() const;
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isStopped() const { return !isPlaying() && !paused_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // Copies up to buffer.size() live particles; returns how many.
    int GetParticles(std::span<Particle> buffer) const;
    // Replaces the live particles with the first `size` of `particles` (capped by
    // maxParticles and the span).
    void SetParticles(std::span<const Particle> particles, int size);
    void SetParticles(std::span<const Particle> particles) { SetParticles(particles, static_cast<int>(particles.size())); }

    static const MaterialPtr& DefaultMaterial();

    Bounds bounds() const override;
    void CollectDraws(DrawCollector& out) const override;

protected:
    // Joining the frame plays a playOnAwake system; leaving it stops and clears it.
    void OnParticipationChanged(bool participating) override;

private:
    friend class RenderSystem;
    void EmitOne();
    void RunBursts(float upTo);
    float MaxScale() const;  // particles grow with the hierarchy's largest scale
    float Random01();

    std::vector<Particle> particles_;
    std::vector<int> burstFired_;
    bool emitting_ = false, paused_ = false;
    float time_ = 0.0f, delayLeft_ = 0.0f, emitCarry_ = 0.0f;
    std::mt19937 rng_;
    bool seeded_ = false;
    int simIndex_ = -1;
};

} // namespace engine
