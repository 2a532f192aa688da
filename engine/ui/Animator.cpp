/*
 * Keeps named states in a list and plays one at a time on a single clock. Play resets the clock
 * and runs the motion at 0 before reporting a change; Update then advances the clock by scaled
 * delta time and runs the motion again.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

// Reusing a name replaces that state in place, so it keeps its position, which matters when the
// first state is the default.
void Animator::AddState(std::string name, Motion motion, float length, bool loop) {
    for (auto& s : states_)
        if (s.name == name) {
            s.motion = MotionBox(std::move(motion));
            s.length = length;
            s.loop = loop;
            return;
        }
    states_.push_back({std::move(name), MotionBox(std::move(motion)), length, loop});
}

const Animator::State* Animator::Find(std::string_view name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::Play(std::string_view state) {
    if (!Find(state)) {
        Log::Warning("[Animator] no state '" + std::string(state) + "' on " + name());
        return false;
    }
    // Compared before `current_` is overwritten; replaying the current state restarts it without
    // raising the event.
    bool changed = current_ != state;
    current_ = std::string(state);
    time_ = 0;
    Apply();
    if (changed) onStateChanged.Invoke(current_);
    return true;
}

float Animator::normalizedTime() const {
    const State* s = Find(current_);
    if (!s || s->length <= 0) return 0;
    return time_ / s->length;
}

void Animator::Apply() {
    const State* s = Find(current_);
    if (!s || !s->motion.fn) return;
    float t = time_;
    // With length 2 and 5 s elapsed, a looping state gets 1 and a non-looping one stays at 2;
    // length 0 passes the raw time.
    if (s->length > 0) t = s->loop ? std::fmod(time_, s->length) : std::min(time_, s->length);
    std::shared_ptr<const Motion> m = s->motion.fn;  // the motion may add or replace states
    (*m)(*this, t);
}

void Animator::OnEnable() {
    std::string start = !defaultState.empty() ? defaultState : (states_.empty() ? "" : states_.front().name);
    if (!start.empty()) Play(start);
}

void Animator::Update() {
    if (current_.empty()) return;
    float dt = updateMode == UpdateMode::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt * speed;
    Apply();
}

} // namespace engine
