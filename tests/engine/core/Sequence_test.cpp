/*
 * Pins down when a coroutine Sequence runs relative to engine frames. A component starts it, it
 * executes at once up to its first wait, and the frames pumped by the test resume it; progress is
 * recorded in captured locals or the fixture's log. The tests cover waits on time, frames,
 * conditions and other sequences, and the ways a sequence ends early: its object is deactivated or
 * destroyed, or it is stopped explicitly.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <thread>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Owner : Component {};

class SequenceTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in declaration order, so engine must stay above owner: the object is
    // created while the fixture is being constructed.
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    std::vector<std::string> log;
};

TEST_F(SequenceTest, RunsAtOnceUntilTheFirstWait) {
    // A coroutine lambda reads its captures through the closure object, so this closure is a named
    // local that is still alive when the next frame resumes the body.
    auto seq = [&]() -> Sequence {
        log.push_back("a");
        co_await NextFrame();
        log.push_back("b");
    };
    owner->StartSequence(seq());
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SequenceTest, ScaledWaitStopsAtTimeScaleZeroRealtimeDoesNot) {
    bool scaled = false, real = false;
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await Wait(0.5f);
        scaled = true;
    }));
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await WaitRealtime(0.5f);
        real = true;
    }));
    // Both sequences are already waiting when time stops. One second then covers the realtime
    // wait, while the scaled one has gained nothing and still needs its full 0.5 s after the scale
    // returns to 1.
    Time::SetTimeScale(0);
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(scaled);
}

TEST_F(SequenceTest, WaitEndsOnTheFirstFrameWhoseTimeHasPassed) {
    // A negative start makes the lower bound below fail if the sequence never resumes.
    float resumedAt = -1;
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await Wait(0.25f);
        resumedAt = Time::time();
    }));
    engine.RunFrames(60, 60);
    // 0.25 s at 60 fps is frame 15; float sums may land it one frame later, never earlier.
    EXPECT_GE(resumedAt, 0.25f - 1e-4f);
    // The limit is 0.275 s, so a resume on frame 16 (about 0.267 s) passes and one on frame 17
    // (about 0.283 s) fails.
    EXPECT_LE(resumedAt, 0.25f + 1.5f / 60);
}

TEST_F(SequenceTest, NestedSequenceRunsInlineAndResumesItsParent) {
    auto child = [&]() -> Sequence {
        log.push_back("child-start");
        co_await NextFrame();
        log.push_back("child-end");
    };
    owner->StartSequence(Seq([&]() -> Sequence {
        log.push_back("parent-start");
        co_await Seq(child);
        log.push_back("parent-end");
    }));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    engine.RunFrame(1.0f / 60);
    // Child and parent both finish within the same frame: returning to the parent costs no extra
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(SequenceTest, ChildThatNeverWaitsCompletesSynchronously) {
    auto child = [&]() -> Sequence {
        log.push_back("child");
        co_return;
    };
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await Seq(child);
        co_await Seq(child);
        log.push_back("after");
    }));
    // No frame has run, so awaiting a child that never suspends must continue the parent at once,
    // even twice in a row.
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child", "after"}));
}

TEST_F(SequenceTest, DeactivationStopsSequencesDisablingDoesNot) {
    int ticks = 0;
    auto loop = [&]() -> Sequence {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    owner->StartSequence(Seq(loop));
    owner->SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 3);
    owner->gameObject()->SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 3);
    // The count shows the sequence was removed, not paused, which is why reactivating the object
    // adds no ticks.
    EXPECT_EQ(owner->RunningSequenceCount(), 0u);
    // Reactivation does not bring them back, and starting on an inactive object is refused.
    owner->gameObject()->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SequenceTest, StartOnInactiveObjectIsRefused) {
    owner->gameObject()->SetActive(false);
    bool ran = false;
    auto h = owner->StartSequence(Seq([&]() -> Sequence {
        ran = true;
        co_return;
    }));
    EXPECT_FALSE(ran);
    // A refused start still gives a handle that counts as done, so code polling it does not wait
    // forever.
    EXPECT_TRUE(h.IsDone());
}

TEST_F(SequenceTest, StopAllExceptCurrentKeepsTheCaller) {
    int other = 0, self = 0;
    owner->StartSequence(Seq([&]() -> Sequence {
        for (;;) {
            co_await NextFrame();
            ++other;
        }
    }));
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await NextFrame();
        owner->StopAllSequencesExceptCurrent();
        for (;;) {
            co_await NextFrame();
            ++self;
        }
    }));
    engine.RunFrames(4);
    // On frame 1 the first sequence is resumed first and counts once, then the second stops it.
    // Frames 2 to 4 give self its 3, so the numbers depend on sequences resuming in the order they
    // were started.
    EXPECT_EQ(other, 1);
    EXPECT_EQ(self, 3);
}

TEST_F(SequenceTest, StoppingItselfFinishesTheCurrentStepOnly) {
    int after = 0;
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await NextFrame();
        owner->StopAllSequences();
        ++after;  // runs: a stop takes effect at the next wait
        co_await NextFrame();
        ++after;
    }));
    engine.RunFrames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(SequenceTest, WaitingOnAHandleOfAnotherOwner) {
    auto* other = GameObject::Create("other")->AddComponent<Owner>();
    auto h = other->StartSequence(Seq([&]() -> Sequence {
        co_await Wait(0.1f);
        log.push_back("worker");
    }));
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await h;
        log.push_back("waiter");
    }));
    engine.RunSeconds(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"worker", "waiter"}));
}

TEST_F(SequenceTest, StoppedHandleReleasesItsWaiters) {
    auto* other = GameObject::Create("other")->AddComponent<Owner>();
    // The wait far outlasts the two frames below, so only the destruction of its owner can release
    // the waiter.
    auto h = other->StartSequence(Seq([&]() -> Sequence { co_await Wait(100); }));
    bool released = false;
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await h;
        released = true;
    }));
    Destroy(other->gameObject());
    engine.RunFrames(2);
    EXPECT_TRUE(released);
}

TEST_F(SequenceTest, WaitUntilAndFixedStep) {
    bool flag = false, resumed = false;
    int fixedSteps = 0;
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await WaitUntil([&] { return flag; });
        resumed = true;
    }));
    owner->StartSequence(Seq([&]() -> Sequence {
        for (int i = 0; i < 5; ++i) {
            co_await NextFixedStep();
            EXPECT_TRUE(Time::inFixedTimeStep());
            ++fixedSteps;
        }
    }));
    // Two frames of 0.02 s here and one more below give three fixed steps, one per frame. The loop
    // asks for five, so it is still waiting when the test ends.
    engine.RunFrames(2, 50);
    EXPECT_FALSE(resumed);
    // Setting the flag resumes nothing by itself; the condition is polled when a frame runs.
    flag = true;
    engine.RunFrame(0.02f);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(fixedSteps, 3);
}

TEST_F(SequenceTest, TimerReportsElapsedEachFrameAndEnds) {
    std::vector<float> seen;
    bool done = false;
    owner->StartSequence(Seq([&]() -> Sequence {
        co_await Timer(0.1f, [&](float e) { seen.push_back(e); });
        done = true;
    }));
    engine.RunFrames(10, 50);
    EXPECT_TRUE(done);
    ASSERT_FALSE(seen.empty());
    // The last callback gets the full duration, not the overshoot of the final frame, so an effect
    // driven by it ends exactly at its end value. The strict increase checked below also rules out
    // reporting that value twice.
    EXPECT_FLOAT_EQ(seen.back(), 0.1f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

TEST_F(SequenceTest, SequenceQueuedFromAnotherThreadStartsOnItsOwnerNextFrame) {
    bool ran = false;
    std::thread([&] {
        EnqueueSequence(owner, [&ran]() -> Sequence {
            return Seq([&ran]() -> Sequence {
                ran = true;
                co_return;
            });
        });
    }).join();
    // The thread has already been joined, so this would fail if the body had run on it instead of
    // waiting for the engine's frame.
    EXPECT_FALSE(ran);
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(ran);
    // A destroyed owner drops the queued start.
    bool ran2 = false;
    EnqueueSequence(owner, [&ran2]() -> Sequence {
        return Seq([&ran2]() -> Sequence {
            ran2 = true;
            co_return;
        });
    });
    // Destroyed after queuing but before the next frame, so the owner has to be checked when the
    // start is carried out, not only when it is queued.
    DestroyImmediate(owner->gameObject());
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(ran2);
}

TEST_F(SequenceTest, OnceRunsItsContinuationOnce) {
    int n = 0;
    Once once([&] { ++n; });
    // Copies share the fired state. With a flag in each copy, n would reach 2.
    auto copy = once;
    once();
    copy();
    EXPECT_EQ(n, 1);
}

} // namespace
