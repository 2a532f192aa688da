/*
 * Tries to change objects and scenes from a worker thread and checks that each call is refused
 * with a log message naming it. It then runs frames on the main thread, to show that nothing was
 * quietly put off until later. A second test sends similar work through
 * MainThreadDispatcher::Enqueue and expects it to happen.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

struct Runner : Component {
    int steps = 0;
    Sequence Count() {
        // The loop has no end, so steps tells whether the sequence started and how often it was
        // resumed.
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};

// Joins at once, so the worker has finished before the caller checks anything, and callbacks may
// capture the caller's locals by reference.
void OnWorker(const std::function<void()>& fn) { std::thread(fn).join(); }

// Every call that changes game objects, made from a worker thread, changes nothing and
// says which call it was and where it should have gone.
TEST(OffMainThreadTest, ObjectAndSceneChangesFromAWorkerAreRefusedAndNamed) {
    Engine engine;
    // The scene leaves an object named "built" behind, which would give away a load that went
    // ahead.
    SceneManager::AddToBuildList("level", [](Scene) { GameObject::Create("built"); });
    GameObject* live = GameObject::Create("live");
    auto* runner = live->AddComponent<Runner>();
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    engine.RegisterTemplate("crate", [](Transform* parent) { return GameObject::Create("crate", parent); });
    // Taken after all the setup, so a later difference can come from the refused calls alone.
    const size_t objectsBefore = engine.objectCount();

    struct Case {
        const char* call;
        std::function<void()> fn;
    };
    std::vector<Case> cases = {
        {"creating an object", [] { EXPECT_EQ(GameObject::Create("stray"), nullptr); }},
        {"AddComponent", [&] { EXPECT_EQ(live->AddComponent<Runner>(), nullptr); }},
        {"SetActive", [&] { hidden->SetActive(true); }},
        {"SetActive", [&] { live->SetActive(false); }},
        {"Destroy", [&] { Destroy(live); }},
        {"DestroyImmediate", [&] { DestroyImmediate(live); }},
        {"Instantiate", [&] { EXPECT_EQ(Instantiate(live), nullptr); }},
        {"Instantiate", [] { EXPECT_EQ(Instantiate("crate"), nullptr); }},
        {"StartSequence", [&] { EXPECT_FALSE(runner->StartSequence(runner->Count()).IsRunning()); }},
        {"LoadSceneAsync", [] { EXPECT_EQ(SceneManager::LoadSceneAsync("level"), nullptr); }},
        {"LoadSceneAsync", [] { EXPECT_EQ(SceneManager::LoadSceneAsync(0), nullptr); }},
        {"UnloadSceneAsync", [] { EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        LogCapture log;
        OnWorker(c.fn);
        // Exactly one message: an operation made of several guarded steps must not report each of
        // them.
        EXPECT_EQ(log.Count("[MainThreadDispatcher] " + std::string(c.call)), 1u);
        EXPECT_TRUE(log.Contains("refused off the main thread; hand it to MainThreadDispatcher::Enqueue"));
    }

    // A call that was postponed and not refused would show its effect during these frames.
    engine.RunFrames(2);
    Ref<GameObject> stillThere(live);
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(live->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(runner->steps, 0);
    EXPECT_EQ(live->GetComponents<Runner>().size(), 1u);
    EXPECT_EQ(engine.objectCount(), objectsBefore);
    EXPECT_EQ(GameObject::Find("built"), nullptr);
}

// The same calls queued through the dispatcher do their work on the next frame.
TEST(OffMainThreadTest, TheDispatcherCarriesTheSameChangesToTheMainThread) {
    Engine engine;
    GameObject* live = GameObject::Create("live");
    auto* runner = live->AddComponent<Runner>();
    LogCapture log;
    OnWorker([&] {
        MainThreadDispatcher::Enqueue([] { GameObject::Create("from a worker"); });
        // runner is captured by value because the action runs after the worker's function has
        // returned.
        MainThreadDispatcher::Enqueue([runner] { runner->StartSequence(runner->Count()); });
    });
    engine.RunFrames(3);
    EXPECT_NE(GameObject::Find("from a worker"), nullptr);
    // One step shows that the sequence started; the second shows that later frames resume it.
    EXPECT_GE(runner->steps, 2);
    EXPECT_FALSE(log.Contains("refused off the main thread"));
}

} // namespace
