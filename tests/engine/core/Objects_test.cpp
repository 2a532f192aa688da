/*
 * Exercises object lifetime, copying, templates, parenting and the main-thread queue on a running
 * Engine. Tests set up objects, step frames by hand and then look at what is left, because Destroy
 * and queued actions take effect during a frame and not at the call. Ref handles turn false once
 * their object is gone, so they, and not raw pointers, are used to ask whether something still
 * lives. The last test destroys objects from inside activation hooks.
 */
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace engine;

namespace {

// Holds a reference of each kind, to an object, a component and a transform, plus a plain value,
// so that one copy shows how all of them are carried over.
struct Holder : Component {
    Ref<GameObject> target;
    Ref<Holder> peer;
    Ref<Transform> outside;
    int value = 0;
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class ObjectsTest : public ::testing::Test {
protected:
    // gtest constructs a new fixture for each test, so each one starts with its own Engine.
    Engine engine;
};

TEST_F(ObjectsTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* go = GameObject::Create("victim");
    Ref<GameObject> ref(go);
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim.get());
            // Read in the same Update, straight after Destroy: the victim must still count as
            // alive until the frame ends.
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto* k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim = go;
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(k->sawAliveAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(ObjectsTest, DelayedDestroyFollowsGameTime) {
    Ref<GameObject> ref(GameObject::Create("later"));
    Destroy(ref.get(), 0.5f);
    engine.RunSeconds(0.4f);
    EXPECT_TRUE(ref);
    // With the scale at 0, a whole second of frames adds no game time, so the countdown stays at
    // 0.4 of 0.5 seconds.
    Time::SetTimeScale(0);
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    // 0.4 + 0.2 = 0.6 seconds of game time, past the delay of 0.5.
    engine.RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectsTest, DestroyImmediateInsideUpdateOfAnotherIsSafe) {
    struct Wrecker : Component {
        Ref<GameObject> victim;
        void Update() override {
            // This removes the victim and its child while the engine is still going through the
            // frame's updates, so their Counters vanish from under that pass.
            if (victim) DestroyImmediate(victim.get());
        }
    };
    struct Counter : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    auto* w = GameObject::Create("w")->AddComponent<Wrecker>();
    auto* victim = GameObject::Create("v");
    victim->AddComponent<Counter>();
    GameObject::Create("kid", victim->transform())->AddComponent<Counter>();
    w->victim = victim;
    engine.RunFrames(3);
    EXPECT_FALSE(w->victim);
    EXPECT_EQ(FindObjectsOfType<Counter>(true).size(), 0u);
    // Just the wrecker's own object remains; the child went with its parent.
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(ObjectsTest, DestroyingAParentRunsEveryOnDestroyOnce) {
    auto* root = GameObject::Create("root");
    auto* a = root->AddComponent<Holder>();
    auto* kid = GameObject::Create("kid", root->transform())->AddComponent<Holder>();
    int* ra = &a->destroyed;
    int before = 0;
    (void)before;
    // Counts into a variable of the test, because a counter inside the component could not be read
    // after the component is destroyed.
    struct Watch : Component {
        int* counter = nullptr;
        void OnDestroy() override { ++*counter; }
    };
    int calls = 0;
    kid->gameObject()->AddComponent<Watch>()->counter = &calls;
    (void)ra;
    Destroy(root);
    // The second request arrives before the first has taken effect and must not lead to a second
    // OnDestroy. The watched component sits on the child, so it is reached through the parent.
    Destroy(root);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ObjectsTest, InstantiateCopiesTheTreeAndRepointsInnerRefs) {
    auto* outsider = GameObject::Create("outsider");
    auto* root = GameObject::Create("car");
    root->SetTag("Player");
    root->SetLayer(8);
    root->transform()->SetPosition({1, 2, 3});
    auto* wheel = GameObject::Create("wheel", root->transform());
    wheel->transform()->SetLocalPosition({0.5f, 0, 1});
    auto* h = root->AddComponent<Holder>();
    auto* wh = wheel->AddComponent<Holder>();
    // target and peer point inside the tree that gets copied, outside points out of it; the copy
    // must treat the two kinds differently.
    h->target = wheel;
    h->peer = wh;
    h->outside = outsider->transform();
    h->value = 42;
    // Switched off before copying, so the check on the copied wheel tests its own active flag and
    // not the default.
    wheel->SetActive(false);

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "car(Clone)");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 42);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyWheel = copy->transform()->GetChild(0)->gameObject();
    // The copied reference must lead to the copy's own wheel; one still aimed at the original
    // would let the two cars change each other.
    EXPECT_EQ(ch->target.get(), copyWheel);
    EXPECT_EQ(ch->peer.get(), copyWheel->GetComponent<Holder>());
    EXPECT_EQ(ch->outside.get(), outsider->transform());  // outside the tree: unchanged
    EXPECT_FALSE(copyWheel->activeSelf());
    EXPECT_EQ(copyWheel->transform()->localPosition(), Vector3(0.5f, 0, 1));
    // The original is untouched.
    EXPECT_EQ(h->target.get(), wheel);

    // A copy of the copy (a pooled object copied again) is whole too.
    GameObject* again = Instantiate(copy);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->transform()->childCount(), 1);
    EXPECT_EQ(again->transform()->position(), Vector3(1, 2, 3));
    // Repointing has to work from the copy's references as well, or the second copy would hold on
    // to the first copy's wheel.
    EXPECT_EQ(again->GetComponent<Holder>()->target.get(), again->transform()->GetChild(0)->gameObject());
}

TEST_F(ObjectsTest, TemplatesBuildUnderAParentKeepingLocalPlacement) {
    // The builder passes the parent on to Create and then sets a local position, so placement is
    // relative: a lane at (10, 0, 0) plus (0, 1, 0) gives (10, 1, 0).
    engine.RegisterTemplate("coin", [](Transform* parent) {
        auto* g = GameObject::Create("coin", parent);
        g->transform()->SetLocalPosition({0, 1, 0});
        g->AddComponent<Holder>()->value = 7;
        return g;
    });
    auto* parent = GameObject::Create("lane");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* c = Instantiate("coin", parent->transform());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform()->position(), Vector3(10, 1, 0));
    EXPECT_TRUE(c->GetComponent<Holder>()->awoken());
    // An unknown template name yields null, so callers have to check the result.
    EXPECT_EQ(Instantiate("nope"), nullptr);
}

