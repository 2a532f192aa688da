#pragma once
// Multicast event. Handlers may add or remove handlers (themselves included) while the
// event is being raised: a handler removed during a raise is not called afterwards in that
// raise, a handler added during a raise is first called by the next one. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) {
        if (!h) return 0;
        EventToken t = ++nextToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{t, std::move(h), true}));
        return t;
    }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }

    bool Remove(EventToken token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->live = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;  // handlers may edit the list while we iterate
        for (auto& e : snapshot)
            if (e->live) e->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        Handler fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    EventToken nextToken_ = 0;
};

} // namespace engine
