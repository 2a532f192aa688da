/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Play starts a cycle
 * clock; Simulate ages and moves the live particles, then walks that clock and calls EmitOne for
 * the continuous rate and, through RunBursts, for the bursts. Each birth reads the main and shape
 * settings once, so later edits to start values touch new particles only. bounds and CollectDraws
 * read the same particle list without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// Alpha falls from the centre to zero at the inscribed circle, eased by a*a*(3-2a): halfway out a
// is 0.5 and alpha 0.5, three quarters out a is 0.25 and alpha about 0.16. The corners lie beyond
// distance 1 and clamp to 0, so the quad's edges don't show.
TexturePtr MakeSoftDot() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "soft-dot";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The half-pixel offset samples pixel centres, which keeps the dot symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    return t;
}

} // namespace

// Scales the range so that its upper end becomes v: 2..5 set to 10 gives 4..10. A zero upper end
// has no ratio to scale by, so the range becomes the constant v.
void ParticleSystem::MainModule::SetStartLifetimeMultiplier(float v) {
    if (startLifetime.max != 0.0f) {
        float k = v / startLifetime.max;
        startLifetime = MinMaxFloat(startLifetime.min * k, v);
    } else {
        startLifetime = MinMaxFloat(v);
    }
}

// Copies settings only. Particles, clock, generator state and simIndex_ keep their defaults, so a
// copy starts stopped and empty and seeds itself. A new setting must be added to this list by
// hand.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      main(o.main),
      emission(o.emission),
      shape(o.shape),
      sizeOverLifetimeEnabled(o.sizeOverLifetimeEnabled),
      sizeOverLifetime(o.sizeOverLifetime),
      colorOverLifetimeEnabled(o.colorOverLifetimeEnabled),
      colorOverLifetime(o.colorOverLifetime),
      material(o.material),
      randomSeed(o.randomSeed) {}

// Made on the first call and then shared by every system without a material, so an edit to it
// shows in all of them.
const MaterialPtr& ParticleSystem::DefaultMaterial() {
    static const MaterialPtr m = [] {
        auto mat = Material::Create("Default-Particle", Color::white, ShaderKind::Particle);
        mat->mainTexture = MakeSoftDot();
        return mat;
    }();
    return m;
}

void ParticleSystem::OnParticipationChanged(bool participating) {
    Renderer::OnParticipationChanged(participating);
    if (participating) {
        RenderSystem::Get().RegisterSimulation(this);
        if (main.playOnAwake) Play();
    } else {
        RenderSystem::Get().UnregisterSimulation(this);
        Stop(ParticleStopBehavior::StopEmittingAndClear);
    }
}

// Seeds on the first draw, so randomSeed counts if set before then and is ignored afterwards. With
// seed 0 the instance id is multiplied, wrapping at 32 bits, to move neighbouring ids far apart.
float ParticleSystem::Random01() {
    if (!seeded_) {
        rng_.seed(randomSeed ? randomSeed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u);
        seeded_ = true;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

// A paused system only resumes, with its clock and delay intact, and an emitting one is left
// alone. Otherwise the cycle starts afresh, while particles still alive from an earlier run stay.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (emitting_) return;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    delayLeft_ = std::max(main.startDelay, 0.0f);
    burstFired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

// A stopped system can't be paused; otherwise the next Play would merely lift the pause and start
// no cycle.
void ParticleSystem::Pause() {
    if (isPlaying()) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

bool ParticleSystem::isPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }

// Works without Play, since it leaves the cycle clock alone: Simulate moves these particles even
// when nothing is being emitted. Stops early once maxParticles is reached.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return;
    Vector3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        switch (shape.type) {
        case ParticleShapeType::Point:
            break;
        case ParticleShapeType::Cone: {
            // The square root spreads births evenly over the base disc. The same f sets the tilt,
            // so the centre goes straight and the rim leans the full angle: a draw of 0.25 gives f
            // = 0.5, half the radius and, at 25 degrees, a tilt of 12.5.
            float theta = Random01() * 2.0f * Mathf::PI, f = std::sqrt(Random01());
            float tilt = shape.angle * Mathf::Deg2Rad * f;
            pos = Vector3(std::cos(theta), std::sin(theta), 0.0f) * (shape.radius * f);
            dir = Vector3(std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt));
            break;
        }
        case ParticleShapeType::Sphere: {
            // A uniform z with a uniform angle gives evenly spread directions; the cube root below
            // then fills the volume evenly, as half the radius holds only an eighth of it.
            float z = Random01() * 2.0f - 1.0f, theta = Random01() * 2.0f * Mathf::PI;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = Vector3(r * std::cos(theta), r * std::sin(theta), z);
            pos = dir * (shape.radius * std::cbrt(Random01()));
            break;
        }
        case ParticleShapeType::Box:
            pos = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * shape.boxSize;
            break;
        }
    }
    Particle p;
    float speed = main.startSpeed.Sample(Random01());
    // World space converts once, at birth, so the particle no longer follows the object; local
    // ones are converted whenever they are drawn.
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startLifetime = std::max(main.startLifetime.Sample(Random01()), 1e-3f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Sample(Random01());
    p.rotation = main.startRotation.Sample(Random01());
    p.startColor = main.startColor;
    particles_.push_back(p);
}

