/*
 * Runs the engine's lifetime and its frame: it makes and destroys objects, wakes and stops their
 * components, copies trees and calls the phases in order. New components enter the per-hook
 * behaviour lists and, once woken, the pendingStart_ queue, which RunStarts works through before
 * the FixedUpdate and Update passes. Deferred destruction goes from MarkDestroy through
 * destroyQueue_ to DestroyNow, which empties slots in objects_ that Compact closes at the end of
 * the frame. A build scope holds back waking until the outermost EndBuild. Hooks may create,
 * destroy or switch objects in the middle of a walk, so the walks go by index, hold Refs and check
 * again after calling out.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <deque>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine::Engine() {
    // Objects, subsystems and statics all assume one runtime: two at once would share
    // them and tear each other down.
    if (g_current) {
        Log::Error("[Engine] a second engine was refused while one is running");
        throw std::logic_error("a second engine while one is running");
    }
    g_current = this;
    // Hook handles lock this weakly before they call RemoveHook, so a handle that outlives the
    // engine finds nothing to lock and just clears itself.
    self_ = std::make_shared<Engine*>(this);
    // The clocks and the frame count are static, so they are reset here or a new engine would go
    // on from the previous one's values.
    Time::S() = Time::State{};
    MainThreadDispatcher::SetMainThread(std::this_thread::get_id());
    // This scene is a member and does not come from CreateScene, so its fields are filled in by
    // hand.
    persistent_.handle = -1;
    persistent_.name = "DontDestroyOnLoad";
    persistent_.persistent = true;
    persistent_.isLoaded = true;
    // An active scene must exist before the first root object is made, since NewObject falls back
    // to it when no build scope names a scene.
    SceneData* s = CreateScene("Untitled", -1);
    s->isLoaded = true;
    activeSceneHandle = s->handle;
}

Engine::~Engine() {
    // Everything goes, with its hooks, before the scheduler and the lists.
    auto all = std::vector<GameObject*>();
    // Roots only: DestroyNow takes a root's whole tree with it, so a child listed here as well
    // would be a dangling pointer by its turn.
    for (GameObject* o : objects_raw())
        if (o && !detail::ParentObject(o)) all.push_back(o);
    for (GameObject* o : all) DestroyNow(o);
    scheduler_.StopAll();
    objects_.clear();
    // Subsystems last made go first: a later one may use an earlier one as it goes.
    while (!subsystems_.empty()) {
        // Moved out of the list before it is destroyed, so a Find made from its destructor gets
        // null and not the object that is going.
        std::unique_ptr<EngineSubsystem> s = std::move(subsystems_.back().second);
        subsystems_.pop_back();
        s.reset();
    }
    self_.reset();
    MainThreadDispatcher::Clear();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
    SceneManager::activeSceneChanged.Clear();
    if (g_current == this) g_current = nullptr;
}

// ---- objects -------------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
    auto* o = new GameObject();
    o->name_ = std::move(name);
    o->order_ = nextOrder_++;
    if (!t) {
        t = std::make_unique<Transform>();
        // Sets the copier that CloneTree calls on every transform; a transform passed in has to
        // bring its own.
        t->cloner_ = &detail::CloneAs<Transform>;
        t->kinds_ = Transform::kKinds;
    }
    Transform* tr = t.get();
    tr->gameObject_ = o;
    tr->awoken_ = tr->started_ = true;
    o->transform_ = tr;
    detail::HierarchyChanged(o);
    o->components_.push_back(std::move(t));
    // slot_ is the object's index in objects_. DestroyNow relies on it to find the entry without a
    // search, and Compact rewrites it when entries move.
    o->slot_ = objects_.size();
    objects_.push_back(std::unique_ptr<GameObject>(o));
    ++liveObjects_;
    if (parent) {
        tr->AttachTo(parent, -1);
    } else {
        // Only the innermost build scope counts: its scene if it named one, otherwise the active
        // scene, even when an outer scope named another. Children keep no scene of their own; only
        // roots are listed.
        o->scene_ = !buildScenes_.empty() && buildScenes_.back() ? buildScenes_.back() : ActiveSceneData();
        if (o->scene_) o->scene_->roots.push_back(o);
    }
    if (buildDepth_ > 0) {
        o->pendingBuild_ = true;
        buildCreated_.push_back(o);
    }
    return o;
}

std::vector<GameObject*> Engine::objects_raw() const {
    // The result can hold nulls, because a destroyed object's slot stays empty until Compact runs.
    std::vector<GameObject*> v;
    v.reserve(objects_.size());
    for (auto& o : objects_) v.push_back(o.get());
    return v;
}

// Counted separately because objects_.size() also includes slots that were emptied and not yet
// compacted.
size_t Engine::objectCount() const { return liveObjects_; }

void Engine::ForEachObject(const std::function<bool(GameObject*)>& visit) const {
    // The size is read again on each turn, so the visitor may create objects; those are visited
    // too. Returning false ends the walk.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->destroying_ && !visit(o)) return;
    }
}

void Engine::OnComponentAdded(Component* c, std::type_index type) {
    auto it = executionOrder_.find(type);
    // Read once, when the component is added: a later SetExecutionOrder for the type does not move
    // components that already exist.
    c->executionOrder_ = it == executionOrder_.end() ? 0 : it->second;
    if (!c->inBehaviourList_) {
        c->inBehaviourList_ = true;
        size_t seq = componentSeq_++;
        auto add = [&](int which, unsigned bit) {
            if (!(c->frameHooks_ & bit)) return;
            BehaviourList& list = BehaviourListAt(which);
            // Appending keeps the list sorted as long as the order does not fall. With 5 at the
            // back, a new 5 is fine because its seq is higher, while a new 0 marks the list for
            // sorting before its next run.
            if (!list.entries.empty() && list.entries.back().order > c->executionOrder_) list.dirty = true;
            c->behaviourSlots_[which] = static_cast<uint32_t>(list.entries.size());
            list.entries.push_back({c->executionOrder_, seq, Ref<Component>(c), c->enabledCalled_});
        };
        add(0, detail::kFixedUpdateHook);
        add(1, detail::kUpdateHook);
        add(2, detail::kLateUpdateHook);
    }
    GameObject* o = c->gameObject_;
    // Not woken yet in either case: EndBuild wakes what a build scope held back, and Activate
    // wakes an inactive object's components once it is switched on.
    if (o->pendingBuild_ || !o->activeInHierarchy()) return;
    WakeComponent(c);
}

bool Engine::WakeComponent(Component* c) {
    // Hooks may destroy the component or its object, even immediately: check through refs.
    Ref<Component> self(c);
    Ref<GameObject> owner(c->gameObject_);
    if (!c->awoken_) {
        // Set before the call, so an Awake that switches its own object off and on again does not
        // get a second Awake.
        c->awoken_ = true;
        c->Awake();
        if (!self || !owner || c->markedForDestroy_ || !owner->activeInHierarchy()) return false;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->SetEnabledCalled(true);
        c->OnEnable();
        if (!self) return false;
        c->OnParticipationChanged(true);
    }
    if (!self || !owner) return false;
    // Start is not called here but queued for RunStarts. A disabled component is queued too and
    // waits there; startQueued_ keeps it from being queued twice when it is woken again.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(self);
    }
    return owner->activeInHierarchy();
}

// Wakes an object's own components first, then its children, so a parent's Awake and OnEnable come
// before those of its children.
void Engine::Activate(GameObject* o) {
    if (o->pendingBuild_ || o->destroying_) return;
    Ref<GameObject> alive(o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c || c == o->transform_ || c->markedForDestroy_) continue;
        WakeComponent(c);
        // A hook may have destroyed this object or switched it off. Going on would enable
        // components of an inactive object, with no OnDisable left to pair with it.
        if (!alive || !o->activeInHierarchy()) return;
    }
    ChildRefs kids(o);
    for (const Ref<GameObject>& kid : kids.list) {
        GameObject* k = kid.get();
        // A child whose own switch is off stays asleep, and its subtree with it.
        if (k && k->activeSelf_ && alive && o->activeInHierarchy()) Activate(k);
    }
}

namespace {
// One list per depth of the activation walks, kept between walks: a pooled car switched
// on or off would otherwise make a list per object in its tree. A deque, so a deeper
// level coming in leaves the outer levels' lists where they are.
thread_local std::deque<std::vector<Ref<GameObject>>> g_childLists;
// Index of the list the next ChildRefs takes. The outermost walk uses list 0 and raises this to 1,
// a walk nested in it uses list 1, and each destructor steps back, so ChildRefs must end in
// reverse order of their making, as locals do.
thread_local size_t g_childDepth = 0;
} // namespace

Engine::ChildRefs::ChildRefs(GameObject* o)
    : list(g_childDepth < g_childLists.size() ? g_childLists[g_childDepth] : g_childLists.emplace_back()) {
    ++g_childDepth;
    list.clear();
    for (Transform* t : o->transform_->children()) list.emplace_back(t->gameObject());
}

Engine::ChildRefs::~ChildRefs() {
    // Drops the Refs but keeps the vector's storage for the next walk at this depth.
    list.clear();
    --g_childDepth;
}

void Engine::Deactivate(GameObject* o) {
    Ref<GameObject> alive(o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c || c == o->transform_) continue;
        // Stopped even when the component is disabled, since sequences are not tied to
        // enabledCalled_.
        c->StopOwnedSequences();
        // Pairs each OnDisable with an earlier OnEnable: a component that was never enabled gets
        // neither this hook nor the participation change.
        if (c->enabledCalled_) {
            Ref<Component> self(c);
            c->SetEnabledCalled(false);
            c->OnDisable();
            if (!alive) return;
            if (self) c->OnParticipationChanged(false);
        }
    }
    ChildRefs kids(o);
    for (const Ref<GameObject>& kid : kids.list) {
        GameObject* k = kid.get();
        // A child with its own switch off was already inactive before its parent changed, so its
        // hooks have run.
        if (k && k->activeSelf_) Deactivate(k);
    }
}

// The caller passes the state from before its change. Nothing happens when the effective state is
// the same, for example when an object is switched on under an inactive parent.
void Engine::ActivationChanged(GameObject* o, bool wasActive) {
    if (o->pendingBuild_) return;
    bool now = o->activeInHierarchy();
    if (wasActive && !now) Deactivate(o);
    else if (!wasActive && now) Activate(o);
}

// Keeps the rule that scene_ and the roots lists agree: the object leaves its old list, and joins
// one again only if it now has no parent.
void Engine::RootChanged(GameObject* o, SceneData* from, SceneData*) {
    bool isRoot = o->transform_->parent() == nullptr;
    if (o->scene_) {
        auto& r = o->scene_->roots;
        r.erase(std::remove(r.begin(), r.end(), o), r.end());
        o->scene_ = nullptr;
    }
    if (isRoot) {
        o->scene_ = from ? from : ActiveSceneData();
        if (o->scene_) o->scene_->roots.push_back(o);
    }
}

void Engine::MakePersistent(GameObject* o) {
    if (o->transform_->parent()) {
        Log::Warning("[Engine] DontDestroyOnLoad works on root objects; using the root of '" + o->name() + "'");
        while (GameObject* p = detail::ParentObject(o)) o = p;
    }
    // Without this return a second call would enter the object in the persistent roots twice.
    if (o->scene_ == &persistent_) return;
    if (o->scene_) {
        auto& r = o->scene_->roots;
        r.erase(std::remove(r.begin(), r.end(), o), r.end());
    }
    o->scene_ = &persistent_;
    persistent_.roots.push_back(o);
}

// ---- destruction ------------------------------------------------------------------------------

void Engine::MarkDestroy(Object* obj, float delay) {
    if (!obj || obj->markedForDestroy_) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Warning("[Engine] a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    // Minus infinity compares as due at any clock value, so an undelayed destroy goes at the next
    // ProcessDestroys.
    double due = -std::numeric_limits<double>::infinity();
    if (delay > 0 && std::isfinite(delay)) {
        // In scaled time: at time 10 with a delay of 2 it is due at 12, and it waits while the
        // scale is 0. The object is not marked until then, so an undelayed destroy can still be
        // queued and overtake this one.
        due = Time::S().time + delay;
    } else {
        obj->markedForDestroy_ = true;
        ++detail::g_hierarchyVersion;  // what it was part of goes at the end of the frame
    }
    destroyQueue_.push_back({RefBase(obj), due});
}

// Runs OnDestroy through the tree, children before their parent, and deletes nothing. The caller
// must already have set destroying_ on the object passed in; the children are marked here.
void Engine::DestroyTree(GameObject* o) {
    // Hooks first for the whole tree, then deletion, so OnDestroy may still look around.
    auto kids = o->transform_->children();
    for (Transform* t : kids)
        if (GameObject* k = t->gameObject(); k && !k->destroying_) {
            k->destroying_ = true;
            DestroyTree(k);
        }
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c || c == o->transform_) continue;
        c->markedForDestroy_ = true;
    detail::HierarchyChanged(o);
        c->StopOwnedSequences();
        // Only a component that had its Awake gets OnDestroy, and clearing the flag first means it
        // cannot get it twice.
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
}

void Engine::DestroyNow(Object* obj) {
    if (!obj) return;
    if (auto* o = dynamic_cast<GameObject*>(obj)) {
        if (o->destroying_) return;  // already going (a hook destroyed it again)
        o->destroying_ = true;
        o->markedForDestroy_ = true;
        detail::HierarchyChanged(o);
        // The whole tree gets its OnDisable before any OnDestroy runs. Objects still pending in a
        // build were never woken, so they skip this.
        if (o->activeInHierarchy() && !o->pendingBuild_) Deactivate(o);
        DestroyTree(o);
        // Detach and delete the tree, children first.
        std::function<void(GameObject*)> erase = [&](GameObject* g) {
            auto kids = g->transform_->children();
            for (Transform* t : kids) erase(t->gameObject());
            if (g->scene_) {
                auto& r = g->scene_->roots;
                r.erase(std::remove(r.begin(), r.end(), g), r.end());
                g->scene_ = nullptr;
            }
            g->transform_->DetachFromParent();
            // An object destroyed while its build is still open must not be woken when the
            // build closes.
            if (g->pendingBuild_) {
                g->pendingBuild_ = false;
                buildCreated_.erase(std::remove(buildCreated_.begin(), buildCreated_.end(), g), buildCreated_.end());
            }
            // The slot is emptied and not erased, so the other objects' slot_ values and any index
            // loop in progress stay valid until Compact.
            size_t slot = g->slot_;
            if (slot < objects_.size() && objects_[slot].get() == g) {
                objects_[slot].reset();
                --liveObjects_;
                needsCompact_ = true;
            }
        };
        erase(o);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c || dynamic_cast<Transform*>(c)) return;
    GameObject* o = c->gameObject_;
    if (!o) return;
    c->markedForDestroy_ = true;
    detail::HierarchyChanged(o);
    c->StopOwnedSequences();
    if (c->enabledCalled_) {
        c->SetEnabledCalled(false);
        c->OnDisable();
        c->OnParticipationChanged(false);
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    // Searched for only now, after the hooks, because they may have added or removed components
    // and shifted the positions.
    auto& v = o->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            // The pointer leaves the vector first and the component is destroyed at the end of
            // this scope, so its destructor sees a list that no longer holds it.
            std::unique_ptr<Component> dying = std::move(*it);
            v.erase(it);
            break;
        }
}

void Engine::ProcessDestroys() {
    if (destroyQueue_.empty()) return;
    double now = Time::S().time;
    // Split before anything is destroyed: a Destroy called from a hook below lands in the new
    // queue and waits for the next frame's pass. An entry whose object already went, say along
    // with its parent, gives null and is skipped.
    std::vector<PendingDestroy> due, keep;
    for (auto& d : destroyQueue_) (d.due <= now ? due : keep).push_back(std::move(d));
    destroyQueue_ = std::move(keep);
    for (auto& d : due)
        if (Object* o = d.ref.GetObject()) DestroyNow(o);
}

// Closes the gaps while keeping creation order: [A, empty, C] becomes [A, C], with C's slot_ going
// from 2 to 1. It shifts indexes, so it must not run inside a loop over objects_.
void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->slot_ = w;
        ++w;
    }
    objects_.resize(w);
}

// ---- build scopes, clones, templates ----------------------------------------------------------

void Engine::BeginBuild(SceneData* scene) {
    ++buildDepth_;
    buildScenes_.push_back(scene);
}

void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    buildScenes_.pop_back();
    // Closing a nested scope wakes nothing; its objects stay in buildCreated_ until the outermost
    // scope closes.
    if (--buildDepth_ > 0) return;
    // Taken out first, so a hook below that opens a build scope of its own starts with an empty
    // list.
    auto created = std::move(buildCreated_);
    buildCreated_.clear();
    // Cleared for the whole batch before any waking: Activate refuses a pending object, so a
    // parent's walk would pass over children whose flag was still set.
    for (GameObject* o : created) o->pendingBuild_ = false;
    // Each object wakes its own components; children are in the list themselves.
    std::unordered_map<GameObject*, bool> inBuild;
    for (GameObject* o : created) inBuild[o] = true;
    for (GameObject* o : created) {
        if (o->destroying_ || !o->activeInHierarchy()) continue;
        GameObject* p = detail::ParentObject(o);
        if (p && inBuild.count(p)) continue;  // woken with its parent below
        Activate(o);
    }
}

// Copies the tree in two passes: first every object and component, noting original and copy in
// `map`, then the references between them. The open build scope keeps Awake from running until
// both passes and the placement are done.
GameObject* Engine::CloneTree(const GameObject* original, Transform* parent, bool worldStays) {
    detail::RefCloneContext ctx;
    std::unordered_map<Object*, Object*> map;
    // Saved and put back so a clone made inside another clone's copying returns to the outer
    // context.
    detail::RefCloneContext* prevCtx = detail::g_refClone;
    detail::g_refClone = &ctx;
    BeginBuild(nullptr);
    std::function<GameObject*(const GameObject*, Transform*)> clone = [&](const GameObject* src, Transform* into) {
        std::unique_ptr<Transform> t(static_cast<Transform*>(src->transform_->cloner_(*src->transform_)));
        t->cloner_ = src->transform_->cloner_;  // so a copy can be copied again
        Transform* tr = t.get();
        // Handing over the copied transform keeps NewObject from making a default one.
        GameObject* dst = NewObject(src->name_, into, std::move(t));
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        dst->activeSelf_ = src->activeSelf_;
        dst->ForgetActive();
        map[const_cast<GameObject*>(src)] = dst;
        map[src->transform_] = tr;
        for (auto& c : src->components_) {
            if (!c || c.get() == src->transform_) continue;
            Component* copy = c->cloner_ ? c->cloner_(*c) : nullptr;
            if (!copy) {
                Log::Warning("[Engine] component of '" + src->name_ + "' cannot be copied; left out of the clone");
                continue;
            }
            // Must be set before OnComponentAdded, which reads the owner to decide whether to wake
            // the component.
            copy->gameObject_ = dst;
            copy->cloner_ = c->cloner_;
            dst->components_.push_back(std::unique_ptr<Component>(copy));
            map[c.get()] = copy;
            // typeid on the object gives its most derived type, which is the key SetExecutionOrder
            // stores under.
            OnComponentAdded(copy, std::type_index(typeid(*copy)));
        }
        for (Transform* ch : src->transform_->children()) clone(ch->gameObject(), tr);
        return dst;
    };
    GameObject* root = clone(original, nullptr);
    detail::g_refClone = prevCtx;
    for (RefBase* r : ctx.refs) {
        // A reference from the original to its own child now points at the child's copy. A target
        // outside the tree has no entry in the map, so the copy shares it with the original.
        auto it = map.find(r->GetObject());
        if (it != map.end()) r->Reset(it->second);
    }
    root->name_ += "(Clone)";
    Transform* rt = root->transform_;
    if (parent) {
        Vector3 wp = original->transform_->position();
        Quaternion wq = original->transform_->rotation();
        RootChanged(root, nullptr, nullptr);
        // The copy was made as a root and so is listed in a scene; it has to leave that list
        // before it becomes a child.
        if (root->scene_) {
            auto& r = root->scene_->roots;
            r.erase(std::remove(r.begin(), r.end(), root), r.end());
            root->scene_ = nullptr;
        }
        rt->AttachTo(parent, -1);
        if (worldStays) rt->SetPositionAndRotation(wp, wq);
        else rt->MarkDirty();
    } else {
        // World values, because the original may sit under a parent while the copy is a root: its
        // local values alone would put it elsewhere.
        rt->SetPositionAndRotation(original->transform_->position(), original->transform_->rotation());
    }
    EndBuild();
    return root;
}

void Engine::RegisterTemplate(std::string name, TemplateFactory factory) { templates_[std::move(name)] = std::move(factory); }

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Engine::BuildTemplate(std::string_view name, Transform* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Warning("[Engine] unknown template '" + std::string(name) + "'");
        return nullptr;
    }
    BeginBuild(nullptr);
    GameObject* g = it->second(parent);
    // Covers a factory that ignored its parent argument. It is done inside the scope, so Awake
    // already sees the final parent.
    if (g && parent && g->transform_->parent() != parent) g->transform_->SetParent(parent, false);
    EndBuild();
    return g;
}

// ---- hooks ---------------------------------------------------------------------------------------

HookHandle Engine::AddHook(Phase phase, std::function<void()> fn) {
    // Ids start at 1, which leaves 0 to mean an empty handle in HookHandle.
    int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back(std::make_shared<Hook>(Hook{id, std::move(fn), true}));
    return HookHandle(self_, id);
}

void Engine::RemoveHook(int id) {
    // Marked, not erased or cleared: the hook may be the one running. RunHooks drops it
    // after its pass.
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h->id == id) {
                h->live = false;
                hooksToDrop_ = true;
            }
}

void Engine::UninstallType(std::type_index type) {
    for (auto it = subsystems_.begin(); it != subsystems_.end(); ++it)
        if (std::type_index(*it->first) == type) {
            std::unique_ptr<EngineSubsystem> s = std::move(it->second);
            subsystems_.erase(it);
            return;  // `s` goes here, after it has left the list
        }
}

HookHandle& HookHandle::operator=(HookHandle&& o) noexcept {
    if (this != &o) {
        // Removes the hook this handle held before taking over the other one, which is left with
        // id 0 so that it can no longer remove it.
        Remove();
        engine_ = std::move(o.engine_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

void HookHandle::Remove() {
    if (id_ == 0) return;
    if (auto e = engine_.lock()) (*e)->RemoveHook(id_);
    engine_.reset();
    id_ = 0;
}

void Engine::AddQuitHook(std::function<void()> fn) { quitHooks_.push_back(std::move(fn)); }

void Engine::RunHooks(Phase p) {
    auto& list = hooks_[static_cast<int>(p)];
    // The size is read again on each turn, so a hook added to this phase by a running hook still
    // runs in the same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<Hook> h = list[i];
        if (h->live && h->fn) h->fn();
    }
    if (hooksToDrop_) {
        hooksToDrop_ = false;
        for (auto& l : hooks_) std::erase_if(l, [](const std::shared_ptr<Hook>& h) { return !h->live; });
    }
}

// ---- the frame ---------------------------------------------------------------------------------

void Engine::RunStarts() {
    // Most calls find only components still waiting to be active: those stay queued as
    // they are, without building the queue again.
    bool due = false;
    for (auto& r : pendingStart_) {
        Component* c = r.get();
        if (c && !c->started_ && c->isActiveAndEnabled() && c->awoken_) {
            due = true;
            break;
        }
    }
    if (!due) {
        // Forgets components that are gone or already started, so the queue does not grow with
        // dead entries.
        std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r.get() || r.get()->started_; });
        return;
    }
    while (!pendingStart_.empty()) {
        // Moved out so that components woken by a Start collect in an empty queue, which shows
        // whether another round is needed.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        bool ranAny = false;
        std::vector<Ref<Component>> wait;
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled() || !c->awoken_) {
                wait.push_back(r);
                continue;
            }
            // Set before the call, so a nested pass or a new wake-up cannot start it again.
            c->started_ = true;
            c->startQueued_ = false;
            ranAny = true;
            c->Start();
        }
        // Components made during these Starts start in this pass too.
        wait.insert(wait.end(), pendingStart_.begin(), pendingStart_.end());
        bool more = pendingStart_.size() > 0;
        pendingStart_ = std::move(wait);
        // Another round needs both a Start that ran and something newly queued. If A's Start makes
        // B, B starts in the second round and the loop ends; components merely waiting to become
        // active cannot keep it going.
        if (!more || !ranAny) break;
    }
}

Engine::BehaviourList& Engine::BehaviourListAt(int which) {
    return which == 0 ? fixedUpdates_ : which == 1 ? updates_ : lateUpdates_;
}

void Engine::RebuildBehaviourList(BehaviourList& list, int which) {
    auto& v = list.entries;
    v.erase(std::remove_if(v.begin(), v.end(), [](const BehaviourEntry& e) { return !e.ref; }), v.end());
    std::stable_sort(v.begin(), v.end(), [](const BehaviourEntry& a, const BehaviourEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    // The sort moved entries, so each component's stored slot is renewed; BehaviourLiveChanged and
    // BehaviourGone find entries through it.
    for (size_t i = 0; i < v.size(); ++i)
        if (Component* c = v[i].ref.get()) c->behaviourSlots_[which] = static_cast<uint32_t>(i);
    list.dirty = false;
    list.dead = 0;
}

void Engine::BehaviourLiveChanged(Component* c, bool live) {
    for (int which = 0; which < 3; ++which) {
        BehaviourList& list = BehaviourListAt(which);
        uint32_t slot = c->behaviourSlots_[which];
        // The identity check is needed because a component has a real slot only in lists whose
        // hook it overrides; in the others the number may point at another component's entry.
        if (slot < list.entries.size() && list.entries[slot].ref.GetObject() == c) list.entries[slot].live = live;
    }
}

void Engine::BehaviourGone(Component* c) {
    for (int which = 0; which < 3; ++which) {
        BehaviourList& list = BehaviourListAt(which);
        uint32_t slot = c->behaviourSlots_[which];
        if (slot < list.entries.size() && list.entries[slot].ref.GetObject() == c) {
            // Only marked, since this list may be running right now and erasing would shift the
            // entries under the loop.
            list.entries[slot].live = false;
            ++list.dead;
        }
    }
}

void Engine::RunBehaviours(BehaviourList& list, void (Component::*hook)()) {
    // Rebuilding is put off until the gone entries outweigh its cost: with 100 entries the limit
    // is 41, so the 42nd dead one triggers it.
    if (list.dirty || list.dead > list.entries.size() / 4 + 16)
        RebuildBehaviourList(list, &list == &fixedUpdates_ ? 0 : &list == &updates_ ? 1 : 2);
    // Indexed, not iterated: a hook may add components, which appends (and may move the
    // storage); those wait for the next pass.
    size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (!list.entries[i].live) continue;
        Component* c = list.entries[i].ref.get();
        if (!c) {
            ++list.dead;
            continue;
        }
        // An enabled component whose Start has not run yet is passed over, so no update hook comes
        // before Start.
        if (!c->started_ || !c->enabled_ || c->gameObject_->destroying_) continue;
        if (!c->gameObject_->activeInHierarchy()) continue;
        (c->*hook)();
    }
}

void Engine::FixedStep() {
    Time::State& t = Time::S();
    t.fixedTime += t.fixedDeltaTime;
    t.inFixed = true;
    RunStarts();
    RunBehaviours(fixedUpdates_, &Component::FixedUpdate);
    RunHooks(Phase::FixedTweens);
    RunHooks(Phase::Physics);
    scheduler_.ResumeFixedStep();
    t.inFixed = false;
}

// Converts pending time to a new scale: 0.01 s gathered at scale 1 becomes 0.005 s at scale 0.5.
void Engine::RescaleFixedAccumulator(float scale) {
    if (scale == fixedAccumulatorScale_) return;
    // A step that sets the scale to 0 empties the accumulator, which ends the step loop. The guard
    // then avoids dividing by that 0 when time resumes.
    if (fixedAccumulatorScale_ > 0) fixedAccumulator_ *= scale / fixedAccumulatorScale_;
    fixedAccumulatorScale_ = scale;
}

void Engine::RunFrame(float unscaledDt) {
    // NaN, infinite and negative lengths count as an empty frame, since one such value would spoil
    // the running clocks for good.
    if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
    Time::State& t = Time::S();
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    t.realtime += unscaledDt;
    // Capped first, then scaled: a 0.5 s hitch with a cap of 0.1 and a scale of 0.5 gives 0.05 s.
    // The unscaled clocks above take the full 0.5 s.
    t.deltaTime = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    // Moves a fifth of the way to the new value each frame: from 0.020 with a delta of 0.030 it
    // becomes 0.022. The first frame has no history and takes its delta as it is.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    RunHooks(Phase::Input);

    if (t.timeScale > 0) {
        // Time still pending for fixed steps was gathered at the scale of its frames. Spent
        // unchanged after the scale drops, it would run as a burst of slowed steps in one
        // frame, and a slow motion driven by physics steps would end early by the frame
        // rate; so it is rescaled whenever the scale changes, between frames or in a step.
        RescaleFixedAccumulator(t.timeScale);
        fixedAccumulator_ += t.deltaTime;
        // A small tolerance so 0.02 s of frames add up to a step despite float rounding.
        while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
            // Taken off before the step, so that if the step changes the scale, only the time
            // still left is converted.
            fixedAccumulator_ -= t.fixedDeltaTime;
            FixedStep();
            RescaleFixedAccumulator(t.timeScale);
        }
    }

    MainThreadDispatcher::RunPending();
    ProcessSceneOps();
    // Run again after the fixed steps, because the dispatcher's queue and the scene operations may
    // have woken components that should start before this frame's Update.
    RunStarts();
    RunBehaviours(updates_, &Component::Update);
    scheduler_.ResumeAfterUpdate(t.time, t.realtime, t.frameCount);
    RunHooks(Phase::Tweens);
    RunBehaviours(lateUpdates_, &Component::LateUpdate);
    RunHooks(Phase::PostLateUpdate);
    RunHooks(Phase::Render);
    scheduler_.ResumeEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    ProcessDestroys();
    Compact();
}

void Engine::RunFrames(int frames, float fps) {
    if (fps <= 0) fps = 60;
    for (int i = 0; i < frames && !quitting_; ++i) RunFrame(1.0f / fps);
}

void Engine::RunSeconds(float seconds, float fps) {
    if (fps <= 0) fps = 60;
    // The small subtraction absorbs rounding: a product of 60.00001 gives 60 frames and not 61.
    RunFrames(static_cast<int>(std::ceil(seconds * fps - 1e-4)), fps);
}

void Engine::Quit() {
    if (quitDone_) return;
    // Both flags are set before any hook runs: a Quit called from a hook returns at once, and
    // RunFrames stops after the current frame.
    quitting_ = true;
    quitDone_ = true;
    std::vector<Ref<Component>> all;
    // Gathered as Refs before any call, because a quit handler may destroy objects. Disabled and
    // inactive components are told too, as long as they had their Awake.
    ForEachObject([&](GameObject* o) {
        for (auto& c : o->components_)
            if (c && c.get() != o->transform_ && c->awoken_) all.emplace_back(c.get());
        return true;
    });
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationQuit();
    for (auto& h : quitHooks_)
        if (h) h();
}

} // namespace engine
