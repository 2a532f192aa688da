#pragma once
// A node of the scene: name, tag, layer, active flag, a Transform and its components.
// Objects are owned by the engine (in creation order, which is also the order of every
// lookup); a root object belongs to a scene, children to their root's scene.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Transform;
class Engine;
struct SceneData;

class GameObject : public Object {
public:
    // Creates an active object in the scene being built, else the active scene. A parent
    // keeps the child's local placement at the origin.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // As Create, with a transform subclass (a RectTransform for UI objects).
    template <typename T> static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    SceneData* scene() const;

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    static GameObject* Find(std::string_view name);        // active objects only
    static GameObject* FindWithTag(std::string_view tag);  // active objects only
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool isPersistent() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    Component* AttachComponent(std::unique_ptr<Component> c, std::type_index type, Component* (*cloner)(const Component&));
    template <typename T> static void CollectInChildren(const GameObject* o, bool inc, std::vector<T*>& out, bool firstOnly);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    SceneData* scene_ = nullptr;  // set on roots
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    size_t order_ = 0;                                    // creation order
    size_t slot_ = 0;                                     // index in the engine's object list
    bool pendingBuild_ = false;                           // hooks wait for the build scope
    bool destroying_ = false;
    // activeInHierarchy is asked for every component every frame, so it is kept until an
    // activeSelf or a parent link changes on the way to the root. A known object always
    // has known ancestors, so forgetting can stop at an object that is already unknown.
    mutable bool activeKnown_ = false;
    mutable bool activeCached_ = false;
    void ForgetActive();
};

namespace detail {
inline uint64_t g_hierarchyVersion = 1;
inline uint64_t g_uiHierarchyVersion = 1;
// `o` (when known) is the object whose structure changed.
void HierarchyChanged(const GameObject* o = nullptr);
} // namespace detail
// Counts changes to the scenes' structure: objects made or destroyed, parents and sibling
// order, active flags, components added, destroyed, enabled or disabled. Code that looks
// up components every frame keeps its answer while the count stands.
inline uint64_t HierarchyVersion() { return detail::g_hierarchyVersion; }
// The same, counting only changes on UI objects (those with a RectTransform) and
// changes whose object is not known.
inline uint64_t UiHierarchyVersion() { return detail::g_uiHierarchyVersion; }

// A looked-up pointer kept for as long as the hierarchy stands. A copy starts stale.
template <typename T> class HierarchyCached {
public:
    HierarchyCached() = default;
    HierarchyCached(const HierarchyCached&) {}
    HierarchyCached& operator=(const HierarchyCached&) {
        version_ = 0;
        return *this;
    }
    bool fresh() const { return version_ == HierarchyVersion(); }
    T* get() const { return value_; }
    T* Set(T* v) {
        value_ = v;
        version_ = HierarchyVersion();
        return v;
    }

private:
    T* value_ = nullptr;
    uint64_t version_ = 0;
};

// ---- free functions like the familiar engine's Object statics ------------------------
void Destroy(Object* obj, float delaySeconds = 0);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);
// Copies a live object tree: names (the root gets " (Clone)"), tags, layers, active
// flags, local placement, every copyable component. Placed under `parent` keeping its
// local placement (or world placement when worldPositionStays).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <typename T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr);
// Builds a registered template (prefab) under `parent`; null and a warning when unknown.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

template <typename T> T* FindObjectOfType(bool includeInactive = false);
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace engine

#include "engine/core/GameObjectImpl.h"
