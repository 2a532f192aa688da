#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The live tweens of one engine, owned by it: they go with that engine's run.
struct TweenState final : EngineSubsystem {
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    int updating = 0;
    HookHandle fixedHook, frameHook;
    ~TweenState() override {
        // Out of the list first: a tween's last callbacks may ask the manager.
        auto dropped = std::move(tweens);
        tweens.clear();
    }
};

Ease g_defaultEase = Ease::OutQuad;  // a setting of the program, kept across engines

// The running engine's tweens, made with its frame hooks on first use; without an
// engine, tweens that only Update (benchmarks, tools) moves.
TweenState& S() {
    Engine* e = Engine::Current();
    if (!e) {
        static TweenState detached;
        return detached;
    }
    if (TweenState* s = e->Find<TweenState>()) return *s;
    TweenState* s = e->Install(std::make_unique<TweenState>());
    s->fixedHook = e->AddHook(Phase::FixedTweens, [] { TweenManager::Update(TweenUpdate::Fixed, Time::deltaTime()); });
    s->frameHook = e->AddHook(Phase::Tweens, [] {
        TweenManager::Update(TweenUpdate::Scaled, Time::deltaTime());
        TweenManager::Update(TweenUpdate::Unscaled, Time::unscaledDeltaTime());
    });
    return *s;
}

bool TopLevel(const detail::TweenCore& c) { return c.alive() && !c.parent; }

void Compact() {
    auto& v = S().tweens;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& c) { return c->killed || c->finished || c->parent; }),
            v.end());
}

// Visits top-level live tweens by index, so callbacks may add tweens meanwhile.
template <typename Pred, typename Fn>
int ForMatching(Pred pred, Fn fn) {
    auto& s = S();
    ++s.updating;
    int found = 0;
    for (size_t i = 0, n = s.tweens.size(); i < n; ++i) {
        auto c = s.tweens[i];  // a callback may drop the manager's last reference
        if (!TopLevel(*c) || !pred(*c)) continue;
        ++found;
        fn(*c);
    }
    if (--s.updating == 0) Compact();
    return found;
}

} // namespace

void TweenManager::EnsureInstalled() {
    if (Engine::Current()) S();
}

Ease TweenManager::defaultEase() { return g_defaultEase; }
void TweenManager::SetDefaultEase(Ease ease) { g_defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

void TweenManager::Add(const std::shared_ptr<detail::TweenCore>& core) {
    S().tweens.push_back(core);
}

void TweenManager::Adopt(const std::shared_ptr<detail::TweenCore>&) {
    // The core's parent is set; the next compaction drops it from the top-level list.
    if (S().updating == 0) Compact();
}

void TweenManager::Update(TweenUpdate kind, float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    auto& s = S();
    ++s.updating;
    for (size_t i = 0, n = s.tweens.size(); i < n; ++i) {
        detail::TweenCore* c = s.tweens[i].get();  // kept alive: nothing is erased mid-pass
        if (c->update != kind || !TopLevel(*c)) continue;
        c->Goto(c->position + dt);
    }
    if (--s.updating == 0) Compact();
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    if (id.empty()) return 0;
    return ForMatching([&](const detail::TweenCore& c) { return c.id == id; },
                       [&](detail::TweenCore& c) {
                           if (complete) c.Complete();
                           c.Kill();
                       });
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return ForMatching([&](const detail::TweenCore& c) { return c.hasTarget && c.target.GetObject() == target; },
                       [&](detail::TweenCore& c) {
                           if (complete) c.Complete();
                           c.Kill();
                       });
}

int TweenManager::Complete(const TweenId& id) {
    if (id.empty()) return 0;
    return ForMatching([&](const detail::TweenCore& c) { return c.id == id && !c.infinite(); },
                       [](detail::TweenCore& c) { c.Complete(); });
}

int TweenManager::CompleteTarget(const Object* target) {
    if (!target) return 0;
    return ForMatching(
        [&](const detail::TweenCore& c) { return c.hasTarget && c.target.GetObject() == target && !c.infinite(); },
        [](detail::TweenCore& c) { c.Complete(); });
}

void TweenManager::KillAll(bool complete) {
    ForMatching([](const detail::TweenCore&) { return true; },
                [&](detail::TweenCore& c) {
                    if (complete) c.Complete();
                    c.Kill();
                });
}

bool TweenManager::IsTweening(const TweenId& id) {
    if (id.empty()) return false;
    for (auto& c : S().tweens)
        if (TopLevel(*c) && c->id == id) return true;
    return false;
}

bool TweenManager::IsTweeningTarget(const Object* target) {
    if (!target) return false;
    for (auto& c : S().tweens)
        if (TopLevel(*c) && c->hasTarget && c->target.GetObject() == target) return true;
    return false;
}

size_t TweenManager::ActiveCount() {
    size_t n = 0;
    for (auto& c : S().tweens)
        if (TopLevel(*c)) ++n;
    return n;
}

} // namespace engine
