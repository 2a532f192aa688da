/*
 * Runs timed coroutines and resumes them at the point of the frame their current wait belongs to.
 * Start runs a sequence at once; at a timed wait the awaiter records the wait in the shared
 * SeqState and Enlist files a weak entry in one of three lists, which the frame loop drains
 * through the Resume passes. Nested sequences bypass those lists, control passing straight to the
 * child and back when it ends. A raised waitGen makes entries from earlier waits stale. Stop does
 * not destroy a frame while sequence code is running, but leaves it to FlushDeferred.
 */
#include "engine/core/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace detail {
// The state owns the coroutine frame. Stop and FlushDeferred null the handle after destroying it,
// so the frame is not freed a second time here.
SeqState::~SeqState() {
    if (handle) handle.destroy();
}
} // namespace detail

namespace {
// Set by Start and by the three resume passes, so it is null until the first of them has run.
SequenceScheduler* g_active = nullptr;
}

SequenceScheduler* SequenceScheduler::Active() { return g_active; }

// ---- promise ---------------------------------------------------------------------------

Sequence Sequence::promise_type::get_return_object() {
    auto s = std::make_shared<detail::SeqState>();
    s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    s->self = s;
    // The promise keeps a raw pointer because the state owns the frame; a shared pointer here
    // would form a cycle and neither would be freed.
    state = s.get();
    return Sequence(std::move(s));
}

// Logs the exception and swallows it. The coroutine then goes on to its final suspend like a
// normal end, so a waiting parent or handle waiter still continues.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Sequence] sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Sequence] sequence ended by an unknown exception");
    }
}

// Marks the sequence as done, queues those waiting on its handle, then hands control directly to
// the parent that awaits it. Without such a parent, the no-op handle returns control to whoever
// resumed this chain.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    detail::SeqState* s = h.promise().state;
    SequenceScheduler* sch = g_active;
    s->done = true;
    s->wait = detail::WaitKind::None;
    if (sch) sch->NotifyEnded(*s);
    if (auto p = s->parent.lock()) {
        // A parent stopped while the child ran must stay suspended, since its frame is already due
        // for destruction.
        if (!p->stopped && !p->done && p->wait == detail::WaitKind::Child && p->child.get() == s) {
            p->wait = detail::WaitKind::None;
            // This transfer does not pass through Resume, so current_ has to be moved here;
            // await_resume uses it to find whose child to release.
            if (sch) sch->current_ = p.get();
            return p->handle;
        }
    }
    return std::noop_coroutine();
}

// ---- nested await ------------------------------------------------------------------------

bool Sequence::await_ready() const noexcept { return !state_ || state_->done; }

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
    detail::SeqState* p = parent.promise().state;
    SequenceScheduler* sch = g_active;
    if (!sch || p->stopped || state_->started) {
        // A sequence runs once; awaiting one that already ran only waits for nothing.
        if (state_->started && !state_->done && !p->stopped) {
            state_->handleWaiters.push_back(p->self);
            p->wait = detail::WaitKind::Handle;
            // Raising the generation with each new wait invalidates entries queued for an earlier
            // one.
            ++p->waitGen;
            return std::noop_coroutine();
        }
        // A stopped parent stays suspended until its frame is destroyed; otherwise the parent
        // carries on at once.
        return p->stopped ? std::noop_coroutine() : std::coroutine_handle<>(parent);
    }
    // The child takes over the parent's owner and is held both by the parent and by the owner's
    // list.
    state_->owner = p->owner;
    state_->started = true;
    state_->parent = p->self;
    p->child = state_;
    p->wait = detail::WaitKind::Child;
    ++p->waitGen;
    if (p->owner) p->owner->sequences_.push_back(state_);
    sch->current_ = state_.get();
    // Returning the handle starts the child immediately, in place of the parent, without another
    // call to Resume.
    return state_->handle;
}

void Sequence::await_resume() const noexcept {
    // Drops the parent's reference to the finished child, so the child's frame can go once the
    // owner's list lets go of it too.
    if (SequenceScheduler* sch = g_active; sch && sch->current_) sch->current_->child.reset();
}

// ---- handles -------------------------------------------------------------------------------

bool SequenceHandle::IsRunning() const {
    // An expired state counts as not running, which is why an empty handle reads as done.
    auto s = state_.lock();
    return s && s->started && !s->done && !s->stopped;
}

bool SequenceHandle::IsDone() const { return !IsRunning(); }

void SequenceHandle::await_suspend(std::coroutine_handle<Sequence::promise_type> waiter) {
    detail::SeqState* w = waiter.promise().state;
    auto s = state_.lock();
    w->wait = detail::WaitKind::Handle;
    ++w->waitGen;
    if (s) s->handleWaiters.push_back(w->self);
    else if (g_active) g_active->ready_.push_back({w->self, w->waitGen});
}

// ---- waits -----------------------------------------------------------------------------------

