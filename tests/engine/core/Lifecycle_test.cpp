/*
 * Verifies when the engine calls component hooks as objects are created, activated, disabled,
 * moved, copied and destroyed. Probe components append "id.Hook" entries to a shared log; tests
 * drive the engine frame by frame and compare the whole log or the entries for one hook. Awake and
 * OnEnable come straight from AddComponent on an active object, while Start and the update hooks
 * need a frame, so where RunFrame stands in a test decides what the log may contain.
 */
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Logs each hook under its id, so entries from several probes can be told apart and their relative
// order checked.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    void OnApplicationQuit() override { g_log.push_back(id + ".Quit"); }
};

// Destroy is deferred, so the component still exists when Awake returns; the engine has to notice
// the pending destruction and skip the remaining hooks.
struct SelfDestroyInAwake : Component {
    void Awake() override {
        g_log.push_back("sd.Awake");
        Destroy(this);
    }
    void OnEnable() override { g_log.push_back("sd.OnEnable"); }
    void Start() override { g_log.push_back("sd.Start"); }
    void Update() override { g_log.push_back("sd.Update"); }
};

// Filters the log by ending and keeps its order. Pass the leading dot: ".Update" matches
// "a.Update" but not "a.FixedUpdate" or "a.LateUpdate". The size check comes first so that the
// unsigned subtraction cannot wrap.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& s : g_log)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

// googletest builds a new fixture for each test, so each one gets its own engine. That engine is
// destroyed after the test body and its objects may still log OnDestroy then, which is why the log
// is cleared in SetUp.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheFirstFrame) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // 0.02 s covers one fixed step, so FixedUpdate appears once, and Start must come before it.
    engine.RunFrame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                               "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeUntilActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    // The child is active itself but its parent is not, so AddComponent must hold back even Awake.
    child->AddComponent<Probe>("c");
    engine.RunFrames(3);
    EXPECT_TRUE(g_log.empty());

    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Only(".Start").size(), 1u);

    // Switching off and on takes effect without a frame: OnDisable reaches one, and OnEnable two
    // with the first activation.
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake and Start happen once; enable/disable pair up.
    EXPECT_EQ(Only(".Awake").size(), 1u);
    EXPECT_EQ(Only(".OnDisable").size(), 1u);
    EXPECT_EQ(Only(".OnEnable").size(), 2u);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Only(".Start").size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsAwake) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("a");
    // Awake already ran in AddComponent. Start is still pending and must wait until the component
    // is enabled again, not be lost or run while it is off.
    p->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_TRUE(Only(".Update").empty());
    EXPECT_TRUE(Only(".Start").empty());
    p->SetEnabled(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Only(".Start").size(), 1u);
    EXPECT_EQ(Only(".Update").size(), 1u);
}

TEST_F(LifecycleTest, ComponentDestroyedDuringAwakeGetsNoFurtherHooks) {
    auto* go = GameObject::Create("a");
    go->AddComponent<SelfDestroyInAwake>();
    engine.RunFrames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"sd.Awake"}));
    EXPECT_EQ(go->GetComponent<SelfDestroyInAwake>(), nullptr);
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTheTreeIsWired) {
    struct NeedsPeer : Component {
        Ref<Probe> peer;
        bool sawPeer = false;
        // Records whether the reference was set at the moment Awake ran, which is what the build
        // scope is meant to guarantee.
        void Awake() override { sawPeer = static_cast<bool>(peer); }
    };
    // Until EndBuild no Awake runs. Outside such a scope AddComponent would call it at once,
    // before `peer` is assigned below.
    engine.BeginBuild(nullptr);
    auto* a = GameObject::Create("a");
    auto* n = a->AddComponent<NeedsPeer>();
    auto* b = GameObject::Create("b");
    n->peer = b->AddComponent<Probe>("b");
    EXPECT_FALSE(n->awoken());
    engine.EndBuild();
    EXPECT_TRUE(n->sawPeer);
}

