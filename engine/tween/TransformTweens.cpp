/*
 * Builds tweens that move, turn, scale, punch and shake a Transform. Moves, scales and quaternion
 * turns go to Tween::To with a getter and setter; Euler turns, punches and shakes have their own
 * cores, whose Startup reads the start value and whose Apply writes the result. They hold the raw
 * transform pointer, so each of these tweens is also bound to the transform as its target. A null
 * transform gives an empty handle, on which chained settings do nothing.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

Tween Targeted(Tween t, Transform* target) {
    t.SetTarget(target);
    return t;
}

// The shortest signed turn per axis, so Fast rotations never go the long way.
Vector3 ShortEnd(const Vector3& from, const Vector3& to) {
    // From 350 to 10 the turn is +20, so the end is 370 and the value climbs through 360 instead
    // of running back 340 degrees.
    return from + Vector3(Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z));
}

// A value tween whose end is chosen when it starts (it depends on the start value).
struct EulerCore final : detail::TweenCore {
    Transform* t = nullptr;  // guarded by the target check before every Apply
    bool local = true;
    RotateMode mode = RotateMode::Fast;
    Vector3 to{0.0f}, start{0.0f}, end{0.0f};
    void Startup() override {
        start = local ? t->localEulerAngles() : t->eulerAngles();
        end = mode == RotateMode::Fast ? ShortEnd(start, to) : to;
    }
    void Apply(int loop, float e) override {
        // loop is 0 unless the loops are incremental. Then a run from 0 to -360 gives -900 at loop
        // 2, e = 0.5; the angles keep growing and are not wrapped here.
        Vector3 v = start + (end - start) * (static_cast<float>(loop) + e);
        if (local) t->SetLocalEulerAngles(v);
        else t->SetEulerAngles(v);
    }
};

Tween Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode, bool local) {
    if (!t) return {};
    auto c = std::make_shared<EulerCore>();
    c->t = t;
    c->local = local;
    c->mode = mode;
    c->to = toEuler;
    return Targeted(detail::Launch(c, duration), t);
}

// Offset of a punch at progress e: `half` half-swings, fading linearly to 0.
float PunchShape(float e, int half, float elasticity) {
    // With half = 10, e = 0.05 is the top of the first swing out and gives 0.95. At e = 0.15 the
    // sine is -1, which an elasticity of 0.5 cuts to -0.5 and the fade to -0.425.
    float s = std::sin(Mathf::PI * static_cast<float>(half) * e);
    if (s < 0) s *= Mathf::Clamp01(elasticity);
    return s * (1.0f - e);
}

// Adds the shaped offset to the start value and ignores the loop number, so incremental loops
// replay in place.
struct PunchCore final : detail::TweenCore {
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 punch{0.0f}, start{0.0f};
    int half = 10;
    float elasticity = 1;
    void Startup() override {
        if (getter) start = getter();
    }
    void Apply(int, float e) override {
        if (setter) setter(e >= 1.0f ? start : start + punch * PunchShape(e, half, elasticity));
    }
};

// One engine serves all shakes and is seeded on first use. Each draw changes it without a lock, so
// shakes have to start on one thread.
std::minstd_rand& Rng() {
    static std::minstd_rand rng{std::random_device{}()};
    return rng;
}

float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(Rng()); }

// Draws points in a cube and keeps those within the unit sphere, as the corners would otherwise
// favour diagonals. About half are kept, so the loop soon ends. Very short vectors are dropped
// because their direction is imprecise.
Vector3 RandomDirection() {
    for (;;) {
        Vector3 v(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        float m = Vec::Magnitude(v);
        if (m > 0.05f && m <= 1.0f) return v / m;
    }
}

// Turns `dir` by a random angle up to `degrees` about a random axis across it.
Vector3 Jitter(const Vector3& dir, float degrees) {
    Vector3 axis = Vec::Normalized(glm::cross(dir, RandomDirection()));
    if (axis == Vec::zero) return dir;
    return Quat::AngleAxis(Uniform(-degrees, degrees), axis) * dir;
}

struct ShakeCore final : detail::TweenCore {
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 strength{0.0f}, start{0.0f};
    ShakeSettings settings;
    std::vector<Vector3> points;  // offsets; the last is zero
    void Startup() override {
        if (getter) start = getter();
        // With vibrato 10 over 0.5 seconds count is 5: four random offsets, faded by 1, 0.8, 0.6
        // and 0.4, and a closing zero. The floor of 2 keeps one random offset even in a very short
        // shake. Apply only reads the points, so loops repeat the same path.
        int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(settings.vibrato) * duration)));
        // Jitter draws from -degrees to degrees, and that range needs its lower bound first, so a
        // negative angle must not get through.
        float randomness = Mathf::Clamp(settings.randomness, 0.0f, 180.0f);
        points.clear();
        Vector3 dir = RandomDirection();
        for (int i = 0; i < count - 1; ++i) {
            if (i > 0)
                dir = Jitter(-dir, settings.mode == ShakeRandomness::Harmonic ? randomness * 0.25f : randomness);
            float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            points.push_back(dir * strength * fade);
        }
        points.push_back(Vector3(0.0f));
    }
    void Apply(int, float e) override {
        if (!setter) return;
        if (e >= 1.0f || points.empty()) {
            setter(start);
            return;
        }
        // Segment 0 runs from the start to the first point.
        float x = Mathf::Clamp01(e) * static_cast<float>(points.size());
        // With 5 points and e = 0.5, x is 2.5, so the value is halfway from points[1] to
        // points[2]. The min catches an e just below 1 whose product rounds up to the point count.
        size_t k = std::min(points.size() - 1, static_cast<size_t>(x));
        Vector3 from = k == 0 ? Vector3(0.0f) : points[k - 1];
        Vector3 off = from + (points[k] - from) * (x - static_cast<float>(k));
        // Rounds the offset and not the sum, so a start of 0.25 keeps its fraction.
        if (settings.snapping) off = glm::round(off);
        setter(start + off);
    }
};

} // namespace

Tween PunchVector(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                  float duration, int vibrato, float elasticity) {
    auto c = std::make_shared<PunchCore>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->punch = punch;
    c->half = std::max(1, vibrato);
    c->elasticity = elasticity;
    Tween tw = detail::Launch(c, duration);
    // Has to follow Launch, which sets the default ease. The fade is already in the shape, and
    // another curve would space the swings unevenly.
    tw.SetEase(Ease::Linear).SetTarget(target);
    return tw;
}

Tween ShakeVector(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                  Vector3 strength, const ShakeSettings& settings) {
    auto c = std::make_shared<ShakeCore>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->strength = strength;
    c->settings = settings;
    Tween tw = detail::Launch(c, duration);
    tw.SetEase(Ease::Linear).SetTarget(target);
    return tw;
}

Tween DOMove(Transform* t, Vector3 to, float d) {
    if (!t) return {};
    return Targeted(Tween::To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, d), t);
}

namespace {
template <int Axis, bool Local>
Tween MoveAxis(Transform* t, float to, float d) {
    if (!t) return {};
    auto get = [t] { return (Local ? t->localPosition() : t->position())[Axis]; };
    auto set = [t](float v) {
        // Reads the live position on each write and replaces one component, so tweens on x and y
        // of one transform can run together.
        Vector3 p = Local ? t->localPosition() : t->position();
        p[Axis] = v;
        if (Local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    };
    return Targeted(Tween::To(get, set, to, d), t);
}
} // namespace

Tween DOMoveX(Transform* t, float to, float d) { return MoveAxis<0, false>(t, to, d); }
Tween DOMoveY(Transform* t, float to, float d) { return MoveAxis<1, false>(t, to, d); }
Tween DOMoveZ(Transform* t, float to, float d) { return MoveAxis<2, false>(t, to, d); }
Tween DOLocalMoveX(Transform* t, float to, float d) { return MoveAxis<0, true>(t, to, d); }
Tween DOLocalMoveY(Transform* t, float to, float d) { return MoveAxis<1, true>(t, to, d); }
Tween DOLocalMoveZ(Transform* t, float to, float d) { return MoveAxis<2, true>(t, to, d); }

Tween DOLocalMove(Transform* t, Vector3 to, float d) {
    if (!t) return {};
    return Targeted(Tween::To([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to, d), t);
}

Tween DOScale(Transform* t, Vector3 to, float d) {
    if (!t) return {};
    return Targeted(Tween::To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, d), t);
}
Tween DOScale(Transform* t, float to, float d) { return DOScale(t, Vector3(to), d); }

Tween DORotate(Transform* t, Vector3 e, float d, RotateMode m) { return Rotate(t, e, d, m, false); }
Tween DOLocalRotate(Transform* t, Vector3 e, float d, RotateMode m) { return Rotate(t, e, d, m, true); }

// Slerps between rotations instead of Euler angles. The end rotation cannot tell 360 degrees from
// none, so full spins need an Euler turn with FastBeyond360.
Tween DORotateQuaternion(Transform* t, Quaternion to, float d) {
    if (!t) return {};
    return Targeted(Tween::To([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to, d), t);
}
Tween DOLocalRotateQuaternion(Transform* t, Quaternion to, float d) {
    if (!t) return {};
    return Targeted(Tween::To([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, to, d),
                    t);
}

Tween DOPunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!t) return {};
    return PunchVector(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, punch, d, vibrato, elasticity);
}
Tween DOPunchRotation(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!t) return {};
    return PunchVector(
        t, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, punch, d,
        vibrato, elasticity);
}
Tween DOPunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!t) return {};
    return PunchVector(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch, d, vibrato, elasticity);
}

Tween DOShakePosition(Transform* t, float d, Vector3 strength, ShakeSettings s) {
    if (!t) return {};
    return ShakeVector(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, d, strength, s);
}
Tween DOShakePosition(Transform* t, float d, float strength, ShakeSettings s) {
    return DOShakePosition(t, d, Vector3(strength), s);
}
Tween DOShakeRotation(Transform* t, float d, Vector3 strength, ShakeSettings s) {
    if (!t) return {};
    s.snapping = false;
    return ShakeVector(
        t, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, d, strength, s);
}
Tween DOShakeScale(Transform* t, float d, Vector3 strength, ShakeSettings s) {
    if (!t) return {};
    // Changes this call's own copy. Rounding would turn a scale offset of 0.3 into 0 and one of
    // 0.6 into 1.
    s.snapping = false;
    return ShakeVector(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, d, strength, s);
}

} // namespace engine