WaitAwaiter Wait(float seconds) { return {detail::WaitKind::ScaledTime, seconds, {}}; }
WaitAwaiter WaitRealtime(float seconds) { return {detail::WaitKind::RealTime, seconds, {}}; }
WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
WaitAwaiter NextFixedStep() { return {detail::WaitKind::FixedStep, 0, {}}; }
WaitAwaiter WaitUntilFn(std::function<bool()> predicate) {
    return {detail::WaitKind::Predicate, 0, std::move(predicate)};
}
WaitAwaiter WaitWhileFn(std::function<bool()> predicate) {
    return {detail::WaitKind::Predicate, 0, [p = std::move(predicate)] { return !p(); }};
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    detail::SeqState* s = h.promise().state;
    // A sequence can stop itself and then reach a wait; it must not be listed again, only stay
    // suspended until its frame is destroyed.
    if (s->stopped) return;
    s->wait = kind;
    ++s->waitGen;
    // Remembered so that the after-update pass skips this wait during the frame that began it.
    s->waitFrame = Time::frameCount();
    if (kind == detail::WaitKind::ScaledTime) s->until = Time::timeAsDouble() + seconds;
    if (kind == detail::WaitKind::RealTime) s->until = Time::realtimeAsDouble() + seconds;
    s->predicate = kind == detail::WaitKind::Predicate ? std::move(predicate) : nullptr;
    if (g_active) g_active->Enlist(s);
}

WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
    // The closure shares ownership of the operation for as long as the wait lasts. A null
    // operation counts as done, so the first check ends the wait.
    std::function<bool()> done = [op = std::move(operation)] { return !op || op->isDone(); };
    return WaitUntilFn(std::move(done));
}

void EnqueueSequence(Component* owner, std::function<Sequence()> factory) {
    // The owner is only read on the main thread; Ref is made here but checked there.
    Ref<Component> ref(owner);
    MainThreadDispatcher::Enqueue([ref, factory = std::move(factory)] {
        // The factory runs only if the owner still exists at this point, so no coroutine is
        // created for a dead owner.
        if (Component* c = ref.get(); c && factory) c->StartSequence(factory());
    });
}

Sequence Timer(float seconds, std::function<void(float)> onUpdate) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        // The reported time is capped at the total: with 1 second and frames of 0.4 the calls get
        // 0.4, 0.8 and 1.0. A duration of zero or less ends without a call.
        if (onUpdate) onUpdate(std::min(elapsed, seconds));
    }
}

Once::Once(std::function<void()> fn) : s_(std::make_shared<S>()) { s_->fn = std::move(fn); }
void Once::operator()() const {
    if (s_->fired) return;
    // Set before the call, so that fn reaching this object again, or a copy sharing the same
    // state, does nothing.
    s_->fired = true;
    if (s_->fn) s_->fn();
}
bool Once::fired() const { return s_->fired; }

// ---- scheduler --------------------------------------------------------------------------------

SequenceScheduler::~SequenceScheduler() {
    StopAll();
    // Another scheduler may have become the active one since, and that pointer must survive.
    if (g_active == this) g_active = nullptr;
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence seq) {
    g_active = this;
    auto s = seq.state_;
    if (!s || s->started) {
        Log::Warning("[Sequence] a sequence can only be started once");
        return {};
    }
    s->owner = owner;
    s->started = true;
    if (owner) {
        auto& list = owner->sequences_;
        // Finished sequences stay in the owner's list until this sweep at the next start, which
        // releases their states and frames.
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& x) { return x->done || x->stopped; }),
                   list.end());
        list.push_back(s);
    }
    // Runs the body up to its first wait before returning, so the handle may already read as done.
    Resume(s);
    return SequenceHandle(s);
}

std::shared_ptr<detail::SeqState> SequenceScheduler::Current() const {
    return current_ ? current_->self.lock() : nullptr;
}

void SequenceScheduler::Enlist(detail::SeqState* s) {
    // The entry holds the state weakly and notes the generation, so queueing neither extends a
    // sequence's life nor outlasts its wait.
    Entry e{s->self, s->waitGen};
    switch (s->wait) {
    case detail::WaitKind::FixedStep: fixed_.push_back(e); break;
    case detail::WaitKind::EndOfFrame: endOfFrame_.push_back(e); break;
    default: afterUpdate_.push_back(e); break;
    }
}

void SequenceScheduler::Resume(const std::shared_ptr<detail::SeqState>& s) {
    if (!s || s->done || s->stopped || !s->handle) return;
    // Resumes nest when a running sequence starts another, so the outer one is restored
    // afterwards.
    detail::SeqState* prev = current_;
    current_ = s.get();
    s->wait = detail::WaitKind::None;
    s->predicate = nullptr;
    // While the depth is above zero Stop postpones destruction, because a frame whose code is
    // still on the call stack must not be destroyed.
    ++depth_;
    s->handle.resume();
    --depth_;
    current_ = prev;
    if (depth_ == 0) FlushDeferred();
}

