/*
 * Keeps the scene list and carries out queued loads and unloads. SceneManager calls check the
 * request and append an operation to the engine's queue; Engine::ProcessSceneOps later advances
 * the front one, building or destroying the scene and then firing the events. Scene is only a
 * handle, looked up in the current engine on each access, so a handle to a destroyed scene reads
 * as invalid. The engine owns the scene data, and a scene counts as loaded only after its factory
 * has returned.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

#include <algorithm>

namespace engine {

Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene> SceneManager::sceneUnloaded;
Event<Scene, Scene> SceneManager::activeSceneChanged;

// ---- Scene handle ----------------------------------------------------------------------------

SceneData* Scene::data() const {
    Engine* e = Engine::Current();
    return e ? e->SceneByHandle(handle_) : nullptr;
}
bool Scene::IsValid() const { return data() != nullptr; }
// Stays false while any hold is outstanding, even though the raw flag is set. LoadedScenes,
// sceneCount and the unload checks read the raw flag and ignore holds.
bool Scene::isLoaded() const {
    SceneData* d = data();
    return d && d->isLoaded && d->loadedHolds == 0;
}
// Returns a reference, so an invalid scene needs a static empty string to refer to. For a valid
// scene the reference lasts only as long as its SceneData.
const std::string& Scene::name() const {
    static const std::string none;
    SceneData* d = data();
    return d ? d->name : none;
}
int Scene::buildIndex() const {
    SceneData* d = data();
    return d ? d->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    SceneData* d = data();
    return d ? d->roots : std::vector<GameObject*>{};
}
int Scene::rootCount() const {
    SceneData* d = data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}

// ---- engine side -----------------------------------------------------------------------------

SceneData* Engine::CreateScene(std::string name, int buildIndex) {
    auto s = std::make_unique<SceneData>();
    // Handles count upwards and are not reused here, so an old handle cannot resolve to a newer
    // scene.
    s->handle = nextSceneHandle_++;
    s->name = std::move(name);
    s->buildIndex = buildIndex;
    scenes_.push_back(std::move(s));
    // The vector holds unique_ptrs, so this pointer stays valid when scenes_ grows; it dies when
    // DestroyScene erases the entry.
    return scenes_.back().get();
}

SceneData* Engine::SceneByHandle(int handle) const {
    // The persistent scene lives outside scenes_, so LoadedScenes omits it and a Single load
    // leaves it alone.
    if (handle == persistent_.handle) return const_cast<SceneData*>(&persistent_);
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// Falls back to the oldest scene in the list when the active handle resolves to nothing or to the
// persistent scene.
SceneData* Engine::ActiveSceneData() const {
    SceneData* s = SceneByHandle(activeSceneHandle);
    if (s && !s->persistent) return s;
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

std::vector<SceneData*> Engine::LoadedScenes() const {
    std::vector<SceneData*> out;
    for (auto& s : scenes_)
        if (s->isLoaded) out.push_back(s.get());
    return out;
}

void Engine::DestroyScene(SceneData* s) {
    // Iterates over a copy, so changes to the scene's root list during destruction cannot disturb
    // the loop.
    auto roots = s->roots;
    for (GameObject* o : roots) DestroyNow(o);
    s->isLoaded = false;
    Scene handle(s->handle);
    bool wasActive = activeSceneHandle == s->handle;
    // Listeners still read the scene's name and index; it leaves the list after them.
    SceneManager::sceneUnloaded.Invoke(handle);
    // Erasing the unique_ptr frees the SceneData, so s must not be used after this.
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s; }),
                  scenes_.end());
    if (wasActive) activeSceneHandle = scenes_.empty() ? 0 : scenes_.front()->handle;
}

void Engine::ProcessSceneOps() {
    while (!sceneOps.empty()) {
        // Copies the shared pointer, keeping the operation alive for its completed event after it
        // is erased from the queue.
        AsyncOperationPtr op = sceneOps.front();
        if (op->kind_ == AsyncOperation::Kind::Unload) {
            // A scene already destroyed, for instance by an earlier Single load, no longer
            // resolves; the operation then simply completes.
            if (SceneData* s = SceneByHandle(op->unloadHandle_)) DestroyScene(s);
            op->progress_ = 1;
            op->isDone_ = true;
            sceneOps.erase(sceneOps.begin());
            op->completed.Invoke(op.get());
            return;  // one operation advances per frame
        }
        ++op->framesWaited_;
        if (op->framesWaited_ == 1) {
            op->progress_ = 0.3f;
            return;
        }
        op->progress_ = 0.9f;
        // A load takes at least three calls: the first reports 0.3, the second 0.9, and the third
        // may build. With allowSceneActivation off it stays at 0.9 at the front of the queue,
        // holding back everything behind it.
        if (op->framesWaited_ == 2 || !op->allowSceneActivation) return;

        // Taken by value so the name and factory survive if the factory itself changes the build
        // list.
        const BuildEntry entry = buildList[static_cast<size_t>(op->buildIndex_)];
        if (op->mode_ == LoadSceneMode::Single) {
            // LoadedScenes returns a separate vector, so DestroyScene can erase from scenes_
            // during this loop.
            for (SceneData* s : LoadedScenes()) DestroyScene(s);
        }
        SceneData* s = CreateScene(entry.name, op->buildIndex_);
        Scene prevActive(activeSceneHandle);
        // An additive load takes over as active scene only if the current active handle no longer
        // resolves.
        if (op->mode_ == LoadSceneMode::Single || !SceneByHandle(activeSceneHandle)) activeSceneHandle = s->handle;
        BeginBuild(s);
        if (entry.factory) entry.factory(Scene(s->handle));
        s->isLoaded = true;
        EndBuild();
        op->progress_ = 1;
        op->isDone_ = true;
        // The operation is marked done and leaves the queue before any event fires, so listeners
        // see it finished and may queue further operations.
        sceneOps.erase(sceneOps.begin());
        if (!(prevActive == Scene(activeSceneHandle)))
            SceneManager::activeSceneChanged.Invoke(prevActive, Scene(activeSceneHandle));
        SceneManager::sceneLoaded.Invoke(Scene(s->handle), op->mode_);
        op->completed.Invoke(op.get());
        return;
    }
}

// ---- SceneManager statics -----------------------------------------------------------------------

namespace {
Engine* RequireEngine() {
    Engine* e = Engine::Current();
    if (!e) Log::Error("[SceneManager] no engine is running");
    return e;
}
} // namespace

void SceneManager::ClearBuildList() {
    if (Engine* e = RequireEngine()) e->buildList.clear();
}

// Returns the entry's position as its build index: the third scene added gets 2. Clearing the list
// restarts the numbering at 0.
int SceneManager::AddToBuildList(std::string name, SceneFactory factory) {
    Engine* e = RequireEngine();
    if (!e) return -1;
    e->buildList.push_back({std::move(name), std::move(factory)});
    return static_cast<int>(e->buildList.size()) - 1;
}

// With duplicate names the first entry wins.
int SceneManager::BuildIndexOf(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return -1;
    for (size_t i = 0; i < e->buildList.size(); ++i)
        if (e->buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::sceneCountInBuildSettings() {
    Engine* e = Engine::Current();
    return e ? static_cast<int>(e->buildList.size()) : 0;
}

// Returns null when refused, so callers must check before using the operation.
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (MainThreadDispatcher::RefuseOffMainThread("LoadSceneAsync", name)) return nullptr;
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Warning("[SceneManager] Scene '" + std::string(name) + "' couldn't be loaded: not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (MainThreadDispatcher::RefuseOffMainThread("LoadSceneAsync"))
        return nullptr;
    Engine* e = RequireEngine();
    if (!e) return nullptr;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(e->buildList.size())) {
        Log::Warning("[SceneManager] Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Load;
    op->buildIndex_ = buildIndex;
    op->mode_ = mode;
    // Queue and caller share the operation; nothing is loaded until ProcessSceneOps reaches it.
    e->sceneOps.push_back(op);
    return op;
}

// The index is a position among the loaded scenes, as in GetSceneAt, not a build index.
AsyncOperationPtr SceneManager::UnloadSceneAsync(int sceneIndex) {
    Engine* e = RequireEngine();
    if (!e) return nullptr;
    auto loaded = e->LoadedScenes();
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(loaded.size())) {
        Log::Warning("[SceneManager] no loaded scene at index " + std::to_string(sceneIndex));
        return nullptr;
    }
    return UnloadSceneAsync(Scene(loaded[static_cast<size_t>(sceneIndex)]->handle));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    if (MainThreadDispatcher::RefuseOffMainThread("UnloadSceneAsync")) return nullptr;
    Engine* e = RequireEngine();
    if (!e) return nullptr;
    SceneData* s = e->SceneByHandle(scene.handle());
    if (!s || !s->isLoaded || s->persistent) {
        Log::Warning("[SceneManager] scene cannot be unloaded: not loaded");
        return nullptr;
    }
    if (s->unloading) {
        Log::Warning("[SceneManager] scene '" + s->name + "' is already being unloaded");
        return nullptr;
    }
    // Counts loaded scenes not yet due to unload, including this one. With A and B loaded,
    // unloading A sees 2 and is accepted; a request for B before A is gone sees 1 and is refused.
    int remaining = 0;
    for (SceneData* l : e->LoadedScenes())
        if (!l->unloading) ++remaining;
    if (remaining <= 1) {
        Log::Warning("[SceneManager] Unloading the last loaded scene '" + s->name + "' is not supported");
        return nullptr;
    }
    // Set at queueing time, so a repeated request is rejected and the count above stays right
    // before the unload runs.
    s->unloading = true;
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Unload;
    // Stores the handle rather than the pointer, because the scene may be destroyed before this
    // operation's turn.
    op->unloadHandle_ = s->handle;
    e->sceneOps.push_back(op);
    return op;
}

// Holds are counted, so each needs its own release before isLoaded can report true. An unresolved
// scene is ignored.
void SceneManager::HoldLoadedReport(Scene scene) {
    if (SceneData* d = scene.data()) ++d->loadedHolds;
}

void SceneManager::ReleaseLoadedReport(Scene scene) {
    // The check against zero keeps a surplus release from cancelling a later hold.
    if (SceneData* d = scene.data(); d && d->loadedHolds > 0) --d->loadedHolds;
}

int SceneManager::sceneCount() {
    Engine* e = Engine::Current();
    return e ? static_cast<int>(e->LoadedScenes().size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    Engine* e = Engine::Current();
    if (!e) return {};
    auto loaded = e->LoadedScenes();
    if (index < 0 || index >= static_cast<int>(loaded.size())) return {};
    return Scene(loaded[static_cast<size_t>(index)]->handle);
}

// Searches loaded scenes only, so a scene whose factory is still running is not found; among equal
// names the earliest created wins.
Scene SceneManager::GetSceneByName(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return {};
    for (SceneData* s : e->LoadedScenes())
        if (s->name == name) return Scene(s->handle);
    return {};
}

Scene SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    if (!e) return {};
    SceneData* s = e->ActiveSceneData();
    return s ? Scene(s->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    Engine* e = Engine::Current();
    if (!e) return false;
    SceneData* s = e->SceneByHandle(scene.handle());
    if (!s || !s->isLoaded || s->persistent) return false;
    Scene prev(e->activeSceneHandle);
    // Updated before the event so listeners calling GetActiveScene get the new scene. Choosing the
    // scene that is already active returns true without an event.
    e->activeSceneHandle = s->handle;
    if (!(prev == scene)) activeSceneChanged.Invoke(prev, scene);
    return true;
}

} // namespace engine
