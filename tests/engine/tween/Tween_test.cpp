/*
 * Checks the tween system by stepping a real engine and looking at what was written and called
 * back. Most tests create tweens on a Probe or on captured locals, advance time with RunFrames or
 * RunSeconds at a given rate, then compare final values, callback order and the manager's active
 * count. TweenManager and Time are reached through static calls, so tests share the time scale and
 * must put it back. The last test starts its tween inside a physics step and lets that tween
 * change the very clock it runs on.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct TweenTest : ::testing::Test {
    Engine engine;
    // Some tests leave the time scale at 0 part way through; without this a failed assertion there
    // could freeze scaled tweens in later tests.
    void TearDown() override { Time::SetTimeScale(1); }
};

// Records every value a tween writes and its callbacks, in order.
struct Probe {
    float value = 0;
    std::vector<float> writes;
    std::vector<std::string> events;
    // The callbacks hold this, so a Probe must stay at the same address for as long as its tween
    // can run. The start value is not passed in: it comes from value through the getter.
    Tween Make(float end, float duration) {
        return Tween::To([this] { return value; },
                         [this](float v) {
                             value = v;
                             writes.push_back(v);
                         },
                         end, duration)
            .OnStart([this] { events.push_back("start"); })
            .OnComplete([this] { events.push_back("complete"); })
            .OnKill([this] { events.push_back("kill"); });
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

} // namespace

TEST(Ease, EveryCurveMeetsItsEndsExactly) {
    // Stepping through the enum by number covers each curve between the two named ends, including
    // one added between them later.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutFlash); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(0.0f, EaseValue(e, 0.0f)) << ToString(e);
        EXPECT_EQ(1.0f, EaseValue(e, 1.0f)) << ToString(e);
        float mid = EaseValue(e, 0.5f);
        EXPECT_TRUE(std::isfinite(mid)) << ToString(e);
        // Names must survive the round trip to text and back; the checks after the loop add that
        // case is ignored and an unknown name gives no value.
        EXPECT_EQ(e, ParseEase(ToString(e))) << ToString(e);
    }
    EXPECT_EQ(Ease::InOutSine, ParseEase("inoutsine"));
    EXPECT_FALSE(ParseEase("Wobble").has_value());
    // Spot values of the usual shapes.
    EXPECT_FLOAT_EQ(0.75f, EaseValue(Ease::OutQuad, 0.5f));
    // 0.5 cubed is 0.125, and OutQuad above is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(0.125f, EaseValue(Ease::InCubic, 0.5f));
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);      // pulls back first
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);     // overshoots
    EXPECT_FLOAT_EQ(0.5f, EaseValue(Ease::InOutSine, 0.5f));
    // A flash with three arrivals goes to the end, back to the start and so on.
    EXPECT_NEAR(1.0f, EaseValue(Ease::Flash, 0.2f, 3), 1e-5f);
    EXPECT_NEAR(0.0f, EaseValue(Ease::Flash, 0.4f, 3), 1e-5f);
}

TEST_F(TweenTest, ValueTweenStartsAfterDelayAndEndsExactlyOnce) {
    Probe p;
    p.value = 2;
    p.Make(10, 1).SetDelay(0.5f).SetEase(Ease::InOutSine);
    engine.RunFrames(20, 60);  // 0.333 s: still waiting
    EXPECT_TRUE(p.writes.empty());
    EXPECT_TRUE(p.events.empty());
    p.value = 4;  // start is read when the delay is over
    // Together with the first 20 frames this is 2 s, past the 0.5 s delay plus 1 s of motion.
    engine.RunFrames(100, 60);
    ASSERT_FALSE(p.writes.empty());
    EXPECT_EQ(10.0f, p.value);
    EXPECT_EQ(10.0f, p.writes.back());
    // The end value may be written only once, so finishing must not repeat the last write.
    EXPECT_EQ(1, static_cast<int>(std::count(p.writes.begin(), p.writes.end(), 10.0f)));
    EXPECT_EQ((std::vector<std::string>{"start", "complete", "kill"}), p.events);
    EXPECT_EQ(0u, TweenManager::ActiveCount());
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    Probe scaled, unscaled, fixed;
    scaled.Make(1, 1);
    unscaled.Make(1, 1).SetUpdate(true);
    fixed.Make(1, 1).SetUpdate(TweenUpdate::Fixed);
    Time::SetTimeScale(0);
    // At scale 0 game time stands still and no physics steps come due, so the fixed tween waits as
    // well. Only the one made with SetUpdate(true) moves.
    engine.RunSeconds(2, 60);
    EXPECT_EQ(0.0f, scaled.value);
    EXPECT_EQ(0.0f, fixed.value);
    EXPECT_EQ(1.0f, unscaled.value);
    EXPECT_EQ(1, unscaled.Count("complete"));
    Time::SetTimeScale(1);
    engine.RunSeconds(1.1f, 60);
    EXPECT_EQ(1.0f, scaled.value);
    EXPECT_EQ(1.0f, fixed.value);
}

TEST_F(TweenTest, PhysicsStepTweenCallbacksRunInsideTheStep) {
    std::vector<bool> inStep;
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f)
        .SetUpdate(TweenUpdate::Fixed)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { inStep.push_back(Time::inFixedTimeStep()); })
        .OnComplete([&] { inStep.push_back(Time::inFixedTimeStep()); });
    engine.RunSeconds(0.2f, 60);
    ASSERT_GE(inStep.size(), 5u);  // 0.1 s of 0.02 s steps, plus the completion
    for (bool b : inStep) EXPECT_TRUE(b);
    EXPECT_EQ(1.0f, v);
}

TEST_F(TweenTest, KillByIdStopsOnlyThoseTweens) {
    Probe a, b, c, n;
    a.Make(1, 1).SetId("fade");
    b.Make(1, 1).SetId("fade");
    c.Make(1, 1).SetId("other");
    n.Make(1, 1).SetId(7);
    engine.RunFrames(6, 60);
    EXPECT_EQ(2, TweenManager::Kill("fade"));
    // The first call returned how many it killed; a second finds none left under that id.
    EXPECT_EQ(0, TweenManager::Kill("fade"));
    float aAt = a.value;
    engine.RunSeconds(1.2f, 60);
    // A plain kill freezes the value where it was: the end is not applied and the complete
    // callback does not run.
    EXPECT_EQ(aAt, a.value);
    EXPECT_EQ(0, a.Count("complete"));
    EXPECT_EQ(1, a.Count("kill"));
    EXPECT_EQ(1.0f, c.value);
    EXPECT_EQ(1.0f, n.value);

    // Kill with complete applies the end first; object ids are instance ids.
    Probe d;
    GameObject* go = GameObject::Create("holder");
    d.Make(5, 1).SetId(TweenId(go));
    EXPECT_TRUE(TweenManager::IsTweening(go->GetInstanceID()));
    // No frame has run yet, so completing has to supply the start callback too, before the end
    // value, complete and kill.
    EXPECT_EQ(1, TweenManager::Kill(TweenId(go), true));
    EXPECT_EQ(5.0f, d.value);
    EXPECT_EQ((std::vector<std::string>{"start", "complete", "kill"}), d.events);
}

TEST_F(TweenTest, CompleteDuringDelayRunsStartThenEndThenComplete) {
    Probe p;
    p.Make(3, 1).SetDelay(2).OnUpdate([&] { p.events.push_back("update " + std::to_string(int(p.value))); });
    engine.RunFrames(3, 60);
    p.value = 1;
    p.events.clear();
    TweenManager::Complete(TweenId());  // an empty id matches nothing
    EXPECT_TRUE(p.events.empty());
    GameObject* go = GameObject::Create("t");
    // Same tween through its target this time.
    Probe q;
    // The callback reads q.value, so "update 3" proves the end value is written before OnUpdate
    // runs.
    q.Make(3, 1).SetDelay(2).SetTarget(go).OnUpdate([&] { q.events.push_back("update " + std::to_string(int(q.value))); });
    EXPECT_EQ(1, TweenManager::CompleteTarget(go));
    EXPECT_EQ((std::vector<std::string>{"start", "update 3", "complete", "kill"}), q.events);
    // Running on shows that the finished tween does not complete a second time.
    engine.RunSeconds(1, 60);
    EXPECT_EQ(1, q.Count("complete"));
}

TEST_F(TweenTest, KillOrCompleteFromInsideOwnCallbacksIsSafe) {
    Probe k;
    Tween kt;
    int updates = 0;
    // The lambda holds kt by reference; kt is assigned before any frame runs, so the callback
    // finds the real handle.
    kt = k.Make(1, 1).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 3) kt.Kill();
    });
    engine.RunSeconds(1.5f, 60);
    EXPECT_EQ(3, updates);
    EXPECT_EQ(0, k.Count("complete"));
    EXPECT_EQ(1, k.Count("kill"));

    // A callback that kills every tween, itself included, while others are updating.
    Probe all, later;
    // This tween updates first and kills the other before its turn, so later gets its kill
    // callback without ever writing a value.
    all.Make(1, 10).OnUpdate([] { TweenManager::KillAll(); });
    later.Make(1, 10);
    engine.RunSeconds(0.5f, 60);
    EXPECT_EQ(1, all.Count("kill"));
    EXPECT_EQ(1, later.Count("kill"));
    EXPECT_TRUE(later.writes.empty());
    EXPECT_EQ(0u, TweenManager::ActiveCount());
}

TEST_F(TweenTest, CompleteFromOwnUpdateRunsCompleteOnce) {
    Probe c;
    Tween ct;
    // Completing a tween also runs its update callback, as the delayed case above shows, so this
    // lambda may be entered again from within itself. The events must still hold one complete and
    // one kill.
    ct = c.Make(1, 1).OnUpdate([&] { ct.Complete(); });
    engine.RunSeconds(1.5f, 60);
    EXPECT_EQ(1.0f, c.value);
    EXPECT_EQ((std::vector<std::string>{"start", "complete", "kill"}), c.events);
}

TEST_F(TweenTest, TweenDiesWithItsTargetButNotWithDeactivation) {
    GameObject* go = GameObject::Create("box");
    Transform* t = go->transform();
    bool killed = false;
    DOLocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnKill([&] { killed = true; });
    engine.RunSeconds(0.25f, 60);
    go->SetActive(false);
    engine.RunSeconds(0.25f, 60);
    // Linear motion to 10 over 1 s reaches 5 after two quarter seconds. The 0.2 margin is a little
    // over one frame of travel, 10 / 60 = 0.167.
    EXPECT_NEAR(5.0f, t->localPosition().x, 0.2f);  // kept running while inactive
    Destroy(go);
    engine.RunFrame(1 / 60.0f);
    engine.RunSeconds(1, 60);  // the setter would touch freed memory here
    EXPECT_TRUE(killed);
    EXPECT_EQ(0u, TweenManager::ActiveCount());
}

TEST_F(TweenTest, Loops) {
    struct Case {
        LoopType type;
        int loops;
        float end;
        int stepCompletes;
    };
    // Each loop covers 0 to 2. Restart ends at 2 whatever the count; Yoyo ends at 0 after two
    // loops and at 2 after three; Incremental adds 2 per loop and ends at 6. The last loop counts
    // as a step too.
    for (Case k : {Case{LoopType::Restart, 3, 2, 3}, Case{LoopType::Yoyo, 2, 0, 2}, Case{LoopType::Yoyo, 3, 2, 3},
                   Case{LoopType::Incremental, 3, 6, 3}}) {
        float v = 0;
        int steps = 0;
        Tween::To([&] { return v; }, [&](float x) { v = x; }, 2, 0.5f).SetLoops(k.loops, k.type).OnStepComplete([&] {
            ++steps;
        });
        engine.RunSeconds(2, 60);
        EXPECT_EQ(k.end, v) << static_cast<int>(k.type) << " x" << k.loops;
        EXPECT_EQ(k.stepCompletes, steps) << static_cast<int>(k.type) << " x" << k.loops;
    }
}

TEST_F(TweenTest, EndlessSpinKeepsTurningAndCompleteLeavesIt) {
    GameObject* go = GameObject::Create("spinner");
    Tween spin = DOLocalRotate(go->transform(), {0, 0, -360}, 1, RotateMode::FastBeyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    // These 135 frames turn 6 degrees each, so the 1.5 degree margin below would expose a single
    // lost or extra frame, for example at a loop boundary.
    engine.RunSeconds(2.25f, 60);
    // 2.25 turns clockwise: z reads 270 (-90 wrapped).
    EXPECT_NEAR(270.0f, go->transform()->localEulerAngles().z, 1.5f);
    // An endless tween has no final value to jump to, so Complete leaves it running and only Kill
    // ends it.
    spin.Complete();
    EXPECT_TRUE(spin.IsActive());
    spin.Kill();
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
    GameObject* go = GameObject::Create("r");
    go->transform()->SetLocalEulerAngles({0, 350, 0});
    std::vector<float> ys;
    // From 350 to 10 is 20 degrees forward through 0, or 340 back. The default mode must pick the
    // 20; the spin test above asks for full turns with FastBeyond360 instead.
    DOLocalRotate(go->transform(), {0, 10, 0}, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        ys.push_back(go->transform()->localEulerAngles().y);
    });
    engine.RunSeconds(0.6f, 60);
    for (float y : ys) EXPECT_TRUE(y >= 349.9f || y <= 10.1f) << y;  // never through 180
    EXPECT_NEAR(10.0f, go->transform()->localEulerAngles().y, 1e-3f);
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
    GameObject* go = GameObject::Create("p");
    Transform* t = go->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale({2, 2, 2});
    float maxOff = 0;
    DOShakePosition(t, 0.5f, 10).OnUpdate([&] { maxOff = std::max(maxOff, Vec::Distance(t->localPosition(), {1, 2, 3})); });
    DOPunchScale(t, Vector3(0.5f), 0.4f, 6);
    engine.RunSeconds(0.7f, 60);
    EXPECT_GT(maxOff, 1.0f);
    // Strength 10 may act on all three axes at once, so the farthest offset is 10 times the square
    // root of 3, about 17.3. The lower bound shows that it really shook.
    EXPECT_LE(maxOff, 10.0f * std::sqrt(3.0f) + 1e-3f);
    // Compared exactly: both effects must put back the stored start, not merely fade to something
    // near it.
    EXPECT_EQ(Vector3(1, 2, 3), t->localPosition());
    EXPECT_EQ(Vector3(2, 2, 2), t->localScale());
}

TEST_F(TweenTest, DelayedCallRepeatsUntilKilled) {
    int calls = 0;
    Tween d = Tween::DelayedCall(0.5f, [&] { ++calls; }).SetLoops(-1).SetId("tip");
    Time::SetTimeScale(0);  // unscaled by default
    engine.RunSeconds(1.6f, 60);
    // Calls fall at 0.5, 1.0 and 1.5 s; the next would be due at 2.0.
    EXPECT_EQ(3, calls);
    TweenManager::Kill("tip");
    engine.RunSeconds(1, 60);
    EXPECT_EQ(3, calls);

    int once = 0;
    // The false makes this call follow scaled time, so its 0.2 s do not begin to pass until the
    // scale returns to 1.
    Tween::DelayedCall(0.2f, [&] { ++once; }, false);
    engine.RunSeconds(1, 60);
    EXPECT_EQ(0, once);  // scaled, time scale 0
    Time::SetTimeScale(1);
    engine.RunSeconds(0.3f, 60);
    EXPECT_EQ(1, once);
}

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    std::vector<std::pair<std::string, float>> log;
    float a = 0, b = 0, c = 0;
    auto at = [&](const char* what) { log.emplace_back(what, Time::time()); };
    Tween ta = Tween::To([&] { return a; }, [&](float x) { a = x; }, 1, 0.5f).OnComplete([&] { at("a"); });
    Tween tb = Tween::To([&] { return b; }, [&](float x) { b = x; }, 1, 0.25f).OnStart([&] { at("b start"); });
    Tween tc = Tween::To([&] { return c; }, [&](float x) { c = x; }, 1, 0.5f).OnStart([&] { at("c start"); });
    TweenSequence s = Tween::Sequence();
    // The timeline is a from 0 to 0.5, b beside it from 0 to 0.25, a gap up to 0.75, then the
    // callback, and c from 0.75 to 1.25. The callback and c share a moment, so their logged order
    // must follow the order of appending.
    s.Append(ta).Join(tb).AppendInterval(0.25f).AppendCallback([&] { at("callback"); }).Append(tc);
    s.OnComplete([&] { at("done"); });
    EXPECT_EQ(1u, TweenManager::ActiveCount());  // the children run inside the sequence
    engine.RunSeconds(2, 60);
    ASSERT_EQ(5u, log.size());
    EXPECT_EQ("b start", log[0].first);
    EXPECT_NEAR(0.0f, log[0].second, 0.02f);
    EXPECT_EQ("a", log[1].first);
    EXPECT_NEAR(0.5f, log[1].second, 0.02f);
    EXPECT_EQ("callback", log[2].first);
    EXPECT_NEAR(0.75f, log[2].second, 0.02f);
    EXPECT_EQ("c start", log[3].first);
    EXPECT_EQ("done", log[4].first);
    EXPECT_NEAR(1.25f, log[4].second, 0.02f);
    EXPECT_EQ(1.0f, c);

    // Completing a sequence runs every child and callback to its end, in order.
    log.clear();
    float d = 0;
    TweenSequence s2 = Tween::Sequence();
    s2.AppendCallback([&] { at("first"); })
        .Append(Tween::To([&] { return d; }, [&](float x) { d = x; }, 4, 1))
        .AppendCallback([&] { at("last"); });
    // No frame has run for this sequence, so one call has to carry it through both callbacks and
    // the tween between them.
    s2.Complete();
    EXPECT_EQ(4.0f, d);
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("last", log[1].first);
    // A running sequence refuses new members.
    TweenSequence s3 = Tween::Sequence();
    s3.AppendInterval(1);
    engine.RunFrames(2, 60);
    Tween late = Tween::To([&] { return d; }, [&](float x) { d = x; }, 0, 1);
    // Refusing late must not harm it: it stays a tween of its own, and the active count of 2 is s3
    // plus late.
    s3.Append(late);
    EXPECT_TRUE(late.IsActive());
    EXPECT_EQ(2u, TweenManager::ActiveCount());
}

TEST_F(TweenTest, CustomCurveAndDefaultEase) {
    float v = 0;
    std::vector<float> seen;
    Tween::To([&] { return v; }, [&](float x) { v = x; seen.push_back(x); }, 10, 1)
        .SetEase(AnimationCurve::Linear(0, 0, 1, 1));
    engine.RunSeconds(0.5f, 60);
    EXPECT_NEAR(5.0f, v, 0.2f);

    float w = 0;
    Tween::To([&] { return w; }, [&](float x) { w = x; }, 1, 1);
    engine.RunSeconds(0.5f, 60);
    EXPECT_NEAR(0.75f, w, 0.02f);  // OutQuad by default
}

TEST(TweenEngine, AnEngineGoingAwayTakesItsTweens) {
    int writes = 0;
    {
        Engine first;
        // Lasting 10 s, this tween is far from done when its engine is destroyed, so only the
        // engine's end can remove it.
        Tween::To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 10);
        first.RunFrames(2, 60);
        EXPECT_EQ(1u, TweenManager::ActiveCount());
    }
    EXPECT_EQ(0u, TweenManager::ActiveCount());
    Engine second;
    int before = writes;
    second.RunFrames(5, 60);
    // The second engine must not go on driving a tween made under the first.
    EXPECT_EQ(before, writes);
    Tween::To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 10);
    second.RunFrames(5, 60);
    // A new tween works normally under the second engine, with one write per frame from the first
    // frame on.
    EXPECT_EQ(before + 5, writes);
}

namespace {

// Starts, from inside a physics step, a slow motion that runs on physics steps: the time
// scale and the step length follow a value tween, as the race camera's knock-away shot does.
struct SlowMotionStarter : Component {
    int stepsBeforeStart = 7;
    // Negative means not reached yet; the test relies on this to tell whether the slow motion ever
    // finished.
    double startedAt = -1, endedAt = -1;
    void FixedUpdate() override {
        // Passes on the seventh step only. Later steps take the counter below zero, which also
        // returns, so the slow motion starts once.
        if (--stepsBeforeStart != 0) return;
        startedAt = Time::realtimeAsDouble();
        // Slowed at once, within this step, with the rest of the frame's time still pending.
        Time::SetTimeScale(0.02f);
        // The step shrinks by the same factor as the time scale, here to 0.0004 s, so a step still
        // takes 0.02 s of real time. Changing only the scale would make steps 50 times rarer in
        // real time.
        Time::SetFixedDeltaTime(0.02f * 0.02f);
        Tween::Value(0.02f, 0.1f, 0.1f, [](float v) {
            Time::SetTimeScale(v);
            Time::SetFixedDeltaTime(0.02f * v);
        })
            .SetEase(Ease::Linear)
            .SetUpdate(TweenUpdate::Fixed)
            .OnComplete([this] {
                endedAt = Time::realtimeAsDouble();
                Time::SetTimeScale(1);
                Time::SetFixedDeltaTime(0.02f);
            });
    }
};

} // namespace

// Real time is game time divided by the scale. With the scale at 0.02 + 0.8t, summing 1 / scale
// over 0.1 s gives 1.25 times ln(0.1 / 0.02).
TEST(TweenFixedStep, SlowMotionOnPhysicsStepsLastsItsRealTimeAtAnyFrameRate) {
    // From 0.02 to 0.1 linearly over 0.1 s of game time: (1 / 0.8) ln 5 = 2.01 s of real time.
    const double expected = 1.25 * std::log(5.0);
    // At 30 fps a frame is longer than the 0.02 s step and may hold two; at 144 fps it is shorter
    // and many frames hold none. The length must agree in both cases.
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        Engine engine;
        auto* go = GameObject::Create("Starter");
        auto* starter = go->AddComponent<SlowMotionStarter>();
        // Seven steps take about 0.14 s and the slow motion about 2 s more, so 4 s leaves ample
        // room.
        engine.RunSeconds(4, fps);
        ASSERT_GE(starter->endedAt, 0) << fps;
        // Within a frame or two of the real length at every rate.
        EXPECT_NEAR(expected, starter->endedAt - starter->startedAt, 2.5 / fps + 0.02) << fps << " fps";
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
    }
}