// Queues the waiters instead of resuming them, as this can be called from within a coroutine's
// final suspend. FlushDeferred resumes them later.
void SequenceScheduler::NotifyEnded(detail::SeqState& s) {
    for (auto& w : s.handleWaiters)
        if (auto ws = w.lock()) ready_.push_back({ws, ws->waitGen});
    s.handleWaiters.clear();
}

void SequenceScheduler::FlushDeferred() {
    // Resuming a waiter below returns to depth zero and calls this again; the outer loop picks up
    // whatever that added.
    if (flushing_) return;
    flushing_ = true;
    while (!ready_.empty() || !deferredKill_.empty()) {
        // Worked on as a local batch, since destructors run by destroying a frame may stop further
        // sequences and add to the member list.
        auto kills = std::move(deferredKill_);
        deferredKill_.clear();
        for (auto& k : kills)
            if (k->handle) {
                k->handle.destroy();
                k->handle = nullptr;
            }
        kills.clear();
        auto ready = std::move(ready_);
        ready_.clear();
        for (auto& e : ready) {
            auto s = e.s.lock();
            // Skips a waiter that was stopped, or has moved on to another wait, since it was
            // queued.
            if (s && s->wait == detail::WaitKind::Handle && s->waitGen == e.gen) Resume(s);
        }
    }
    flushing_ = false;
}

void SequenceScheduler::Stop(const std::shared_ptr<detail::SeqState>& s) {
    if (!s || s->stopped) return;
    // Set before the child is stopped, because that may flush and run other sequences, which must
    // already see this one as stopped.
    s->stopped = true;
    if (s->child) Stop(s->child);
    if (s->owner) {
        auto& list = s->owner->sequences_;
        auto keep = s;  // the owner's list may hold the last strong reference
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    // A sequence that ended by itself has already notified its waiters in its final suspend.
    if (!s->done) NotifyEnded(*s);
    if (depth_ > 0 || flushing_) {
        deferredKill_.push_back(s);
    } else if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
        FlushDeferred();
    }
}

// Makes one pass over the list: drops stale entries, resumes those that are ready and keeps the
// rest in order.
void SequenceScheduler::ResumeList(std::vector<Entry>& list, const std::function<bool(detail::SeqState&)>& ready) {
    if (list.empty()) return;
    std::vector<Entry> pass;
    // Waits begun during the pass land in the emptied member list, so a sequence that waits again
    // is not resumed twice in one pass.
    pass.swap(list);
    std::vector<Entry> keep;
    keep.reserve(pass.size());
    for (auto& e : pass) {
        auto s = e.s.lock();
        if (!s || s->stopped || s->done || s->waitGen != e.gen) continue;
        if (ready(*s)) Resume(s);
        else keep.push_back(e);
    }
    // Waits added while the pass ran go after the ones still waiting.
    keep.insert(keep.end(), list.begin(), list.end());
    list.swap(keep);
}

void SequenceScheduler::ResumeFixedStep() {
    g_active = this;
    ResumeList(fixed_, [](detail::SeqState&) { return true; });
}

void SequenceScheduler::ResumeAfterUpdate(double scaledTime, double realTime, int frame) {
    g_active = this;
    // One reference captured: the test fits in std::function without a heap block.
    const struct {
        double scaled, real;
        int frame;
    } now{scaledTime, realTime, frame};
    ResumeList(afterUpdate_, [&now](detail::SeqState& s) {
        // Holds a wait back until a later frame: one begun in frame 10 is first tested in frame
        // 11, even for zero seconds.
        if (now.frame <= s.waitFrame) return false;
        switch (s.wait) {
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::ScaledTime: return now.scaled >= s.until;
        case detail::WaitKind::RealTime: return now.real >= s.until;
        case detail::WaitKind::Predicate: return !s.predicate || s.predicate();
        default: return false;
        }
    });
}

void SequenceScheduler::ResumeEndOfFrame() {
    g_active = this;
    // There is no frame test here, so a wait begun earlier in the same frame ends in that frame.
    ResumeList(endOfFrame_, [](detail::SeqState&) { return true; });
}

void SequenceScheduler::StopAll() {
    auto collect = [](std::vector<Entry>& l, std::vector<std::shared_ptr<detail::SeqState>>& out) {
        for (auto& e : l)
            if (auto s = e.s.lock()) out.push_back(s);
        l.clear();
    };
    // Strong references are gathered first because Stop can change the queues and release other
    // states. Duplicates are harmless, as Stop returns early for a stopped sequence.
    std::vector<std::shared_ptr<detail::SeqState>> all;
    collect(fixed_, all);
    collect(afterUpdate_, all);
    collect(endOfFrame_, all);
    collect(ready_, all);
    for (auto& s : all) Stop(s);
}

// Counts queued entries, stale ones included until their next pass; sequences waiting on a child
// or a handle are not in these lists.
size_t SequenceScheduler::WaitingCount() const { return fixed_.size() + afterUpdate_.size() + endOfFrame_.size(); }

} // namespace engine
