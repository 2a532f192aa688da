#pragma once
// The runtime: owns every object, the scenes, the sequence scheduler, the frame loop and
// the subsystems. One Engine exists at a time (tests make one per case); a second one
// while the first lives is refused (it throws).
//
// Who owns what
//   Engine      the objects (GameObject owns its components, Transform its place in the
//               tree), the scenes and build list, the templates, the sequences (each
//               owned by the component that started it), the frame hooks and the
//               subsystems below. Destroying the engine destroys the objects first
//               (their OnDisable/OnDestroy run), then the subsystems, the last made first.
//   subsystems  the renderer (RenderSystem), the tweens (TweenManager), the UI wiring
//               (UiSystem), audio (AudioSystem) and physics (PhysicsWorld): one each per
//               engine, looked up through it (Find<T>), made by the Platform in that fixed
//               order (a bare engine in a test makes each on first use), destroyed with
//               it. Their static accessors reach the running engine's; with no engine a
//               detached one answers outside any frame (tools, benchmarks).
//   hooks       AddHook returns a HookHandle; the hook runs while the handle is held
//               (subsystems keep theirs), so nothing is left calling a dead `this`.
//   events      Event::Subscribe returns a Subscription held by the subscriber (the
//               handler goes with it); Add(owner, handler) drops the handler once the
//               owner object is destroyed.
//   Platform    the window, the input devices, the preferences and the data folder, and
//               the one SDL event backend (platform/SdlEvents) that turns SDL events into
//               the engine's own. SDL is included only by the backend files: engine/
//               platform, render/Window, the input devices (input/InputSdl.h, Input.cpp,
//               KeyCode.cpp, Gamepads, TiltSource) and io/Url.cpp's browser opener;
//               the modules above and the game compile without it.
//   The game    above all of this; the engine includes no game header.
//
// Which thread may touch what
//   The main thread (the one that made the engine) runs the frame and alone may touch
//   objects, components, scenes, sequences, tweens, the UI, audio and physics. Creating,
//   destroying or activating objects, adding components, starting sequences and loading
//   or unloading scenes from any other thread is refused with an error naming
//   MainThreadDispatcher. Other threads (WorkerPool jobs: downloads, the service
//   stand-ins) hand their results over with MainThreadDispatcher::Enqueue, which runs
//   them on the main thread in step 3 of the frame. Log and the dispatcher's queue are
//   safe from any thread; nothing else is shared without that queue or a lock.
//
// Order of one frame (RunFrame), written once here:
//   1. input: Input hooks (platform events, input state)
//   2. fixed steps, while the scaled-time accumulator holds a step (capped by
//      Time::maximumDeltaTime): pending Starts; FixedUpdate in execution order;
//      FixedTweens hooks (physics-step tweens); Physics hooks (push transforms, wheel
//      queries, one world step, contact and trigger callbacks); sequences waiting for
//      the physics step. Time::deltaTime/time read the step inside.
//   3. the main-thread dispatcher's queue
//   4. scene operations (one load or unload advances)
//   5. pending Starts, then Update in execution order
//   6. sequences waiting for the next frame, for time or for a condition
//   7. Tweens hooks (scaled and unscaled tweens)
//   8. LateUpdate in execution order; PostLateUpdate hooks (audio, cameras)
//   9. Render hooks
//  10. sequences waiting for the end of the frame
//  11. deferred destroys (Destroy calls, also delayed ones that came due)
#include "engine/core/EngineSubsystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <memory>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    bool unloading = false;
    bool persistent = false;
    int loadedHolds = 0;  // the scene reports isLoaded only when none are held
    std::vector<GameObject*> roots;
};

enum class Phase { Input, FixedTweens, Physics, Tweens, PostLateUpdate, Render, EndOfFrame, Count };

