/*
 * Runs scene swaps as sequences that wait on the engine's asynchronous unload and load. The static
 * entry points start their sequence on the registered instance, whose object outlives the swapped
 * scenes, so a swap is not cut off by the unload it performs. A flow that is itself a sequence can
 * await the DO versions directly. The swap leaves scene index 0 alone and replaces index 1.
 */
#include "foundation/app/SceneHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

void SceneHelper::Awake() {
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    loadedToken_ = SceneManager::sceneLoaded.Subscribe(
        [](Scene s, LoadSceneMode) { Log::Info("[SceneHelper] OnSceneLoaded: " + s.name()); });
    unloadedToken_ =
        SceneManager::sceneUnloaded.Subscribe([](Scene s) { Log::Info("[SceneHelper] OnSceneUnloaded: " + s.name()); });
}

void SceneHelper::OnDestroy() {
    // A refused duplicate also gets here; it must not clear the instance that won.
    if (instance_.get() != this) return;
    loadedToken_.Reset();
    unloadedToken_.Reset();
    instance_ = nullptr;
}

void SceneHelper::LoadScene(std::string sceneName, std::function<void(bool)> callback) {
    if (SceneHelper* h = instance()) h->StartSequence(DOLoadScene(std::move(sceneName), std::move(callback)));
}

Sequence SceneHelper::DOLoadScene(std::string sceneName, std::function<void(bool)> callback) {
    // Captures the callback by reference: the parameter lives in the coroutine frame, so it stays
    // valid across the waits.
    auto report = [&callback](bool ok) {
        if (callback) callback(ok);
    };
    co_await Wait(0.25f);

    if (SceneManager::sceneCount() >= 2) {
        AsyncOperationPtr unload = SceneManager::UnloadSceneAsync(1);
        if (!unload) {
            report(false);
            co_return;
        }
        while (unload->progress() < 0.9f) co_await NextFrame();
        while (!unload->isDone()) co_await NextFrame();
        co_await Wait(0.25f);
    }

    AsyncOperationPtr load = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    if (!load) {
        report(false);
        co_return;
    }
    while (load->progress() < 0.9f) co_await NextFrame();
    while (!load->isDone()) co_await NextFrame();
    co_await Wait(0.25f);

    // With fewer than two scenes there is none at index 1 to activate, and the swap is still
    // reported as done.
    if (SceneManager::sceneCount() < 2) {
        co_await Wait(0.25f);
        report(true);
        co_return;
    }

    Scene scene = SceneManager::GetSceneAt(1);
    co_await EndOfFrame();
    // Spent by frame time: at 0.02 s a frame, 3 s gives about 150 checks before the swap fails.
    float timeout = kActivationTimeout;
    for (;;) {
        if (scene.isLoaded()) {
            if (!SceneManager::SetActiveScene(scene)) {
                Log::Error("[SceneHelper] could not make '" + sceneName + "' the active scene");
                report(false);
                co_return;
            }
            co_await Wait(0.25f);
            report(true);
            co_return;
        }
        timeout -= Time::deltaTime();
        if (timeout <= 0) {
            Log::Error("[SceneHelper] '" + sceneName + "' did not report loaded in time");
            report(false);
            co_return;
        }
        co_await NextFrame();
    }
}

void SceneHelper::Unload(int index) {
    if (SceneHelper* h = instance()) h->StartSequence(DOUnload(index));
}

Sequence SceneHelper::DOUnload(int index) {
    AsyncOperationPtr op = SceneManager::UnloadSceneAsync(index);
    if (!op) co_return;
    while (!op->isDone()) co_await NextFrame();
    SceneManager::SetActiveScene(SceneManager::GetSceneAt(0));
}
