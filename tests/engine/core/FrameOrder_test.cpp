/*
 * Records the order in which one frame runs its phases, and counts how many fixed steps a stretch
 * of time produces. A recording component, phase hooks, resumed sequences and a queued callback
 * append names to one shared list, which is compared with the full expected sequence. The ordering
 * test needs two frames: the first starts the waits, the second shows where they resume.
 */
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by hooks, component methods and sequences, so the tests that read it clear it first.
std::vector<std::string> g_order;

struct Recorder : Component {
    void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
    void Update() override {
        g_order.push_back("Update");
        // Only the first frame starts the waits, so a second frame shows them resuming without new
        // ones mixed in.
        if (Time::frameCount() == 1) {
            // The sequence lambdas capture nothing and reach g_order as a global, so a resumed
            // body does not depend on Update's finished stack frame.
            StartSequence(Seq([]() -> Sequence {
                co_await NextFixedStep();
                g_order.push_back("seq:fixed");
            }));
            StartSequence(Seq([]() -> Sequence {
                co_await EndOfFrame();
                g_order.push_back("seq:endOfFrame");
            }));
            StartSequence(Seq([]() -> Sequence {
                co_await NextFrame();
                g_order.push_back("seq:nextFrame");
            }));
            MainThreadDispatcher::Enqueue([] { g_order.push_back("dispatcher"); });
        }
    }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
};

TEST(FrameOrder, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
    g_order.clear();
    Engine engine;
    // A hook stays registered only while its handle is held, so the handles are kept here until
    // the test ends.
    std::vector<HookHandle> hooks;
    for (auto [phase, name] : std::vector<std::pair<Phase, const char*>>{{Phase::Input, "hook:Input"},
                                                                          {Phase::FixedTweens, "hook:FixedTweens"},
                                                                          {Phase::Physics, "hook:Physics"},
                                                                          {Phase::Tweens, "hook:Tweens"},
                                                                          {Phase::PostLateUpdate, "hook:PostLate"},
                                                                          {Phase::Render, "hook:Render"},
                                                                          {Phase::EndOfFrame, "hook:EndOfFrame"}})
        hooks.push_back(engine.AddHook(phase, [n = std::string(name)] { g_order.push_back(n); }));
    GameObject::Create("r")->AddComponent<Recorder>();
    // 0.02 s is exactly one default fixed step, which is why the expected list holds a single
    // FixedUpdate.
    engine.RunFrame(0.02f);  // frame 1: sequences are started from Update
    g_order.clear();
    engine.RunFrame(0.02f);  // frame 2: each wait resumes at its point
    // "seq:endOfFrame" is absent because that wait already finished in frame 1, before the list
    // was cleared.
    EXPECT_EQ(g_order, (std::vector<std::string>{"hook:Input", "FixedUpdate", "hook:FixedTweens", "hook:Physics",
                                                 "seq:fixed", "dispatcher", "Update", "seq:nextFrame", "hook:Tweens",
                                                 "LateUpdate", "hook:PostLate", "hook:Render", "hook:EndOfFrame"}));
}

TEST(FrameOrder, EndOfFrameWaitResumesInTheSameFrame) {
    g_order.clear();
    Engine engine;
    GameObject::Create("r")->AddComponent<Recorder>();
    // Even a frame of zero length must reach its end and resume the wait.
    engine.RunFrame(0.0f);
    auto it = std::find(g_order.begin(), g_order.end(), "seq:endOfFrame");
    EXPECT_NE(it, g_order.end());
}

TEST(FrameOrder, FixedStepsFollowScaledTimeWithACap) {
    Engine engine;
    struct Count : Component {
        int n = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++n;
            // Inside FixedUpdate deltaTime() reads as the fixed step, not as the length of the
            // rendered frame.
            dt = Time::deltaTime();
        }
    };
    auto* c = GameObject::Create("c")->AddComponent<Count>();
    engine.RunSeconds(1.0f, 60);
    // One second in steps of 0.02 s is 50; the tolerance of one absorbs float rounding in the
    // accumulated time.
    EXPECT_NEAR(c->n, 50, 1);
    EXPECT_FLOAT_EQ(c->dt, 0.02f);
    // A long frame is capped by the maximum delta time (1/3 s -> 16 steps).
    c->n = 0;
    // Without the cap 2 s would run 100 steps; 1/3 s divided by 0.02 s gives 16.7, so 16 whole
    // ones.
    engine.RunFrame(2.0f);
    EXPECT_NEAR(c->n, 16, 1);
    // Time scale 0 stops the steps; changing the step length applies at once.
    c->n = 0;
    Time::SetTimeScale(0);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(c->n, 0);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.01f);
    engine.RunSeconds(1.0f, 50);
    EXPECT_NEAR(c->n, 100, 1);
    // Refused nonsense keeps the old values.
    Time::SetFixedDeltaTime(0);
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

} // namespace
