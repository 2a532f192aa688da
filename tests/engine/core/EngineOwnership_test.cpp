#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_events;

struct Marker : Component {
    void OnDestroy() override { g_events.push_back("object " + name()); }
};

template <int N>
struct Part final : EngineSubsystem {
    ~Part() override {
        Engine* e = Engine::Current();
        // Made earlier means destroyed later: an earlier part is still there now.
        const bool earlierThere = N == 1 || (e && e->Find<Part<1>>());
        g_events.push_back("part " + std::to_string(N) + (earlierThere ? "" : " (part 1 gone first)"));
    }
};

TEST(EngineOwnership, ASecondLiveEngineIsRefused) {
    Engine first;
    LogCapture log;
    EXPECT_THROW(Engine second, std::logic_error);
    EXPECT_TRUE(log.Contains("[Engine] a second engine was refused while one is running"));
    EXPECT_EQ(Engine::Current(), &first);
    GameObject::Create("still works");
    first.RunFrames(1);
    EXPECT_NE(GameObject::Find("still works"), nullptr);
}

// A hook runs while its handle is held; dropping or removing the handle takes it out,
// and a handle that outlives its engine does nothing.
TEST(EngineOwnership, AHookRunsWhileItsHandleIsHeld) {
    int kept = 0, dropped = 0, removed = 0;
    HookHandle outlives;
    {
        Engine engine;
        HookHandle keep = engine.AddHook(Phase::Tweens, [&] { ++kept; });
        {
            HookHandle scoped = engine.AddHook(Phase::Tweens, [&] { ++dropped; });
            engine.RunFrames(1);
        }
        HookHandle self;
        self = engine.AddHook(Phase::Render, [&] {
            ++removed;
            self.Remove();  // from inside its own run
        });
        outlives = engine.AddHook(Phase::Input, [] {});
        HookHandle copy = keep;  // a copy holds nothing
        EXPECT_FALSE(copy.active());
        engine.RunFrames(3);
        EXPECT_TRUE(keep.active());
        EXPECT_FALSE(self.active());
    }
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(outlives.active());
    outlives.Remove();
}

// The engine owns its subsystems: one of each type, found through it, destroyed after
// its objects, the last made first.
TEST(EngineOwnership, SubsystemsGoAfterTheObjectsLastMadeFirst) {
    g_events.clear();
    {
        Engine engine;
        GameObject::Create("crate")->AddComponent<Marker>();
        auto* one = engine.Install(std::make_unique<Part<1>>());
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(engine.Install(std::make_unique<Part<1>>()), nullptr) << "one of each type";
        EXPECT_EQ(g_events, (std::vector<std::string>{"part 1"})) << "the refused one goes at once";
        g_events.clear();
        engine.Install(std::make_unique<Part<2>>());
        EXPECT_EQ(engine.Find<Part<1>>(), one);
        engine.Install(std::make_unique<Part<3>>());
        engine.Uninstall<Part<3>>();
        EXPECT_EQ(engine.Find<Part<3>>(), nullptr);
        EXPECT_EQ(g_events, (std::vector<std::string>{"part 3"}));
        g_events.clear();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"object crate", "part 2", "part 1"}));
}

} // namespace
