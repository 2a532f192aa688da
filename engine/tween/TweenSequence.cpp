/*
 * Builds a timeline and plays it as one tween. The editing calls record items with a start time in
 * seconds and keep the running length in `duration`, the point where the next append lands. On
 * each update the sequence turns its progress into seconds and moves its child tweens to their own
 * local times, firing callbacks as they are passed. Editing is accepted only before the start,
 * while a child must be fresh and without a parent.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace detail {
namespace {

struct SequenceCore final : TweenCore {
    struct Item {
        float at = 0;                       // s from the sequence's start
        std::shared_ptr<TweenCore> tween;   // or
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    float lastStart = 0;  // where Join places the next tween

    bool isSequence() const override { return true; }
    float Shape(float t) const override { return t; }

    static float Span(const TweenCore& t) {
        int loops = t.loops < 0 ? 1 : t.loops;
        return t.delay + t.duration * static_cast<float>(loops);
    }
    // Only ever grows the length, so a trailing interval survives later inserts. A child at 3 s
    // with a 0.5 s delay and two loops of 1 s spans 2.5 s and pushes the end to at least 5.5 s.
    void Refit() {
        float end = duration;
        for (auto& i : items) end = std::max(end, i.at + (i.tween ? Span(*i.tween) : 0.0f));
        duration = end;
    }

    void Apply(int, float e) override {
        float time = e * duration;
        bool atEnd = e >= 1.0f;
        // Items run in the order they were added, not by time: when one update passes both 1 s and
        // 2 s, a callback added first at 2 s fires before one added later at 1 s.
        for (size_t k = 0; k < items.size(); ++k) {
            Item& i = items[k];
            if (i.tween) {
                if (!i.tween->alive()) continue;
                if (time < i.at && !atEnd) continue;
                if (atEnd) {
                    // Make sure a child reaches its end even when its span rounds short.
                    i.tween->Goto(Span(*i.tween));
                    if (i.tween->alive()) i.tween->Complete();
                } else {
                    // The child's position counts its own delay, so that delay runs after `at`.
                    i.tween->Goto(static_cast<double>(time) - i.at);
                }
            } else if (!i.fired && (time >= i.at || atEnd)) {
                i.fired = true;
                if (i.callback) i.callback();
            }
            // Checked after every item, so nothing later in the list runs once the sequence is
            // killed.
            if (killed) return;  // a callback killed the sequence
        }
    }

    bool Editable() const {
        if (started || killed || finished) {
            Log::Warning("[TweenSequence] the sequence has started; add tweens before it runs");
            return false;
        }
        return true;
    }
};

} // namespace
} // namespace detail

namespace {

detail::SequenceCore* Seq(const std::shared_ptr<detail::TweenCore>& c) {
    return c && c->isSequence() ? static_cast<detail::SequenceCore*>(c.get()) : nullptr;
}

// Takes a tween out of the manager's list into the sequence at `at`; false when it cannot.
bool Place(detail::SequenceCore* seq, const Tween& tween, float at) {
    auto t = tween.core();
    if (!t || !t->alive() || t->started || t->parent) {
        Log::Warning("[TweenSequence] only a fresh tween can join a sequence");
        return false;
    }
    if (t.get() == seq) return false;
    // Complete() has no effect on an endless tween, so the child gets a finite end here.
    if (t->infinite()) t->loops = 1;
    // The parent must be set before Adopt, whose compaction drops cores by that field; the local
    // `t` keeps the tween alive until `items` holds it.
    t->parent = seq;
    TweenManager::Adopt(t);
    seq->items.push_back({std::max(0.0f, at), t, {}, false});
    seq->lastStart = std::max(0.0f, at);
    seq->Refit();
    return true;
}

} // namespace

TweenSequence Tween::Sequence() {
    auto c = std::make_shared<detail::SequenceCore>();
    c->ease = Ease::Linear;
    // The manager's reference keeps the sequence alive, as the returned handle is weak.
    TweenManager::Add(c);
    return TweenSequence(c);
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    auto c = core_.lock();
    if (auto* s = Seq(c); s && s->Editable()) Place(s, tween, s->duration);
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    auto c = core_.lock();
    if (auto* s = Seq(c); s && s->Editable()) Place(s, tween, s->lastStart);
    return *this;
}

TweenSequence& TweenSequence::Insert(float time, const Tween& tween) {
    auto c = core_.lock();
    if (auto* s = Seq(c); s && s->Editable()) Place(s, tween, std::isfinite(time) ? time : 0.0f);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    auto c = core_.lock();
    if (auto* s = Seq(c); s && s->Editable() && std::isfinite(seconds) && seconds > 0) {
        // A Join straight after this starts where the gap begins: with a length of 2 s and a 1 s
        // interval, Join places at 2 s and Append at 3 s.
        s->lastStart = s->duration;
        s->duration += seconds;
    }
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    auto c = core_.lock();
    if (auto* s = Seq(c); s && s->Editable() && std::isfinite(seconds) && seconds > 0) {
        for (auto& i : s->items) i.at += seconds;
        s->lastStart += seconds;
        s->duration += seconds;
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    auto c = core_.lock();
    // Leaves `lastStart` alone, so a following Join still lines up with the last tween.
    if (auto* s = Seq(c); s && s->Editable()) s->items.push_back({s->duration, nullptr, std::move(callback), false});
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float time, std::function<void()> callback) {
    auto c = core_.lock();
    if (auto* s = Seq(c); s && s->Editable()) {
        float at = std::isfinite(time) && time > 0 ? time : 0.0f;
        s->items.push_back({at, nullptr, std::move(callback), false});
        s->duration = std::max(s->duration, at);
    }
    return *this;
}

} // namespace engine
