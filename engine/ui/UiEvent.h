#pragma once
// A widget's event (a button's onClick, a slider's onValueChanged) with two listener
// lists: persistent ones, bound by the scene factories that build the UI, and runtime
// ones added by code. RemoveAllListeners clears the runtime list only, so code that
// "removes all, then adds one" keeps the scene's bindings. Invoke calls the persistent
// listeners first, then the runtime ones, each list in the order listeners were added;
// listeners may add or remove listeners while it runs (a removed one is not called, an
// added one waits for the next Invoke). A copy (Instantiate) keeps the persistent
// listeners and starts with no runtime ones. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerToken = uint64_t;

template <typename... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& o) {
        for (auto& e : o.persistent_)
            if (e->live) persistent_.push_back(std::make_shared<Entry>(Entry{e->token, e->fn, true}));
        next_ = o.next_;
    }
    UiEvent& operator=(const UiEvent& o) {
        if (this != &o) {
            UiEvent copy(o);
            Kill(persistent_);
            Kill(runtime_);
            persistent_ = std::move(copy.persistent_);
            next_ = copy.next_;
        }
        return *this;
    }

    ListenerToken AddListener(Fn fn) { return Add(runtime_, std::move(fn)); }
    ListenerToken AddPersistentListener(Fn fn) { return Add(persistent_, std::move(fn)); }
    bool RemoveListener(ListenerToken token) { return Remove(runtime_, token) || Remove(persistent_, token); }
    void RemoveAllListeners() { Kill(runtime_); }

    size_t listenerCount() const { return runtime_.size(); }
    size_t persistentListenerCount() const { return persistent_.size(); }

    void Invoke(Args... args) const {
        auto p = persistent_;
        auto r = runtime_;  // snapshots: listeners may edit the lists
        for (auto& e : p)
            if (e->live) e->fn(args...);
        for (auto& e : r)
            if (e->live) e->fn(args...);
    }

private:
    struct Entry {
        ListenerToken token;
        Fn fn;
        bool live;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    ListenerToken Add(List& l, Fn fn) {
        if (!fn) return 0;
        ListenerToken t = ++next_;
        l.push_back(std::make_shared<Entry>(Entry{t, std::move(fn), true}));
        return t;
    }
    static bool Remove(List& l, ListenerToken t) {
        for (auto it = l.begin(); it != l.end(); ++it)
            if ((*it)->token == t) {
                (*it)->live = false;
                l.erase(it);
                return true;
            }
        return false;
    }
    static void Kill(List& l) {
        for (auto& e : l) e->live = false;
        l.clear();
    }
    List persistent_, runtime_;
    ListenerToken next_ = 0;
};

} // namespace engine
