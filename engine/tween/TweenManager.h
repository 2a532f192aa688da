#pragma once
// The one tween manager: advances the live tweens in the frame and finds them by id or
// target. See Tween.h for the rules tweens follow. The tweens belong to the running
// engine (a subsystem it owns, made with its frame hooks by the platform or on first
// use) and go with it. Main thread only.
#include "engine/tween/Tween.h"

#include <cstddef>

namespace engine {

class TweenManager {
public:
    // The ease of new tweens that set none (Ease::Unset resolves to it).
    // Makes the running engine's tweens and their frame hooks now (the platform does so
    // in its fixed order; otherwise the first tween does).
    static void EnsureInstalled();

    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

    // Kill every top-level tween with this id / on this target; with complete they are
    // completed first. Returns how many were found. Tweens inside sequences are reached
    // through their sequence only.
    static int Kill(const TweenId& id, bool complete = false);
    static int KillTarget(const Object* target, bool complete = false);
    static int Complete(const TweenId& id);
    static int CompleteTarget(const Object* target);
    static void KillAll(bool complete = false);

    static bool IsTweening(const TweenId& id);
    static bool IsTweeningTarget(const Object* target);
    static size_t ActiveCount();

    // Advances every tween of one update kind by dt seconds. The frame hooks call this;
    // tests and benchmarks without an engine may call it directly.
    static void Update(TweenUpdate kind, float dt);

    // -- used by Tween --
    static void Add(const std::shared_ptr<detail::TweenCore>& core);
    // Moves a tween into a sequence (the sequence advances it from then on).
    static void Adopt(const std::shared_ptr<detail::TweenCore>& core);
};

// Kill / complete the tweens on a target (the familiar per-object shortcuts).
inline int DOKill(const Object* target, bool complete = false) { return TweenManager::KillTarget(target, complete); }
inline int DOComplete(const Object* target) { return TweenManager::CompleteTarget(target); }

} // namespace engine
