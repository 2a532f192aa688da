#pragma once
// A timeline of tweens and callbacks that runs as one tween. Build it before it starts
// (the first update after its delay): appending to a running sequence is refused with a
// warning. A tween placed in a sequence leaves the manager's own list: it is advanced,
// killed and completed through the sequence (its own delay and finite loops count as part
// of its span; an endless tween runs a single loop there). Sequences run linearly (no
// ease) and play once (SetLoops is ignored with a warning). Main thread only.
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    // After everything appended so far.
    TweenSequence& Append(const Tween& tween);
    // At the same start as the last appended or inserted tween.
    TweenSequence& Join(const Tween& tween);
    // At `time` seconds from the sequence's start.
    TweenSequence& Insert(float time, const Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    // Pushes everything placed so far later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float time, std::function<void()> callback);
};

} // namespace engine
