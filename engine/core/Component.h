#pragma once
// A behaviour attached to a GameObject. The object owns its components; the engine calls
// the hooks below in the order Engine.h documents. Hooks run on the main thread only.
// Components are copyable by default (Instantiate of a live tree copies each component
// with its copy constructor); Ref fields inside the copied tree are re-pointed at the
// copies, raw pointers are not.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;

// Bits for the engine types that frame code looks up by type (every frame, on every UI
// node or body): a lookup tests the bit before it casts, so a miss costs no RTTI walk.
// A tagged type declares
//     using KindOwner = ThisType;
//     static constexpr uint32_t kOwnKind = ComponentKind::ThisType;
//     static constexpr uint32_t kKinds = Base::kKinds | kOwnKind;
// and its subclasses inherit them. kUnknown marks a component whose concrete type the
// engine did not see when it was attached; lookups then fall back to the cast.
namespace ComponentKind {
inline constexpr uint32_t RectTransform = 1u << 0;
inline constexpr uint32_t Canvas = 1u << 1;
inline constexpr uint32_t CanvasGroup = 1u << 2;
inline constexpr uint32_t Graphic = 1u << 3;
inline constexpr uint32_t Mask = 1u << 4;
inline constexpr uint32_t LayoutGroup = 1u << 5;
inline constexpr uint32_t ContentSizeFitter = 1u << 6;
inline constexpr uint32_t LayoutElement = 1u << 7;
inline constexpr uint32_t LayoutSource = 1u << 8;  // offers layout sizes (ILayoutElement)
inline constexpr uint32_t Selectable = 1u << 9;
inline constexpr uint32_t Rigidbody = 1u << 10;
inline constexpr uint32_t VirtualCamera = 1u << 11;
inline constexpr uint32_t CanvasScaler = 1u << 12;
inline constexpr uint32_t kUnknown = 1u << 31;
} // namespace ComponentKind

class Component : public Object {
public:
    using Cloner = Component* (*)(const Component&);
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_), frameHooks_(o.frameHooks_), kinds_(o.kinds_) {}
    ~Component() override;

    using KindOwner = Component;
    static constexpr uint32_t kOwnKind = 0;
    static constexpr uint32_t kKinds = 0;
    // The ComponentKind bits of the concrete type (kUnknown when not known).
    uint32_t kinds() const { return kinds_; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Sequences owned by this component. Refused (empty handle, warning) while the
    // object is inactive.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(const SequenceHandle& h);
    void StopAllSequences();
    // Stops every sequence of this component except the one running this call (and
    // the sequences it is nested in).
    void StopAllSequencesExceptCurrent();
    size_t RunningSequenceCount() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Contacts, raised by the physics module.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // Lifecycle state, for the engine and for tests.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    // Hooks for subclasses that keep engine-side registrations (renderers, bodies):
    // called when the component starts or stops taking part (active and enabled).
    virtual void OnParticipationChanged(bool /*participating*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class SequenceScheduler;
    friend class Sequence;
    void StopOwnedSequences();
    // Every change of enabledCalled_ goes through here, so the frame lists follow it.
    void SetEnabledCalled(bool on);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    int executionOrder_ = 0;
    bool enabled_ = true;
    // The per-frame hooks the concrete type overrides (detail::FrameHook bits); the frame
    // loop lists the component only for those. A type the engine did not see counts as
    // overriding all of them.
    unsigned char frameHooks_ = 7;
    uint32_t kinds_ = ComponentKind::kUnknown;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool inBehaviourList_ = false;
    // Where the component sits in the engine's FixedUpdate, Update and LateUpdate lists.
    uint32_t behaviourSlots_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    std::vector<std::shared_ptr<detail::SeqState>> sequences_;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
// Inline: game code asks for it in every hook.
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <typename T> T* Component::GetComponentInParent(bool inc) const {
    return gameObject_->GetComponentInParent<T>(inc);
}
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}
} // namespace engine
