#include "engine/core/Engine.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct Listener : Component {
    Subscription sub;
    int heard = 0;
};

// A subscription removes its handler when it goes, however it goes, and never reaches
// an event that went first.
TEST(EventTest, ASubscriptionRemovesItsHandlerWhenItGoes) {
    Event<int> e;
    int a = 0, b = 0;
    {
        Subscription sa = e.Subscribe([&](int v) { a += v; });
        Subscription sb = e.Subscribe([&](int v) { b += v; });
        e.Invoke(1);
        sb.Reset();
        EXPECT_FALSE(sb.active());
        e.Invoke(1);
        Subscription moved = std::move(sa);
        EXPECT_TRUE(moved.active());
        e.Invoke(1);
    }
    e.Invoke(1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(e.Empty());

    auto gone = std::make_unique<Event<>>();
    Subscription outlives = gone->Subscribe([] {});
    gone.reset();
    EXPECT_FALSE(outlives.active());
    outlives.Reset();  // the event is gone: nothing to touch
}

// Held by a component, the handler goes with the component; a copy of the component
// does not take over the original's handler.
TEST(EventTest, ASubscriptionMemberGoesWithItsOwnerAndIsNotCopied) {
    Engine engine;
    Event<> ping;
    auto* l = GameObject::Create("listener")->AddComponent<Listener>();
    Ref<Listener> self(l);
    l->sub = ping.Subscribe([self] {
        if (Listener* x = self.get()) ++x->heard;
    });
    GameObject* copy = Instantiate(l->gameObject());
    EXPECT_FALSE(copy->GetComponent<Listener>()->sub.active());
    ping.Invoke();
    EXPECT_EQ(ping.Count(), 1u);
    EXPECT_EQ(l->heard, 1);
    DestroyImmediate(l->gameObject());
    EXPECT_TRUE(ping.Empty());
}

// A handler added with an owner is skipped and dropped once that owner is destroyed.
TEST(EventTest, AHandlerTiedToAnOwnerIsDroppedOnceTheOwnerIsGone) {
    Engine engine;
    Event<int> e;
    GameObject* owner = GameObject::Create("owner");
    int calls = 0, free = 0;
    e.Add(owner, [&](int) { ++calls; });
    e.Add([&](int) { ++free; });
    EXPECT_EQ(e.Add(nullptr, [&](int) { ++calls; }), 0u);
    e.Invoke(0);
    Destroy(owner);
    e.Invoke(0);  // destroyed at the end of the frame only: still there
    engine.RunFrames(1);
    e.Invoke(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(free, 3);
    EXPECT_EQ(e.Count(), 1u);
}

// A copied event carries its handlers; the copy's are its own.
TEST(EventTest, ACopiedEventKeepsItsHandlersApartFromTheOriginal) {
    Event<> a;
    int n = 0;
    Subscription s = a.Subscribe([&] { ++n; });
    Event<> b = a;
    s.Reset();
    a.Invoke();
    b.Invoke();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(b.Count(), 1u);
}

} // namespace
