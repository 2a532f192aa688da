/*
 * Runs a tween from launch to its last callback and gives callers a handle that does not own it.
 * Goto takes an absolute time that includes the delay. The first call past the delay runs Begin,
 * which reads the start value; the time then becomes a loop number and a fraction, which ApplyLoop
 * shapes and hands to the core's Apply. Finish writes the end value, fires the closing callbacks
 * and kills the tween. Handle methods do nothing once the core is gone.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

#include <cmath>

namespace engine {

std::string TweenId::ToString() const {
    switch (kind_) {
    case Kind::Text: return text_;
    case Kind::Number: return std::to_string(number_);
    default: return "";
    }
}

namespace detail {

// A custom curve wins over the ease, and its value at 1 is taken as it is, not forced to 1.
float TweenCore::Eased(float t) const {
    if (curve) return t >= 1.0f ? curve->Evaluate(1.0f) : curve->Evaluate(t);
    return EaseValue(ease, t, overshoot, period);
}

// Tells whether the tween outlived the callback, which may have killed or completed it; callers
// with work left stop on false.
bool TweenCore::Report(const std::function<void()>& cb) {
    if (cb) cb();
    return alive();
}

bool TweenCore::Begin() {
    // Set before the callback, so a Complete called from onStart does not begin the tween again.
    started = true;
    Startup();
    return Report(onStart);
}

// Yoyo mirrors the time on odd loops: loop 1 at 0.25 is shaped from 0.75, and a tween of 2 loops
// ends at its start. Apply gets the loop number only for incremental loops.
void TweenCore::ApplyLoop(int loop, float frac) {
    float t = frac;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - frac;
    Apply(loopType == LoopType::Incremental ? loop : 0, Shape(t));
}

void TweenCore::Goto(double newPosition) {
    if (!alive()) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    position = newPosition;
    if (position < delay) return;
    if (!started && !Begin()) return;
    double local = position - delay;
    // Frame times do not add up exactly: a hair short of the end counts as the end, so
    // the end value is not written twice on two frames.
    constexpr double kSlack = 1e-6;
    // A zero duration ends here even with endless loops, which also keeps the division below from
    // dividing by zero.
    if (duration <= 0.0f || (!infinite() && local + kSlack >= static_cast<double>(duration) * loops)) {
        // Reports the loop ends before the last one, which Finish reports. A jump over 3 loops
        // gives two reports here.
        int last = infinite() ? 0 : loops - 1;
        while (completedLoops < last)
            if (++completedLoops, !Report(onStepComplete)) return;
        Finish();
        return;
    }
    // With delay 0.2, duration 0.5 and position 1.4, local is 1.2: loop 2, fraction 0.4.
    int loop = static_cast<int>(std::floor(local / duration));
    // A huge jump over an endless short loop reports a bounded number of loop ends.
    if (loop - completedLoops > 10000) completedLoops = loop - 10000;
    // The count goes up before the callback, which therefore reads the new number. Going back in
    // time does not lower it, so loop ends are not reported twice.
    while (completedLoops < loop)
        if (++completedLoops, !Report(onStepComplete)) return;
    ApplyLoop(loop, static_cast<float>((local - static_cast<double>(loop) * duration) / duration));
    Report(onUpdate);
}

void TweenCore::Finish() {
    finished = true;  // from here on Complete and Goto are no-ops, also re-entered ones
    int last = infinite() ? 0 : loops - 1;
    ApplyLoop(last, 1.0f);
    if (onUpdate) onUpdate();
    // finished already makes alive() false, so killed is tested on its own to see whether a
    // callback stopped the tween.
    if (killed) return;
    completedLoops = last + 1;
    if (onStepComplete) onStepComplete();
    if (killed) return;
    if (onComplete) onComplete();
    Kill();
}

// Works during the delay too: the tween is begun first, so that its start value is read and
// onStart runs. Endless tweens have no end and are left alone.
void TweenCore::Complete() {
    if (!alive() || infinite()) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    if (!started && !Begin()) return;
    position = delay + static_cast<double>(duration) * loops;
    while (completedLoops < loops - 1)
        if (++completedLoops, !Report(onStepComplete)) return;
    Finish();
}

void TweenCore::Kill() {
    if (killed) return;
    // Set first, so a Kill from within onKill returns at once and the callback runs once.
    killed = true;
    if (onKill) onKill();
}

namespace {

Vector2 Step(const Vector2& s, const Vector2& c, float k) { return s + c * k; }
Vector3 Step(const Vector3& s, const Vector3& c, float k) { return s + c * k; }
Vector4 Step(const Vector4& s, const Vector4& c, float k) { return s + c * k; }
float Step(float s, float c, float k) { return s + c * k; }
Color Step(const Color& s, const Color& c, float k) { return s + c * k; }

template <typename T>
struct ValueCore final : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{}, end{}, change{};
    void Startup() override {
        if (getter) start = getter();
        change = end - start;
    }
    void Apply(int loop, float e) override {
        // An incremental run from 2 to 5 writes 2 + 3 * 2.5 = 9.5 at loop 2, e = 0.5. The factor
        // is not clamped, so overshooting eases pass the end.
        if (setter) setter(Step(start, change, static_cast<float>(loop) + e));
    }
};

struct RotationCore final : TweenCore {
    std::function<Quaternion()> getter;
    std::function<void(Quaternion)> setter;
    Quaternion start{1, 0, 0, 0}, end{1, 0, 0, 0};
    void Startup() override {
        if (getter) start = getter();
    }
    void Apply(int loop, float e) override {
        // Slerp past 1 keeps turning about the same axis: incremental loops for free.
        if (setter) setter(Quat::SlerpUnclamped(start, end, static_cast<float>(loop) + e));
    }
};

struct CallCore final : TweenCore {
    void Apply(int, float) override {}
};

template <typename T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto c = std::make_shared<ValueCore<T>>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = end;
    return Launch(c, duration);
}

} // namespace

// A negative, infinite or NaN duration becomes 0. The default ease is taken now, so changing it
// later leaves this tween alone. The handle holds no ownership, so the manager has to keep the
// core alive.
Tween Launch(std::shared_ptr<TweenCore> c, float duration) {
    c->duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    c->ease = TweenManager::defaultEase();
    TweenManager::Add(c);
    return Tween(c);
}

} // namespace detail

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return detail::MakeValue<float>(std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return detail::MakeValue<Vector2>(std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return detail::MakeValue<Vector3>(std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Vector4()> g, std::function<void(Vector4)> s, Vector4 end, float d) {
    return detail::MakeValue<Vector4>(std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return detail::MakeValue<Color>(std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end, float d) {
    auto c = std::make_shared<detail::RotationCore>();
    c->getter = std::move(g);
    c->setter = std::move(s);
    c->end = end;
    return detail::Launch(c, d);
}

// The getter returns the fixed from, so unlike with To the start is known at launch.
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return detail::MakeValue<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    auto c = std::make_shared<detail::CallCore>();
    // The wait is the duration, and the callback runs at each loop end. A Kill without completing
    // drops it, and OnStepComplete replaces it.
    c->onStepComplete = std::move(callback);
    c->update = unscaled ? TweenUpdate::Unscaled : TweenUpdate::Scaled;
    Tween t = detail::Launch(c, delay);
    c->ease = Ease::Linear;
    return t;
}

// ---- settings -------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) {
        c->ease = ease == Ease::Unset ? TweenManager::defaultEase() : ease;
        // Eased prefers a curve, so a leftover one would hide the new ease.
        c->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    SetEase(ease);
    if (auto c = core_.lock()) {
        c->overshoot = overshootOrAmplitude;
        c->period = period;
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto c = core_.lock()) c->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Refused after the start: the position counts the delay, so a new one would shift the running
    // tween.
    if (auto c = core_.lock(); c && !c->started) c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) {
        if (c->isSequence()) {
            Log::Warning("[Tween] a sequence plays once; SetLoops ignored");
            return *this;
        }
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(TweenUpdate update) {
    if (auto c = core_.lock()) c->update = update;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) { return SetUpdate(unscaled ? TweenUpdate::Unscaled : TweenUpdate::Scaled); }
Tween& Tween::SetId(TweenId id) {
    if (auto c = core_.lock()) c->id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (auto c = core_.lock()) {
        c->target.Reset(target);
        c->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::SetDuration(float seconds) {
    // Works on a running tween too. The time passed stays, so 1 second into 4, a new duration of 2
    // moves the progress from 0.25 to 0.5.
    if (auto c = core_.lock(); c && !c->isSequence()) c->duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}

// Each of these callback setters replaces the callback set before; they do not add up.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onKill = std::move(fn);
    return *this;
}

// ---- control --------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    auto c = core_.lock();
    if (!c) return;
    if (complete) c->Complete();
    // Still needed after Complete, which skips endless tweens; on a finished one it does nothing.
    c->Kill();
}
void Tween::Complete() {
    if (auto c = core_.lock()) c->Complete();
}

bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && c->alive();
}
bool Tween::IsStarted() const {
    auto c = core_.lock();
    return c && c->started;
}
// Includes the delay, while Duration gives one loop without it.
float Tween::Elapsed() const {
    auto c = core_.lock();
    return c ? static_cast<float>(c->position) : 0.0f;
}
float Tween::Duration() const {
    auto c = core_.lock();
    return c ? c->duration : 0.0f;
}
int Tween::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->completedLoops : 0;
}
TweenId Tween::id() const {
    auto c = core_.lock();
    return c ? c->id : TweenId();
}

} // namespace engine
