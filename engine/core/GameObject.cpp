/*
 * Implements the scene object's lifetime, active state and lookups, mostly as thin checks in front
 * of the running engine. Creating, attaching, switching, cloning and destroying are refused off
 * the main thread, and what passes is handed to Engine::Current(), which may be null. Two pieces
 * of shared state must stay in step with every structural change: the active answer cached in each
 * object, and the global version counters that HierarchyCached compares against. SetActive shows
 * the order needed: read the old state, change the flag, drop the cached answers, raise the
 * counters, then tell the engine.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// Assumes the object already has its transform; there is no null check here or in ParentObject.
const std::vector<Transform*>& ChildrenOf(const GameObject* o) { return o->transform()->children(); }
GameObject* ParentObject(const GameObject* o) {
    Transform* p = o->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
GameObject* ObjectOf(const Transform* t) { return t ? t->gameObject() : nullptr; }
void ForEachObject(const std::function<bool(GameObject*)>& visit) {
    if (Engine* e = Engine::Current()) e->ForEachObject(visit);
}
// A null transform is passed straight on, as Create does. On refusal the result is null and the
// transform passed in is destroyed with the parameter.
GameObject* CreateObjectWith(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
    if (MainThreadDispatcher::RefuseOffMainThread("creating an object", name)) return nullptr;
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("[GameObject] no engine is running");
        return nullptr;
    }
    return e->NewObject(std::move(name), parent, std::move(t));
}
} // namespace detail

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return detail::CreateObjectWith(std::move(name), parent, nullptr);
}

// The vector is emptied by hand because std::vector does not specify the order in which its
// destructor destroys elements.
GameObject::~GameObject() {
    // Components go last to first, the transform (index 0) last of all.
    while (!components_.empty()) components_.pop_back();
}

// A refused value leaves the old layer in place: SetLayer(32) on layer 5 logs a warning and keeps
// 5.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("[GameObject] layer out of range: " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    if (!activeKnown_) {
        // The parent is always asked (no short cut on an inactive self), so every known
        // object has known ancestors.
        const GameObject* p = detail::ParentObject(this);
        bool parentActive = !p || p->activeInHierarchy();
        // With an inactive root and a child whose own flag is on, the root caches false first,
        // then the child caches true && false, which is false.
        activeCached_ = activeSelf_ && parentActive;
        activeKnown_ = true;
    }
    return activeCached_;
}

// Stopping at an unknown object is sound only while each known object has known ancestors:
// everything below an unknown one is then unknown too.
void GameObject::ForgetActive() {
    if (!activeKnown_) return;
    activeKnown_ = false;
    for (Transform* t : transform_->children())
        if (GameObject* k = t->gameObject()) k->ForgetActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (MainThreadDispatcher::RefuseOffMainThread("SetActive", name_)) return;
    // Must come before the flag changes. The query also makes this object known, so ForgetActive
    // below does not stop here and reaches the children.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ForgetActive();
    detail::HierarchyChanged(this);
    if (Engine* e = Engine::Current()) e->ActivationChanged(this, was);
}

// Only the root's scene_ is read, so moving a subtree under another root changes the answer for
// all its objects without touching them.
SceneData* GameObject::scene() const {
    const GameObject* o = this;
    while (GameObject* p = detail::ParentObject(o)) o = p;
    return o->scene_;
}

bool GameObject::isPersistent() const {
    SceneData* s = scene();
    return s && s->persistent;
}

// A null object or one without a transform raises both counters, since it cannot be ruled out as
// UI. A plain transform raises the general counter alone, which leaves UI caches fresh.
void detail::HierarchyChanged(const GameObject* o) {
    ++g_hierarchyVersion;
    const Transform* t = o ? o->transform() : nullptr;
    if (!t || (t->kinds() & ComponentKind::RectTransform)) ++g_uiHierarchyVersion;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, std::type_index type,
                                       Component* (*cloner)(const Component&)) {
    if (MainThreadDispatcher::RefuseOffMainThread("AddComponent", name_)) return nullptr;
    // Refused here so that index 0 stays the one transform. The component is destroyed on return,
    // as with the refusal above.
    if (dynamic_cast<Transform*>(c.get())) {
        Log::Warning("[GameObject] an object has exactly one transform; use GameObject::CreateWith");
        return nullptr;
    }
    Component* raw = c.get();
    // The owner and cloner are set before the engine hears of the component, so OnComponentAdded
    // receives one that already knows its object.
    raw->gameObject_ = this;
    raw->cloner_ = cloner;
    components_.push_back(std::move(c));
    detail::HierarchyChanged(this);
    if (Engine* e = Engine::Current()) e->OnComponentAdded(raw, type);
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    detail::ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy() && o->name() == name) {
            found = o;
            // Returning false ends the walk, so the earliest created match wins when names repeat.
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy() && o->tag() == tag) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
        // Returning true after a match as well keeps the walk going, so the result holds all
        // active matches in creation order.
        return true;
    });
    return out;
}

void Destroy(Object* obj, float delaySeconds) {
    if (obj && !MainThreadDispatcher::RefuseOffMainThread("Destroy"))
        if (Engine* e = Engine::Current()) e->MarkDestroy(obj, delaySeconds);
}

void DestroyImmediate(Object* obj) {
    if (obj && !MainThreadDispatcher::RefuseOffMainThread("DestroyImmediate"))
        if (Engine* e = Engine::Current()) e->DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (obj && !MainThreadDispatcher::RefuseOffMainThread("DontDestroyOnLoad"))
        if (Engine* e = Engine::Current()) e->MakePersistent(obj);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!MainThreadDispatcher::IsMainThread()) {
        // The name is read only for the refusal report, and a null original gives an empty text
        // instead of being dereferenced.
        MainThreadDispatcher::RefuseOffMainThread("Instantiate", original ? std::string_view(original->name()) : "");
        return nullptr;
    }
    Engine* e = Engine::Current();
    if (!e || !original) return nullptr;
    return e->CloneTree(original, parent, worldPositionStays);
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    if (MainThreadDispatcher::RefuseOffMainThread("Instantiate", templateName))
        return nullptr;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return e->BuildTemplate(templateName, parent);
}

} // namespace engine
