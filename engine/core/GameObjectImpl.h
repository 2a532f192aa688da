/*
 * Supplies the typed side of GameObject: adding, finding and cloning components by their static
 * type. Adding a component records facts that only the template knows, namely its kind bits, its
 * overridden frame hooks and a function that copies it, and then passes it on as a plain
 * Component. Lookups go the other way and recover the type through As, walking one object's
 * components, a subtree, the parent chain or every live object. The tree walks go through the
 * small functions declared at the top, which GameObject.cpp defines.
 */
#pragma once
// Template bodies of GameObject.h; included from there only.
#include "engine/core/Component.h"

#include <functional>
#include <type_traits>

namespace engine {
namespace detail {
const std::vector<Transform*>& ChildrenOf(const GameObject* o);
GameObject* ParentObject(const GameObject* o);
GameObject* ObjectOf(const Transform* t);
// Visits every live object in creation order (the persistent set included).
void ForEachObject(const std::function<bool(GameObject*)>& visit);
void ReportMissingTransformSwap(const char* type);
GameObject* CreateObjectWith(std::string name, Transform* parent, std::unique_ptr<Transform> t);

// The static_cast needs c to be exactly a T, which holds because AddComponent and CreateWith pair
// this function with the type they construct. The caller owns the returned object; a type that
// cannot be copied yields null.
template <typename T> Component* CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) return new T(static_cast<const T&>(c));
    else return nullptr;
}

enum FrameHook : unsigned char { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

// A type keeps Component's own (empty) hook while `&T::Hook` still names it. An overload
// set or an inaccessible override reads as overridden: that only costs an empty call.
template <typename T> concept KeepsOwnFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
// An override inherited from a class between Component and T counts as overridden too, because the
// type of &T::Update then names that class.
template <typename T> concept KeepsOwnUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <typename T> concept KeepsOwnLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

// A type that owns a kind bit is found by testing the bit; the others by the cast.
template <typename T> concept OwnsKind = requires {
    typename T::KindOwner;
    requires std::is_same_v<typename T::KindOwner, T>;
    requires T::kOwnKind != 0;
};

// A subclass that merely inherits KindOwner does not satisfy OwnsKind and takes the plain cast;
// testing the inherited bit would accept its base as well. For an owning type, a clear bit means
// null at once, unless kUnknown says the bits cannot settle it. c must not be null on the bit
// path, so callers test it first.
template <typename T> T* As(Component* c) {
    if constexpr (OwnsKind<T>) {
        uint32_t k = c->kinds();
        if (k & T::kOwnKind) return static_cast<T*>(c);
        return (k & ComponentKind::kUnknown) ? dynamic_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

// The bits add up: a type overriding Update and LateUpdate gives 2 | 4 = 6, and one overriding
// none gives 0.
template <typename T> constexpr unsigned char FrameHooksOf() {
    return static_cast<unsigned char>((KeepsOwnFixedUpdate<T> ? 0 : kFixedUpdateHook) |
                                      (KeepsOwnUpdate<T> ? 0 : kUpdateHook) |
                                      (KeepsOwnLateUpdate<T> ? 0 : kLateUpdateHook));
}
} // namespace detail

template <typename T> GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, T>, "CreateWith takes a Transform subclass");
    auto t = std::make_unique<T>();
    // AttachComponent refuses transforms, so the cloner and kind bits it and AddComponent would
    // supply are set here, while T is still known. HierarchyChanged later reads the kinds to
    // recognise UI objects.
    t->cloner_ = &detail::CloneAs<T>;
    t->kinds_ = T::kKinds;
    return detail::CreateObjectWith(std::move(name), parent, std::move(t));
}

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component subclass");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // Hooks and kinds are filled in before attaching, because AttachComponent passes the component
    // to the engine before it returns.
    c->frameHooks_ = detail::FrameHooksOf<T>();
    c->kinds_ = T::kKinds;
    // A refused component is gone with `c`, so only the answer may be looked at.
    return AttachComponent(std::move(c), std::type_index(typeid(T)), &detail::CloneAs<T>) ? raw : nullptr;
}

// The first match in attachment order wins. The transform sits at index 0 and is tested like the
// rest, so asking for Transform finds it first.
template <typename T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (c)
            if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c)
            if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
void GameObject::CollectInChildren(const GameObject* o, bool inc, std::vector<T*>& out, bool firstOnly) {
    // An inactive object ends its whole branch, since nothing below it can be active in the
    // hierarchy.
    if (!inc && !o->activeInHierarchy()) return;
    for (auto& c : o->components_)
        if (c)
            if (auto* t = detail::As<T>(c.get())) {
                out.push_back(t);
                // Leaves this level only; the check after each recursive call carries the stop up
                // through the callers.
                if (firstOnly) return;
            }
    // An object's own components come before its children's, and each child's subtree is finished
    // before the next sibling starts.
    for (Transform* ch : detail::ChildrenOf(o)) {
        CollectInChildren<T>(detail::ObjectOf(ch), inc, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T> T* GameObject::GetComponentInChildren(bool inc) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, inc, out, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool inc) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, inc, out, false);
    return out;
}

template <typename T> T* GameObject::GetComponentInParent(bool inc) const {
    for (const GameObject* o = this; o; o = detail::ParentObject(o)) {
        // Skips the object but keeps climbing, because an inactive object can have active
        // ancestors. The search starts at the object itself, so an inactive child under an active
        // parent holding a T returns the parent's T.
        if (!inc && !o->activeInHierarchy()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObject([&](GameObject* o) {
        if (!includeInactive && !o->activeInHierarchy()) return true;
        for (auto& c : o->components())
            if (c)
                if (auto* t = detail::As<T>(c.get())) {
                    found = t;
                    return false;
                }
        return true;
    });
    return found;
}

// There is no stop after a match, so an object with two matching components contributes both, side
// by side.
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::ForEachObject([&](GameObject* o) {
        if (!includeInactive && !o->activeInHierarchy()) return true;
        for (auto& c : o->components())
            if (c)
                if (auto* t = detail::As<T>(c.get())) {
                    out.push_back(t);
                }
        return true;
    });
    return out;
}

template <typename T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* originalComponent, Transform* parent) {
    if (!originalComponent) return nullptr;
    const GameObject* src = originalComponent->gameObject();
    // The component's position links original and copy: one found at index 2 is looked up at index
    // 2 of the cloned root. The whole tree is cloned, not just the component.
    size_t index = 0;
    for (auto& c : src->components()) {
        if (c.get() == originalComponent) break;
        ++index;
    }
    GameObject* copy = Instantiate(src, parent);
    if (!copy || index >= copy->components().size()) return nullptr;
    // The cast gives null when the component at that position is not a T; the cloned tree stays in
    // the scene even so.
    return dynamic_cast<T*>(copy->components()[index].get());
}

} // namespace engine