TEST_F(LifecycleTest, ExecutionOrderSortsUpdatesByType) {
    struct First : Probe {
        First() : Probe("first") {}
    };
    // The lower number runs earlier. First is created after the plain probe, so creation order
    // alone would put it last.
    engine.SetExecutionOrder<First>(-10);
    GameObject::Create("x")->AddComponent<Probe>("late");
    GameObject::Create("y")->AddComponent<First>();
    // One frame of 0.02 s gives one fixed step, hence exactly two FixedUpdate entries.
    engine.RunFrame(0.02f);
    auto fixed = Only(".FixedUpdate");
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_EQ(fixed[0], "first.FixedUpdate");
    auto upd = Only(".Update");
    EXPECT_EQ(upd[0], "first.Update");
}

TEST_F(LifecycleTest, QuitCallsEveryAwokenComponentOnce) {
    GameObject::Create("a")->AddComponent<Probe>("a");
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    off->AddComponent<Probe>("off");
    int hooks = 0;
    engine.AddQuitHook([&] { ++hooks; });
    // The second Quit must do nothing: one entry and one hook call remain. The "off" probe never
    // awoke, so it is not told either.
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(Only(".Quit"), (std::vector<std::string>{"a.Quit"}));
    EXPECT_EQ(hooks, 1);
}

TEST_F(LifecycleTest, LookupsSeeInactiveOnlyWhenAsked) {
    auto* a = GameObject::Create("a");
    a->SetActive(false);
    auto* p = a->AddComponent<Probe>("a");
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), p);
    auto* b = GameObject::Create("b");
    auto* child = GameObject::Create("kid", b->transform());
    auto* q = child->AddComponent<Probe>("q");
    EXPECT_EQ(b->GetComponentInChildren<Probe>(), q);
    // The search upwards starts at the component's own object, so it finds the child's Transform
    // and not that of `b`.
    EXPECT_EQ(q->GetComponentInParent<Transform>(), child->transform());
    child->SetActive(false);
    EXPECT_EQ(b->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Probe>(true), q);
    // The first match is the earliest created.
    GameObject::Create("c")->AddComponent<Probe>("c2");
    EXPECT_EQ(FindObjectsOfType<Probe>(true).front(), p);
}


TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestorChangeAtOnce) {
    // Each read warms whatever the engine keeps, so a missed update shows as a stale answer.
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    auto* p = leaf->AddComponent<Probe>("leaf");
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    ASSERT_TRUE(leaf->activeInHierarchy());

    // Switching off the root must reach the leaf two levels down, not only direct children.
    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(p->isActiveAndEnabled());
    // An inactive object of its own stays inactive when its ancestor comes back.
    mid->SetActive(false);
    // `mid` was switched off on its own meanwhile, so bringing the root back must not revive the
    // leaf below it.
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // Moving under an inactive parent and back out, by SetParent and by DetachChildren.
    leaf->transform()->SetParent(off->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    off->transform()->DetachChildren();
    EXPECT_TRUE(leaf->activeInHierarchy());
    // `mid` goes under the inactive object first, so the leaf then joins a chain whose inactive
    // member is its grandparent.
    mid->transform()->SetParent(off->transform());
    leaf->transform()->SetParent(mid->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Moving `mid` out must refresh the leaf below it as well as `mid` itself.
    mid->transform()->SetParent(nullptr);
    EXPECT_TRUE(mid->activeInHierarchy());
    EXPECT_TRUE(leaf->activeInHierarchy());

    // A copy of an inactive tree reads inactive below its root.
    mid->SetActive(false);
    // The leaf is active itself and reads inactive only through its parent, so the copy must work
    // that out for its own tree; activating the copied root then revives the copied leaf.
    GameObject* copy = Instantiate(mid);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    copy->SetActive(true);
    EXPECT_TRUE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDuringUpdateStopsItsHooksAtOnce) {
    struct Taker : Component {
        GameObject* victim = nullptr;
        GameObject* into = nullptr;
        void Update() override {
            if (victim) victim->transform()->SetParent(into->transform());
            // Cleared after the move so that later frames do not move the object again.
            victim = nullptr;
        }
    };
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* taker = GameObject::Create("first")->AddComponent<Taker>();
    auto* second = GameObject::Create("second");
    second->AddComponent<Probe>("b");
    // A first frame gets Start out of the way, so the log after clearing holds only what the move
    // causes.
    engine.RunFrame(1.0f / 60);
    g_log.clear();
    // `first` updates before `second` and moves it away in the same pass.
    taker->victim = second;
    taker->into = off;
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Only(".OnDisable").size(), 1u);
    // `second` was due later in the same update pass, so the engine has to recheck activity just
    // before each call.
    EXPECT_TRUE(Only(".Update").empty());
    EXPECT_TRUE(Only(".LateUpdate").empty());
    off->SetActive(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"b.Update"}));
}

