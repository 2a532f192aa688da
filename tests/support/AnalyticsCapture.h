/*
 * Installs an observer in the analytics SDK that copies each event into a list, and offers that
 * list by name, by count or whole. The observer may be called from another thread while a test
 * reads, so the list is guarded by a mutex and readers work on a copy taken by Events. The
 * destructor removes the observer, which points at this object, and then puts the earlier status
 * back.
 */
#pragma once
// Marks the analytics service ready for the lifetime of the capture and records every
// event the game sends, with its parameters as text (numbers in decimal).
#include "sdk/analytics/Analytics.h"
#include "services/analytics/FirebaseLogger.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class AnalyticsCapture {
public:
    struct Event {
        std::string name;
        std::vector<sdk::Parameter> params;
        // The parameter's value as text; "" when absent.
        std::string Get(std::string_view key) const {
            for (const auto& p : params)
                if (p.name == key) {
                    // The value is tried as text, then as an integer, and is otherwise taken as a
                    // double, which prints with six decimals: 1.5 gives "1.500000".
                    if (auto* s = std::get_if<std::string>(&p.value)) return *s;
                    if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
                    return std::to_string(std::get<double>(p.value));
                }
            return "";
        }
        // The parameters the operation set, in order, without the three common ones.
        std::vector<std::string> OwnKeys() const {
            std::vector<std::string> keys;
            for (const auto& p : params)
                if (p.name != "deviceUniqueIdentifier" && p.name != "timeStamp" && p.name != "network")
                    keys.push_back(p.name);
            return keys;
        }
    };

    // The earlier status is saved even when ready is false; events are then still recorded, but
    // the status is left as it was.
    explicit AnalyticsCapture(bool ready = true) : before_(FirebaseLogger::AnalyticStatus.load()) {
        if (ready) FirebaseLogger::AnalyticStatus = FirebaseStatus::Initialized;
        sdk::Analytics::SetObserverForTests([this](std::string_view name, const std::vector<sdk::Parameter>& p) {
            std::lock_guard lock(mutex_);
            events_.push_back({std::string(name), p});
        });
    }
    ~AnalyticsCapture() {
        sdk::Analytics::SetObserverForTests(nullptr);
        FirebaseLogger::AnalyticStatus = before_;
    }
    // The observer holds this object's address, and a copy's destructor would remove the observer
    // while the original still needed it.
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    std::vector<Event> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Events locks and returns a copy, so no lock is held here; taking the non-recursive mutex
        // around this call would deadlock.
        for (const auto& e : Events()) names.push_back(e.name);
        return names;
    }
    std::vector<Event> Named(std::string_view name) const {
        std::vector<Event> out;
        for (const auto& e : Events())
            if (e.name == name) out.push_back(e);
        return out;
    }
    size_t Count(std::string_view name) const { return Named(name).size(); }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    FirebaseStatus before_;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};
