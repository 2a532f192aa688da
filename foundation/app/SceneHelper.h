#pragma once
// Swaps the one content scene (garage or race) beside the main scene: unload index 1,
// load the next additively, make it active once it reports loaded (3 s at most), and
// report the outcome. The first instance wins; it survives every swap.
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

#include <functional>
#include <string>

class SceneHelper : public engine::Component {
public:
    static SceneHelper* instance() { return instance_.get(); }

    void Awake() override;
    void OnDestroy() override;

    static void LoadScene(std::string sceneName, std::function<void(bool)> callback);
    // The swap itself; awaited directly by the start-up and the race flow.
    static engine::Sequence DOLoadScene(std::string sceneName, std::function<void(bool)> callback);
    static void Unload(int index);
    static engine::Sequence DOUnload(int index);

    // How long a loaded scene may take to report itself loaded before the swap fails.
    static constexpr float kActivationTimeout = 3.0f;

private:
    static inline engine::Ref<SceneHelper> instance_;
    engine::Subscription loadedToken_, unloadedToken_;
};
