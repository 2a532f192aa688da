#pragma once
// The first scene's controller: shows the splash overlay, loads the main scene with its
// activation held until the load is ready, activates it and hides the overlay.
#include "engine/core/SceneManager.h"
#include "foundation/app/StaticInstance.h"

#include <string>

class SplashLoading;

class SplashScene : public PersistentSingleton<SplashScene> {
public:
    engine::Ref<SplashLoading> loadingScreen;
    // The rest of the flow expects a replacing load: the main scene becomes scene 0 and a
    // content scene is always scene 1.
    engine::LoadSceneMode loadMode = engine::LoadSceneMode::Single;
    int loadSceneIndex = 1;
    std::string loadSceneName;

    void Start() override;

private:
    engine::Sequence LoadMain();
};
