/*
 * Drives the start-up load as one sequence: overlay on, load, activation, choice of the active
 * scene, overlay off.
 */
#include "foundation/app/SplashScene.h"

#include "engine/core/Log.h"
#include "foundation/app/SplashLoading.h"

using namespace engine;

void SplashScene::Start() {
    // A refused duplicate must not start a second load.
    if (IsDuplicate()) return;
    StartSequence(LoadMain());
}

Sequence SplashScene::LoadMain() {
    co_await EndOfFrame();
    // autoHide is false, so the 5 s only pace the bar; the panel stays until HideLoading below.
    SplashLoading::ShowLoading("Init data, please wait...!", 5, false);
    co_await Wait(0.25f);
    AsyncOperationPtr op = loadSceneName.empty() ? SceneManager::LoadSceneAsync(loadSceneIndex, loadMode)
                                                 : SceneManager::LoadSceneAsync(loadSceneName, loadMode);
    if (!op) {
        Log::Error(
            "Couldn't be loaded because it has not been added to the build settings. To add a scene to the build "
            "settings use the menu File->Build Settings...");
        co_return;
    }
    // While activation is held, the wait is for 0.9 progress; isDone is awaited only after the
    // release.
    op->allowSceneActivation = false;
    while (op->progress() < 0.9f) co_await Wait(0.25f);
    op->allowSceneActivation = true;
    while (!op->isDone()) co_await Wait(0.25f);
    Scene main = loadSceneName.empty() ? Scene() : SceneManager::GetSceneByName(loadSceneName);
    // Without a name, or when the name finds nothing, the scene is looked up by build index.
    if (!main.IsValid()) {
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            if (SceneManager::GetSceneAt(i).buildIndex() == loadSceneIndex) main = SceneManager::GetSceneAt(i);
    }
    SceneManager::SetActiveScene(main);
    SplashLoading::HideLoading();
}