using TemplateFactory = std::function<GameObject*(Transform* parent)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame of `unscaledDt` seconds (virtual or measured).
    void RunFrame(float unscaledDt);
    // Headless runner: N frames, or T seconds, at a fixed frame rate.
    void RunFrames(int frames, float fps = 60.0f);
    void RunSeconds(float seconds, float fps = 60.0f);

    // Calls OnApplicationQuit on every component (once), then quit hooks.
    void Quit();
    bool quitting() const { return quitting_; }

    // Subsystems plug into the frame here; hooks run in the order they were added, for as
    // long as the handle is kept.
    HookHandle AddHook(Phase phase, std::function<void()> fn);
    // Run after OnApplicationQuit when the engine quits (prefs save, audio close).
    void AddQuitHook(std::function<void()> fn);

    // The engine's subsystem of type T, or null. Install hands one over (refused, and null,
    // when that type already has one); Uninstall destroys it now.
    template <typename T> T* Find() const {
        // Frame code asks this many times a frame: the type's own record is matched by
        // address first, since comparing type names can mean a string compare per entry.
        const std::type_info& want = typeid(T);
        for (const auto& [type, s] : subsystems_)
            if (type == &want) return static_cast<T*>(s.get());
        for (const auto& [type, s] : subsystems_)
            if (*type == want) return static_cast<T*>(s.get());
        return nullptr;
    }
    template <typename T> T* Install(std::unique_ptr<T> s) {
        static_assert(std::is_base_of_v<EngineSubsystem, T>);
        if (Find<T>()) return nullptr;
        T* raw = s.get();
        subsystems_.emplace_back(&typeid(T), std::move(s));
        return raw;
    }
    template <typename T> void Uninstall() { UninstallType(typeid(T)); }

    // Lower runs first; applies to FixedUpdate, Update and LateUpdate. Default 0.
    template <typename T> void SetExecutionOrder(int order) { executionOrder_[std::type_index(typeid(T))] = order; }

    // Templates (prefabs).
    void RegisterTemplate(std::string name, TemplateFactory factory);
    bool HasTemplate(std::string_view name) const;
    GameObject* BuildTemplate(std::string_view name, Transform* parent);

    int targetFrameRate = 60;
    SequenceScheduler& scheduler() { return scheduler_; }
    size_t objectCount() const;

    // While a build scope is open, new objects wait for their Awake/OnEnable until it
    // closes, so factories can wire references first (scene loads, templates).
    void BeginBuild(SceneData* scene);
    void EndBuild();

    // -- internals used by GameObject, Component, Transform and SceneManager --
    GameObject* NewObject(std::string name, Transform* parent, std::unique_ptr<Transform> t);
    void OnComponentAdded(Component* c, std::type_index type);
    // The component's OnEnable state changed, or the component is going: its frame-list
    // entries follow (see BehaviourEntry::live).
    void BehaviourLiveChanged(Component* c, bool live);
    void BehaviourGone(Component* c);
    void ActivationChanged(GameObject* root, bool wasActive);
    void MarkDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void MakePersistent(GameObject* obj);
    GameObject* CloneTree(const GameObject* original, Transform* parent, bool worldStays);
    void ForEachObject(const std::function<bool(GameObject*)>& visit) const;
    SceneData* ActiveSceneData() const;
    SceneData* SceneByHandle(int handle) const;
    std::vector<SceneData*> LoadedScenes() const;
    SceneData* persistentScene() { return &persistent_; }
    void RootChanged(GameObject* obj, SceneData* from, SceneData* to);

    struct BuildEntry {
        std::string name;
        SceneFactory factory;
    };
    std::vector<BuildEntry> buildList;
    std::vector<AsyncOperationPtr> sceneOps;
    int activeSceneHandle = 0;
    SceneData* CreateScene(std::string name, int buildIndex);
    void DestroyScene(SceneData* s);

private:
    void RemoveHook(int id);
    void UninstallType(std::type_index type);
    friend class HookHandle;
    void RunHooks(Phase p);
    void RunStarts();
    struct BehaviourList;
    void RunBehaviours(BehaviourList& list, void (Component::*hook)());
    static void RebuildBehaviourList(BehaviourList& list, int which);
    BehaviourList& BehaviourListAt(int which);
    void FixedStep();
    void RescaleFixedAccumulator(float scale);
    void ProcessSceneOps();
    void ProcessDestroys();
    void Activate(GameObject* o);
    bool WakeComponent(Component* c);
    // An object's children held by Ref while an activation walk calls hooks on them.
    struct ChildRefs {
        explicit ChildRefs(GameObject* o);
        ~ChildRefs();
        ChildRefs(const ChildRefs&) = delete;
        ChildRefs& operator=(const ChildRefs&) = delete;
        std::vector<Ref<GameObject>>& list;
    };
    void Deactivate(GameObject* o);
    void DestroyTree(GameObject* o);
    void Compact();
    std::vector<GameObject*> objects_raw() const;

    struct Hook {
        int id;
        std::function<void()> fn;
        bool live;
    };
    // Shared so a hook that adds hooks cannot move the one running, and the frame copies
    // no std::function.
    std::vector<std::shared_ptr<Hook>> hooks_[static_cast<int>(Phase::Count)];
    std::vector<std::function<void()>> quitHooks_;
    int nextHookId_ = 1;
    bool hooksToDrop_ = false;
    std::shared_ptr<Engine*> self_;  // handles hold it weakly to know the engine is there
    std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineSubsystem>>> subsystems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveObjects_ = 0;
    size_t nextOrder_ = 0;
    bool needsCompact_ = false;

    struct BehaviourEntry {
        int order;
        size_t seq;
        Ref<Component> ref;
        // The component's OnEnable has run and its OnDisable not yet (kept by the
        // component): the frame passes over entries of components that take no part
        // (most of a garage's screens during a race) without reading the component.
        bool live = false;
    };
    // One list per hook, holding only the components whose type overrides it, so the
    // frame does not visit (or call into) the many that have nothing to do.
    struct BehaviourList {
        std::vector<BehaviourEntry> entries;
        bool dirty = false;  // an entry came in out of order
        size_t dead = 0;     // entries whose component is gone, seen while running
    };
    BehaviourList fixedUpdates_, updates_, lateUpdates_;
    size_t componentSeq_ = 0;
    std::unordered_map<std::type_index, int> executionOrder_;
    std::vector<Ref<Component>> pendingStart_;

    struct PendingDestroy {
        RefBase ref;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;

    std::vector<std::unique_ptr<SceneData>> scenes_;
    SceneData persistent_;
    int nextSceneHandle_ = 1;

    std::vector<SceneData*> buildScenes_;
    std::vector<GameObject*> buildCreated_;
    int buildDepth_ = 0;

    std::map<std::string, TemplateFactory, std::less<>> templates_;
    SequenceScheduler scheduler_;
    double fixedAccumulator_ = 0;
    float fixedAccumulatorScale_ = 1;  // the time scale the pending fixed-step time was gathered at
    bool quitting_ = false;
    bool quitDone_ = false;
};

} // namespace engine
