#pragma once
// Tweens: a value driven from where it is to an end value over a duration, eased, on a
// frame clock. `Tween` is a handle (copy it freely); it reads as inactive once the tween
// has ended or been killed, and every call on an inactive handle does nothing, so a
// stored handle is never dangerous.
//
// Rules of the system:
//  - The manager (TweenManager.h) owns every tween. It installs itself in the running
//    Engine on first use: scaled and unscaled tweens advance in the Tweens phase of the
//    frame, physics-step tweens in each fixed step (their callbacks run inside the step).
//  - A tween starts at its first update after the delay: only then does it read its
//    start value (so code may place an object and tween it from there in one go), and
//    then OnStart runs. OnUpdate runs after each applied value, OnStepComplete at the end
//    of every loop, OnComplete once at the natural end or on Complete(), OnKill once when
//    the tween leaves the manager for any reason (end, Kill, its target destroyed).
//  - A target (SetTarget, set by every shortcut) is held weakly: when it is destroyed
//    the tween is dropped without applying or completing (OnKill still runs, so it must
//    not touch the target). Deactivating the target does not stop its tweens.
//  - Kill and Complete are safe at any time, also from inside the tween's own callbacks
//    and from other tweens' callbacks during an update.
//  - Setters take effect on a tween that has not started yet; after its start, changes
//    of duration, delay, ease or loops apply from the next update on.
// Main thread only.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class TweenUpdate {
    Scaled,    // game time: stops at time scale 0
    Unscaled,  // real (or virtual) frame time: runs at time scale 0
    Fixed,     // the physics step (its length already follows the time scale)
};

enum class LoopType {
    Restart,      // every loop runs start -> end
    Yoyo,         // odd loops run end -> start
    Incremental,  // every loop continues from where the last ended (value + change)
};

// The id of a tween: a string, a number, or an object (its instance id), or none.
class TweenId {
public:
    TweenId() = default;
    TweenId(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    TweenId(const char* text) : kind_(text ? Kind::Text : Kind::None), text_(text ? text : "") {}
    TweenId(int number) : kind_(Kind::Number), number_(number) {}
    TweenId(int64_t number) : kind_(Kind::Number), number_(number) {}
    TweenId(const Object* object)
        : kind_(object ? Kind::Number : Kind::None), number_(object ? object->GetInstanceID() : 0) {}

    bool empty() const { return kind_ == Kind::None; }
    bool operator==(const TweenId& o) const {
        return kind_ == o.kind_ && (kind_ != Kind::Text || text_ == o.text_) && (kind_ != Kind::Number || number_ == o.number_);
    }
    std::string ToString() const;

private:
    enum class Kind { None, Text, Number };
    Kind kind_ = Kind::None;
    std::string text_;
    int64_t number_ = 0;
};

class TweenSequence;

namespace detail {

// The shared state of one tween; owned by the manager (or by the sequence it is in).
struct TweenCore {
    virtual ~TweenCore() = default;

    // settings
    float duration = 0;  // s, one loop
    float delay = 0;     // s, before the first loop
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultElasticPeriod;
    std::shared_ptr<const AnimationCurve> curve;  // replaces the ease when set
    TweenUpdate update = TweenUpdate::Scaled;
    TweenId id;
    RefBase target;
    bool hasTarget = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // state
    double position = 0;  // s since the tween began, delay included
    int completedLoops = 0;
    bool started = false;
    bool finished = false;  // reached its end (naturally or by Complete)
    bool killed = false;
    TweenCore* parent = nullptr;  // the sequence this tween runs in

    bool alive() const { return !killed && !finished; }
    bool TargetAlive() const { return !hasTarget || target.GetObject() != nullptr; }
    bool infinite() const { return loops < 0; }
    float Eased(float t) const;

    // Advances to `newPosition` (s since the tween began), running its callbacks.
    void Goto(double newPosition);
    // Jumps to the end: OnStart first when still waiting, the final value through
    // OnUpdate, then OnStepComplete and OnComplete. No effect on an endless tween.
    void Complete();
    // Leaves for good; OnKill runs once.
    void Kill();

    virtual bool isSequence() const { return false; }

protected:
    // Reads the start values (first start only).
    virtual void Startup() {}
    // Applies the value at eased progress `e` of loop number `loop`.
    virtual void Apply(int loop, float e) = 0;
    // The progress t (0..1) of one loop, before easing; sequences are not eased.
    virtual float Shape(float t) const { return Eased(t); }

private:
    bool Begin();   // false when a callback ended the tween
    void Finish();
    void ApplyLoop(int loop, float frac);
    bool Report(const std::function<void()>& cb);  // false when the tween ended meanwhile
};

} // namespace detail

class Tween;
namespace detail {
// Hands a new core to the manager with its duration and the default ease; for modules
// that add their own tween kinds.
Tween Launch(std::shared_ptr<TweenCore> core, float duration);
} // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(core) {}

    // ---- value tweens (a getter reads the start when the tween starts) -------------------
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // Rotations take the shortest path (spherical interpolation).
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                    float duration);
    // A plain 0..1 float (or from..to) handed to `onValue`; no getter.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

    // Runs `callback` after `delay` seconds (unscaled by default, as UI timers are).
    // With SetLoops(n) or SetLoops(-1) it repeats every `delay` seconds; Kill cancels.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool unscaled = true);

    // An empty sequence to fill (TweenSequence.h).
    static TweenSequence Sequence();

    // ---- settings (chainable) -----------------------------------------------------------
    Tween& SetEase(Ease ease);
    // Back: overshoot; Elastic: amplitude and period; flashes: count and damping.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = kDefaultElasticPeriod);
    Tween& SetEase(const AnimationCurve& curve);  // evaluated over 0..1
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetUpdate(TweenUpdate update);
    Tween& SetUpdate(bool unscaled);  // true: Unscaled, false: Scaled
    Tween& SetId(TweenId id);
    Tween& SetTarget(Object* target);  // held weakly; the tween dies with it
    Tween& SetDuration(float seconds);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // ---- control --------------------------------------------------------------------------
    // With complete, Complete() runs first (an endless tween is just killed).
    void Kill(bool complete = false);
    void Complete();

    bool IsActive() const;    // neither ended nor killed
    bool IsStarted() const;   // past its delay
    float Elapsed() const;    // s since it began, delay included
    float Duration() const;   // s, one loop
    int CompletedLoops() const;
    TweenId id() const;

    bool valid() const { return core_.lock() != nullptr; }
    std::shared_ptr<detail::TweenCore> core() const { return core_.lock(); }

protected:
    std::weak_ptr<detail::TweenCore> core_;
};

} // namespace engine
