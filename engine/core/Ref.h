#pragma once
// Weak reference to an engine object. Reads empty once the target has been deleted
// (Destroy takes effect at the end of the frame), so a stale reference is a null check.
// Refs copied while a live tree is being instantiated are re-pointed at the copies
// when their target is inside the copied tree.
//
// Keep the Ref, not a raw pointer taken from it, across anything that lets the frame go
// on (a co_await, a callback run later): only the Ref can tell that its target went
// meanwhile. A Ref never turns into a T* by itself: get() takes the pointer for the
// moment, `if (ref)` and ==/!= test it. In debug builds (and checked builds,
// TURBOLANE_CHECKED_REFS) `->` or `*` on an empty Ref reports the type and stops, where a
// release build would just crash.
#include "engine/core/Object.h"

#if !defined(NDEBUG) && !defined(TURBOLANE_CHECKED_REFS)
#define TURBOLANE_CHECKED_REFS 1
#endif

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class RefBase;

namespace detail {
// Set while Instantiate copies a tree; Ref copies register here for re-pointing.
struct RefCloneContext {
    std::vector<RefBase*> refs;
};
inline thread_local RefCloneContext* g_refClone = nullptr;
// Logs "[Ref] ..." with the type's name and aborts.
[[noreturn]] void EmptyRefDereferenced(const char* typeName);
} // namespace detail

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) { Reset(o); }
    RefBase(const RefBase& o) : token_(o.token_), object_(o.object_) {
        if (detail::g_refClone && object_) detail::g_refClone->refs.push_back(this);
    }
    RefBase(RefBase&&) noexcept = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) noexcept = default;

    Object* GetObject() const { return token_ && token_->object ? object_ : nullptr; }
    void Reset(Object* o = nullptr) {
        object_ = o;
        token_ = o ? o->aliveToken() : nullptr;
    }

protected:
    std::shared_ptr<detail::AliveToken> token_;
    Object* object_ = nullptr;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(static_cast<Object*>(p)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<Object*>(static_cast<T*>(o.get()))) {}

    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    Ref& operator=(T* p) {
        Reset(static_cast<Object*>(p));
        return *this;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* Checked() const {
        T* p = get();
#if TURBOLANE_CHECKED_REFS
        if (!p) detail::EmptyRefDereferenced(typeid(T).name());
#endif
        return p;
    }
};

} // namespace engine
