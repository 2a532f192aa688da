#pragma once
// Scenes: a build list of named factories (index = position), asynchronous loads in
// Single or Additive mode and unloads, the active scene and the loaded-scene list.
// Objects marked with DontDestroyOnLoad live in a persistent set that is not counted by
// sceneCount/GetSceneAt. Operations run one at a time, in request order, as the frame
// loop processes them (after the dispatcher, before Update).
//
// Load: progress climbs to exactly 0.9 over the next frames and stays there while
// allowSceneActivation is false; on activation, Single mode first unloads every loaded
// scene (all OnDestroy hooks run), then the factory builds the scene, its objects get
// Awake/OnEnable, the scene is added (Single: becomes the active scene), progress 1,
// isDone, sceneLoaded. Unload: objects get OnDisable/OnDestroy, the scene leaves the
// list, isDone, sceneUnloaded.
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
struct SceneData;

enum class LoadSceneMode { Single, Additive };

// A handle to a loaded scene (value type, like the familiar engine's Scene).
class Scene {
public:
    Scene() = default;
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    int buildIndex() const;
    int handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;
    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    friend class SceneManager;
    friend class Engine;
    explicit Scene(int h) : handle_(h) {}
    SceneData* data() const;
    int handle_ = 0;
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    friend class Engine;
    enum class Kind { Load, Unload } kind_ = Kind::Load;
    int buildIndex_ = -1;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int unloadHandle_ = 0;
    int framesWaited_ = 0;
    float progress_ = 0;
    bool isDone_ = false;
    bool started_ = false;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;
using SceneFactory = std::function<void(Scene)>;

class SceneManager {
public:
    // Build list.
    static void ClearBuildList();
    static int AddToBuildList(std::string name, SceneFactory factory);  // returns its index
    static int BuildIndexOf(std::string_view name);                      // -1 when absent
    static int sceneCountInBuildSettings();

    // Null (and a logged warning) when the scene is unknown.
    static AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null when no loaded scene has that index, it is already being unloaded, or it is
    // the last loaded scene.
    static AsyncOperationPtr UnloadSceneAsync(int sceneIndex);
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);

    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);

    // A scene that finishes building itself over later frames holds its "loaded" report
    // (Scene::isLoaded stays false) until it releases it.
    static void HoldLoadedReport(Scene scene);
    static void ReleaseLoadedReport(Scene scene);

    static Event<Scene, LoadSceneMode> sceneLoaded;
    static Event<Scene> sceneUnloaded;
    static Event<Scene, Scene> activeSceneChanged;
};

} // namespace engine
