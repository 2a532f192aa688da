/*
 * Manages a component's enabled state, the sequences it owns and its departure from the engine.
 * enabledCalled_ remembers whether OnEnable or OnDisable was called last, so repeated requests do
 * not repeat a hook. Sequences are listed here but run by the engine's scheduler, and engine calls
 * are skipped when no engine exists.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

// The engine is told only while it lists this component. By now the subclass part is already
// destroyed, so virtual hooks would no longer reach it.
Component::~Component() {
    StopOwnedSequences();
    if (inBehaviourList_)
        if (Engine* e = Engine::Current()) e->BehaviourGone(this);
}

void Component::SetEnabledCalled(bool on) {
    enabledCalled_ = on;
    if (inBehaviourList_)
        if (Engine* e = Engine::Current()) e->BehaviourLiveChanged(this, on);
}

const std::string& Component::name() const {
    // Static, so the returned reference stays valid for a component without an object.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !markedForDestroy_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    detail::HierarchyChanged(gameObject_);
    // Before Awake, during destruction or on an inactive object only the flag changes; no hook
    // runs from here.
    if (!gameObject_ || !awoken_ || markedForDestroy_) return;
    if (!gameObject_->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        SetEnabledCalled(true);
        OnEnable();
        OnParticipationChanged(true);
        // A component first enabled after Awake still needs its Start; one already started or
        // queued is not added again.
        if (!started_ && !startQueued_ && Engine::Current()) Engine::Current()->OnComponentAdded(this, typeid(*this));
    } else if (!on && enabledCalled_) {
        SetEnabledCalled(false);
        OnDisable();
        OnParticipationChanged(false);
    }
}

SequenceHandle Component::StartSequence(Sequence seq) {
    if (!MainThreadDispatcher::IsMainThread()) {
        MainThreadDispatcher::RefuseOffMainThread("StartSequence", name());
        return {};
    }
    Engine* e = Engine::Current();
    if (!e) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("[Sequence] cannot start a sequence on inactive object '" + name() + "'");
        return {};
    }
    return e->scheduler().Start(this, std::move(seq));
}

void Component::StopSequence(const SequenceHandle& h) {
    auto s = h.state_.lock();
    // The handle does not keep the sequence alive, so it may be gone; one owned by another
    // component is ignored.
    if (!s || s->owner != this) return;
    if (Engine* e = Engine::Current()) e->scheduler().Stop(s);
}

void Component::StopAllSequences() { StopOwnedSequences(); }

void Component::StopAllSequencesExceptCurrent() {
    Engine* e = Engine::Current();
    if (!e) return;
    // Keep the running sequence and every sequence it is nested in.
    std::vector<detail::SeqState*> keep;
    for (auto cur = e->scheduler().Current(); cur; cur = cur->parent.lock()) keep.push_back(cur.get());
    // Iterates over a copy, so the loop stays valid even if stopping a sequence changes
    // sequences_.
    auto list = sequences_;
    for (auto& s : list)
        if (std::find(keep.begin(), keep.end(), s.get()) == keep.end()) e->scheduler().Stop(s);
}

size_t Component::RunningSequenceCount() const {
    // Finished or stopped entries can still be in the list, so its size is not the answer.
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                             [](auto& s) { return !s->done && !s->stopped; }));
}

void Component::StopOwnedSequences() {
    if (sequences_.empty()) return;
    // The list is emptied before any sequence is stopped, so this loop does not depend on
    // sequences_.
    auto list = std::move(sequences_);
    sequences_.clear();
    Engine* e = Engine::Current();
    for (auto& s : list) {
        // Clearing the owner also makes StopSequence ignore handles to this sequence from now on.
        s->owner = nullptr;  // already removed from our list
        if (e) e->scheduler().Stop(s);
    }
}

} // namespace engine