TEST_F(ObjectsTest, ATemplateThatDestroysPartOfItselfWakesOnlyWhatIsLeft) {
    engine.RegisterTemplate("car", [](Transform* parent) {
        auto* g = GameObject::Create("car", parent);
        auto* kit = GameObject::Create("kit", g->transform());
        // This Holder is created during the build and destroyed with the kit before the build
        // ends, so waking must not reach for it afterwards.
        GameObject::Create("spoiler", kit->transform())->AddComponent<Holder>();
        DestroyImmediate(kit);  // swapped for another look before the build closes
        g->AddComponent<Holder>();
        return g;
    });
    GameObject* car = Instantiate("car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform()->childCount(), 0);
    EXPECT_TRUE(car->GetComponent<Holder>()->awoken());
}

TEST_F(ObjectsTest, ReparentingKeepsWorldOrLocalPlacement) {
    auto* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 0});
    a->transform()->SetEulerAngles({0, 90, 0});
    auto* b = GameObject::Create("b");
    b->transform()->SetPosition({5, 0, 1});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().z, 1, 1e-5);
    // Yaw 90 turns the parent's right to world -z, so one unit along world +z reads as local x =
    // -1.
    EXPECT_NEAR(b->transform()->localPosition().x, -1, 1e-5);
    auto* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({0, 0, 1});
    c->transform()->SetParent(a->transform(), false);
    // Keeping the local placement moves the object instead: local (0, 0, 1) now points along world
    // +x, and 5 + 1 = 6.
    EXPECT_NEAR(c->transform()->position().x, 6, 1e-5);
    // Cycles are refused.
    EXPECT_FALSE(a->transform()->SetParent(b->transform()));
    // Sibling order.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), c->transform());
    // An index past the end is clamped, so with two children 99 means the last place, 1.
    c->transform()->SetSiblingIndex(99);
    EXPECT_EQ(a->transform()->GetChild(1), c->transform());
    EXPECT_EQ(a->transform()->Find("c"), c->transform());
}

TEST_F(ObjectsTest, DispatcherRunsPostsFromOtherThreadsOnTheMainThread) {
    std::atomic<int> posted{0};
    // Plain variables are enough here, because the queued actions that change them run on the main
    // thread; posted is atomic since four workers add to it.
    int ran = 0;
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                MainThreadDispatcher::Enqueue([&] {
                    ++ran;
                    allOnMain = allOnMain && MainThreadDispatcher::IsMainThread();
                });
                ++posted;
            }
        });
    // Joining first puts all 4 * 250 = 1000 actions in the queue before the frame runs, and ran is
    // still 0 because queueing does not execute anything.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(ran, 1000);
    EXPECT_TRUE(allOnMain);
}

TEST_F(ObjectsTest, ActionQueuedByAnActionWaitsForTheNextFrame) {
    int n = 0;
    // The type is spelled out because a lambda held by auto could not name itself. If a frame
    // drained the queue until it was empty, this action would keep it from ending; one run per
    // frame gives 3.
    std::function<void()> again = [&] {
        ++n;
        MainThreadDispatcher::Enqueue(again);
    };
    MainThreadDispatcher::Enqueue(again);
    engine.RunFrames(3);
    EXPECT_EQ(n, 3);
}

} // namespace

namespace {
struct KillsItsObjectOnAwake : engine::Component {
    // Destroys the object that owns the running component, so the activation code must not touch
    // either of them after this call returns.
    void Awake() override { engine::DestroyImmediate(gameObject()); }
};
struct KillsSiblingOnDisable : engine::Component {
    engine::Ref<engine::GameObject> sibling;
    void OnDisable() override {
        // The guard matters because OnDisable can run again after the sibling is gone.
        if (sibling) engine::DestroyImmediate(sibling.get());
    }
};
// Gives an object a further component, so activation still has something to visit when the object
// disappears.
struct Plain : engine::Component {};

TEST(ObjectsHooks, HooksThatDestroyImmediatelyDuringActivationAreSafe) {
    // The variable hides nothing in the lines below: in front of :: the compiler looks for
    // namespaces and types, so engine:: still means the namespace.
    engine::Engine engine;
    auto* parent = engine::GameObject::Create("parent");
    // Switched off before the children are added, so their Awake waits for the SetActive(true)
    // below and runs during that walk.
    parent->SetActive(false);
    auto* a = engine::GameObject::Create("a", parent->transform());
    a->AddComponent<KillsItsObjectOnAwake>();
    a->AddComponent<Plain>();
    auto* b = engine::GameObject::Create("b", parent->transform());
    auto* k = b->AddComponent<KillsSiblingOnDisable>();
    // Created after b and so later in child order, which means the walk that disables b has not
    // reached c when c is destroyed.
    auto* c = engine::GameObject::Create("c", parent->transform());
    c->AddComponent<Plain>();
    k->sibling = c;
    parent->SetActive(true);   // a dies inside its own Awake
    parent->SetActive(false);  // b's OnDisable kills c mid-walk
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject(), b);
}
} // namespace