// Fires each burst due by upTo, counting firings in burstFired_ so that a later call doesn't
// repeat them. Time 1 with interval 0.5 and three cycles fires at 1, 1.5 and 2. The interval's
// floor makes an endless burst (cycleCount 0) step past upTo and end the loop.
void ParticleSystem::RunBursts(float upTo) {
    float duration = std::max(main.duration, 0.01f);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        float interval = std::max(b.repeatInterval, 1e-3f);
        while ((b.cycleCount <= 0 || burstFired_[i] < b.cycleCount)) {
            float at = b.time + burstFired_[i] * interval;
            if (at > upTo || (burstFired_[i] > 0 && at >= duration)) break;
            for (int k = 0; k < b.count; ++k) EmitOne();
            ++burstFired_[i];
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is refused too.
    if (paused_ || !(dt > 0.0f)) return;
    dt *= std::max(main.simulationSpeed, 0.0f);
    float fall = kGravity * main.gravityModifier * dt;
    // Ageing comes before emission, so a newborn particle keeps its full lifetime and birth
    // position until the next step.
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });

    if (emitting_) {
        float step = dt;
        // Only the part of the step beyond the delay reaches the cycle: 0.1 s left and a step of
        // 0.25 emit for 0.15.
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= step;
            step = delayLeft_ < 0.0f ? -delayLeft_ : 0.0f;
            if (delayLeft_ < 0.0f) delayLeft_ = 0.0f;
        }
        // The burst list can be edited while playing; RunBursts indexes the counters by burst, so
        // the sizes must match.
        if (burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), 0);
        float duration = std::max(main.duration, 0.01f);
        float end = time_ + step;
        // One pass per cycle touched. At time 4.9 of 5 with a step of 0.3, the first pass runs to
        // 5 and the second from 0 to 0.2, with the burst counters cleared between them.
        while (step > 0.0f) {  // leaves through the breaks below
            float segEnd = std::min(end, duration);
            if (emission.enabled) {
                // The fraction is carried over, so low rates still emit: 10 per second over 0.25 s
                // is 2.5, giving two now and 0.5 kept.
                emitCarry_ += std::max(emission.rateOverTime, 0.0f) * (segEnd - time_);
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) EmitOne();
                RunBursts(segEnd);
            }
            time_ = segEnd;
            if (time_ < duration) break;
            if (!main.loop) {
                emitting_ = false;
                break;
            }
            end -= duration;
            time_ = 0.0f;
            std::fill(burstFired_.begin(), burstFired_.end(), 0);
            if (end <= 0.0f) break;
        }
    }
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    size_t n = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> ps, int size) {
    // The inner max keeps the clamp's upper bound from falling below its lower one when
    // maxParticles is negative.
    size_t n = static_cast<size_t>(std::clamp(size, 0, std::max(main.maxParticles, 0)));
    n = std::min(n, ps.size());
    particles_.assign(ps.begin(), ps.begin() + n);
}

float ParticleSystem::MaxScale() const {
    Vector3 ls = transform()->lossyScale();
    return std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
}

// Worked out when asked (culling, draw order) rather than after each step: most systems
// are idle between bursts, and their box then follows the object they sit on.
Bounds ParticleSystem::bounds() const {
    if (!gameObject()) return Bounds();
    const bool world = main.simulationSpace == ParticleSimulationSpace::World;
    if (particles_.empty()) return Bounds(transform()->position(), Vector3(0.0f));
    // The box is first fitted to particle centres, in world space for both simulation spaces, then
    // grown by the largest start size at the object's scale.
    float maxSize = 0.0f;
    Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const auto& p : particles_) {
        Vector3 w = world ? p.position : transform()->TransformPoint(p.position);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        maxSize = std::max(maxSize, std::fabs(p.startSize));
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    b.Expand(maxSize * MaxScale());
    return b;
}

void ParticleSystem::CollectDraws(DrawCollector& out) const {
    if (particles_.empty()) return;
    const Material& m = material ? *material : *DefaultMaterial();
    const CameraView& view = out.view();
    const bool world = main.simulationSpace == ParticleSimulationSpace::World;
    const glm::mat4& model = transform()->localToWorldMatrix();
    float scale = MaxScale();
    // The whole system gets one depth, taken at its bounds' centre, so it is ordered as a unit.
    // The count asked for is six vertices a particle, which the advance of v below must match.
    DynamicVertex* v = out.AddTriangles(m, nullptr, particles_.size() * 6, view.Depth(bounds().center), sortingOrder);
    for (const auto& p : particles_) {
        // Share of life spent: 1 s left of 4 gives 0.75. The zero check matters because
        // SetParticles can write any lifetime.
        float life = p.startLifetime > 0 ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
        float size = p.startSize * scale * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(life) : 1.0f);
        Color c = p.startColor;
        if (colorOverLifetimeEnabled) c = c * colorOverLifetime.Evaluate(life);
        Vector3 center = world ? p.position : Vector3(model * Vector4(p.position, 1.0f));
        float a = p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Turns the camera's axes by the particle's angle. At 90 degrees the quad's up edge points
        // along the view's right, which is clockwise on screen.
        Vector3 r = (view.right * cs - view.up * sn) * (size * 0.5f);
        Vector3 u = (view.up * cs + view.right * sn) * (size * 0.5f);
        WriteQuad(v, center - r - u, center - r + u, center + r + u, center + r - u, Vector4(0, 0, 1, 1), PackColor(c));
        v += 6;
    }
}

} // namespace engine
