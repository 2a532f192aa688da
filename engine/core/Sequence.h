#pragma once
// Timed sequences: C++20 coroutines returning engine::Sequence, started on and owned by a
// component (Component::StartSequence). A sequence runs at once until its first wait, then
// resumes at the point of the frame its wait belongs to (see Engine.h for the order).
// It stops when its owner's object is deactivated or destroyed, when the owner stops it,
// or when it ends; disabling the component alone does not stop it. `co_await Child()`
// runs a nested sequence on the same owner and is stopped with its parent; `co_await
// handle` waits for an independently started sequence to end (or be stopped).
// Main thread only; other threads hand work over through MainThreadDispatcher.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class SequenceScheduler;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, ScaledTime, RealTime, Predicate, Child, Handle };

struct SeqState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    bool started = false, done = false, stopped = false;
    WaitKind wait = WaitKind::None;
    unsigned waitGen = 0;
    int waitFrame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::weak_ptr<SeqState> parent;   // resumed when this nested sequence ends
    std::shared_ptr<SeqState> child;  // the nested sequence this one awaits
    std::vector<std::weak_ptr<SeqState>> handleWaiters;
    std::weak_ptr<SeqState> self;

    SeqState() = default;
    SeqState(const SeqState&) = delete;
    ~SeqState();
};

} // namespace detail

class Sequence {
public:
    struct promise_type {
        detail::SeqState* state = nullptr;
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&&) noexcept = default;
    Sequence& operator=(Sequence&&) noexcept = default;

    // Awaiting a Sequence runs it nested on the awaiting sequence's owner.
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept;

    bool valid() const { return state_ != nullptr; }

private:
    friend class SequenceScheduler;
    explicit Sequence(std::shared_ptr<detail::SeqState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::SeqState> state_;
};

// A started sequence, held weakly. Empty when the start was refused.
class SequenceHandle {
public:
    SequenceHandle() = default;
    bool IsRunning() const;
    bool IsDone() const;  // ended or stopped (also true for an empty handle)
    bool operator==(const SequenceHandle& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }

    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> waiter);
    void await_resume() const noexcept {}

private:
    friend class SequenceScheduler;
    friend class Component;
    explicit SequenceHandle(std::weak_ptr<detail::SeqState> s) : state_(std::move(s)) {}
    std::weak_ptr<detail::SeqState> state_;
};

// --- waits ----------------------------------------------------------------------------
struct WaitAwaiter {
    detail::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};

// Scaled seconds of game time; never ends while the time scale is 0.
WaitAwaiter Wait(float seconds);
// Unscaled (real or virtual) seconds.
WaitAwaiter WaitRealtime(float seconds);
// Resumes after Update of the next frame.
WaitAwaiter NextFrame();
// Resumes after the frame is drawn.
WaitAwaiter EndOfFrame();
// Resumes at the end of the next physics step.
WaitAwaiter NextFixedStep();
// g++ 12 destroys a lambda temporary inside a co_await expression twice, so a closure
// that owns something (a shared_ptr, a string) would be freed twice. Temporaries passed
// here must capture by reference or pointer only; name an owning lambda first.
template <typename F>
constexpr void CheckAwaitedClosure() {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                  "a temporary lambda in a co_await must not own its captures: capture by reference, "
                  "or name the lambda first");
}

WaitAwaiter WaitUntilFn(std::function<bool()> predicate);
WaitAwaiter WaitWhileFn(std::function<bool()> predicate);
// Checked once per frame after Update, from the next frame on.
template <typename F>
WaitAwaiter WaitUntil(F&& predicate) {
    CheckAwaitedClosure<F>();
    return WaitUntilFn(std::function<bool()>(std::forward<F>(predicate)));
}
template <typename F>
WaitAwaiter WaitWhile(F&& predicate) {
    CheckAwaitedClosure<F>();
    return WaitWhileFn(std::function<bool()>(std::forward<F>(predicate)));
}

// A coroutine lambda's captures live in the lambda object, not in the coroutine frame,
// so `[&]() -> Sequence {...}()` reads a destroyed closure after its first wait. Wrap the
// lambda instead: `StartSequence(Seq([&]() -> Sequence { ... }))` keeps it alive inside
// the frame for as long as the sequence runs.
template <typename F>
Sequence Seq(F lambda) {
    co_await lambda();
}
// Inside a co_await, prefer `co_await Seq(namedLambda)` (see CheckAwaitedClosure below).

// Ends when the scene operation is done (at once for a null operation).
WaitAwaiter WaitFor(std::shared_ptr<class AsyncOperation> operation);

// Hands a sequence to the main thread from any thread: on the next frame the factory
// runs there and its sequence starts on `owner`, unless the owner is gone by then.
void EnqueueSequence(Component* owner, std::function<Sequence()> factory);

// Runs for `seconds` of scaled time, calling onUpdate(elapsed) once per frame, then ends.
Sequence Timer(float seconds, std::function<void(float elapsed)> onUpdate);

// A continuation that may be reached twice (awaited and also dispatched): only the
// first call runs it.
class Once {
public:
    explicit Once(std::function<void()> fn);
    void operator()() const;
    bool fired() const;

private:
    struct S {
        std::function<void()> fn;
        bool fired = false;
    };
    std::shared_ptr<S> s_;
};

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();

    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(const std::shared_ptr<detail::SeqState>& s);
    // The sequence whose code is running right now (empty between resumes).
    std::shared_ptr<detail::SeqState> Current() const;

    void ResumeFixedStep();
    void ResumeAfterUpdate(double scaledTime, double realTime, int frame);
    void ResumeEndOfFrame();
    void StopAll();
    size_t WaitingCount() const;

    static SequenceScheduler* Active();  // the running engine's scheduler

private:
    friend class Sequence;
    friend class SequenceHandle;
    friend struct WaitAwaiter;
    friend struct Sequence::promise_type;
    struct Entry {
        std::weak_ptr<detail::SeqState> s;
        unsigned gen;
    };
    void Enlist(detail::SeqState* s);
    void Resume(const std::shared_ptr<detail::SeqState>& s);
    void ResumeList(std::vector<Entry>& list, const std::function<bool(detail::SeqState&)>& ready);
    void NotifyEnded(detail::SeqState& s);
    void FlushDeferred();

    std::vector<Entry> fixed_, afterUpdate_, endOfFrame_, ready_;
    std::vector<std::shared_ptr<detail::SeqState>> deferredKill_;
    detail::SeqState* current_ = nullptr;
    int depth_ = 0;
    bool flushing_ = false;
};

} // namespace engine