// Update overridden only by a base class, and privately: both must still be called.
struct BaseTicker : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Has no Update of its own; a check that looked only at members declared in the type itself would
// miss the inherited one.
struct InheritsUpdate : BaseTicker {};
class PrivateLate : public Component {
public:
    int lates = 0;

private:
    // Access control applies where a name is used, not to virtual dispatch, so a call through
    // Component still reaches this private override.
    void LateUpdate() override { ++lates; }
};

TEST_F(LifecycleTest, HooksDeclaredInABaseOrPrivatelyStillRun) {
    auto* go = GameObject::Create("a");
    auto* inherited = go->AddComponent<InheritsUpdate>();
    auto* late = go->AddComponent<PrivateLate>();
    engine.RunFrames(2);
    EXPECT_EQ(inherited->updates, 2);
    EXPECT_EQ(late->lates, 2);
    GameObject* copy = Instantiate(go);
    engine.RunFrame(1.0f / 60);
    // The copy starts with the original's count of 2, and one more frame makes 3; the original
    // also reaches 3.
    EXPECT_EQ(copy->GetComponent<InheritsUpdate>()->updates, 3);
    EXPECT_EQ(copy->GetComponent<PrivateLate>()->lates, 3);
    EXPECT_EQ(inherited->updates, 3);
}

} // namespace

// The frame lists keep each component's place and whether it takes part; both must follow
// a list rebuilt after many components went and a late-sorted type came in.
TEST_F(LifecycleTest, UpdatesFollowEnablingAfterTheFrameListsAreRebuilt) {
    struct Early : Probe {
        explicit Early(std::string i) : Probe(std::move(i)) {}
    };
    // Raw pointers kept by index. Entries 0 to 39 dangle once their objects are destroyed below,
    // so later code uses only 40 to 59.
    std::vector<Probe*> probes;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 60; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        probes.push_back(objects.back()->AddComponent<Probe>(std::to_string(i)));
    }
    engine.RunFrame(1.0f / 60);
    // Switches off the ten even probes from 40 to 58; object 41 follows by deactivation, a second
    // way to drop out of the updates.
    for (int i = 40; i < 60; i += 2) probes[static_cast<size_t>(i)]->SetEnabled(false);
    objects[41]->SetActive(false);
    // Removing 40 of 60 shifts the places of the survivors, so a stored position that is not
    // refreshed would switch the wrong component.
    for (int i = 0; i < 40; ++i) DestroyImmediate(objects[static_cast<size_t>(i)]);
    engine.SetExecutionOrder<Early>(-5);
    GameObject::Create("early")->AddComponent<Early>("early");  // sorts in front: a rebuild
    g_log.clear();
    engine.RunFrame(1.0f / 60);
    std::vector<std::string> want{"early.Update"};
    // The odd probes 43 to 59 remain, nine of them, still in creation order behind "early".
    for (int i = 43; i < 60; i += 2) want.push_back(std::to_string(i) + ".Update");
    EXPECT_EQ(Only(".Update"), want);

    for (int i = 40; i < 60; i += 2) probes[static_cast<size_t>(i)]->SetEnabled(true);
    objects[41]->SetActive(true);
    GameObject* copy = Instantiate(objects[59]);
    g_log.clear();
    engine.RunFrame(1.0f / 60);
    // "early", the 20 surviving probes now all active again, and the copy of object 59: 22
    // updates.
    EXPECT_EQ(Only(".Update").size(), 1u + 20u + 1u);
    DestroyImmediate(copy);
    probes[59]->SetEnabled(false);
    g_log.clear();
    engine.RunFrame(1.0f / 60);
    // The copy is gone and probe 59 is disabled, which leaves "early" and 19 probes.
    EXPECT_EQ(Only(".Update").size(), 1u + 19u);
}
