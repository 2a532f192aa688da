#pragma once
// Multicast event. Handlers may add or remove handlers (themselves included) while the
// event is being raised: a handler removed during a raise is not called afterwards in that
// raise, a handler added during a raise is first called by the next one. Main thread only.
//
// Subscribing ties the handler to something that ends it, so no subscriber has to
// remember a token:
//  - Subscribe returns a Subscription; the handler stays while the subscription is held
//    (keep it as a member: the handler goes with its owner, or at Reset);
//  - Add(owner, handler) keeps the handler while the owner object lives; once the owner
//    has been destroyed the handler is dropped without being called.
// Add(handler) with a bare token and Remove(token) remain for handlers that live as long
// as the event itself.
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

namespace detail {
// What a Subscription needs of its event: a way to remove its handler while the event
// is still there.
struct EventLink {
    virtual ~EventLink() = default;
    virtual void Remove(EventToken token) = 0;
};
} // namespace detail

// Holds one handler on one event; dropping it (or Reset) removes the handler, and does
// nothing once the event has gone. A copy is empty (a copied component subscribes for
// itself); moves carry the handler.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventLink> link, EventToken token) : link_(std::move(link)), token_(token) {}
    Subscription(Subscription&& o) noexcept : link_(std::move(o.link_)), token_(std::exchange(o.token_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            link_ = std::move(o.link_);
            token_ = std::exchange(o.token_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& o) {
        if (this != &o) Reset();
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (token_ == 0) return;
        if (auto link = link_.lock()) link->Remove(token_);
        link_.reset();
        token_ = 0;
    }
    // Subscribed, and the event is still there.
    bool active() const { return token_ != 0 && !link_.expired(); }

private:
    std::weak_ptr<detail::EventLink> link_;
    EventToken token_ = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy carries the handlers (subscriptions keep pointing at the original).
    Event(const Event& o) : core_(o.core_ ? std::make_shared<Core>(*o.core_) : nullptr) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            Clear();
            core_ = o.core_ ? std::make_shared<Core>(*o.core_) : nullptr;
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() { Clear(); }

    EventToken Add(Handler h) { return C().Add(std::move(h), RefBase()); }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }
    // Called only while `owner` lives; dropped once it has been destroyed.
    EventToken Add(const Object* owner, Handler h) {
        if (!owner) return 0;
        return C().Add(std::move(h), RefBase(const_cast<Object*>(owner)));
    }
    Subscription Subscribe(Handler h) {
        EventToken t = C().Add(std::move(h), RefBase());
        return t ? Subscription(core_, t) : Subscription();
    }

    bool Remove(EventToken token) { return core_ && core_->RemoveEntry(token); }
    void Clear() {
        if (!core_) return;
        for (auto& e : core_->entries) e->live = false;
        core_->entries.clear();
    }

    size_t Count() const { return core_ ? core_->entries.size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (!core_ || core_->entries.empty()) return;
        auto snapshot = core_->entries;  // handlers may edit the list while we iterate
        bool ownerGone = false;
        for (auto& e : snapshot) {
            if (!e->live) continue;
            if (e->owned && !e->owner.GetObject()) {
                ownerGone = true;
                continue;
            }
            e->fn(args...);
        }
        if (ownerGone && core_)
            std::erase_if(core_->entries, [](const std::shared_ptr<Entry>& e) {
                if (!e->owned || e->owner.GetObject()) return false;
                e->live = false;
                return true;
            });
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        Handler fn;
        bool live;
        bool owned;
        RefBase owner;
    };
    struct Core final : detail::EventLink {
        std::vector<std::shared_ptr<Entry>> entries;
        EventToken nextToken = 0;
        Core() = default;
        Core(const Core& o) : nextToken(o.nextToken) {
            for (auto& e : o.entries) entries.push_back(std::make_shared<Entry>(*e));
        }
        EventToken Add(Handler h, RefBase owner) {
            if (!h) return 0;
            EventToken t = ++nextToken;
            const bool owned = owner.GetObject() != nullptr;
            entries.push_back(std::make_shared<Entry>(Entry{t, std::move(h), true, owned, std::move(owner)}));
            return t;
        }
        bool RemoveEntry(EventToken token) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->token == token) {
                    (*it)->live = false;
                    entries.erase(it);
                    return true;
                }
            }
            return false;
        }
        void Remove(EventToken token) override { RemoveEntry(token); }
    };
    Core& C() {
        if (!core_) core_ = std::make_shared<Core>();
        return *core_;
    }
    std::shared_ptr<Core> core_;
};

} // namespace engine
