/*
 * Records analytics events as JSON lines in a local file and answers the dependency check from the
 * services settings. LogEvent applies the current size bound, appends one line, then passes the
 * same event to the observer if one is set.
 */
#include "sdk/analytics/Analytics.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/JsonMap.h"
#include "sdk/ServicesSettings.h"

#include <algorithm>
#include <mutex>

namespace sdk {
namespace {
// Lets the observer be swapped while another thread is logging.
std::mutex g_observerMutex;
Analytics::Observer g_observer;
} // namespace

const char* ToString(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, since the switch has no default.
    return "Unknown";
}

JsonLinesFile& Analytics::Events() {
    static JsonLinesFile file("analytics_events.jsonl");
    return file;
}

AnalyticsSettings Analytics::Settings() {
    AnalyticsSettings s;
    s.available = ServicesSettings::Value("analytics", "available", s.available);
    s.maxFileBytes = ServicesSettings::Value("analytics", "maxFileBytes", s.maxFileBytes);
    // A bound below one event would rotate on every line.
    s.maxFileBytes = std::max<size_t>(s.maxFileBytes, 4096);
    return s;
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    // The status is settled at the time of the call; only its delivery waits for the dispatcher.
    const DependencyStatus status =
        Settings().available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    engine::MainThreadDispatcher::Enqueue([status, cb = std::move(onComplete)] {
        if (cb) cb(status);
    });
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Events().SetMaxBytes(Settings().maxFileBytes);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps its own JSON type. When two parameters share a name, the later value
    // replaces the earlier one.
    for (const Parameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    // The ordered type writes the keys as inserted: time, name, params.
    nlohmann::ordered_json line;
    line["time"] = engine::DateTime::UtcNow().ToString("o");
    line["name"] = std::string(name);
    line["params"] = std::move(params);
    Events().Append(engine::DumpJson(line));
    // The observer runs with the lock held, so it must not call LogEvent or SetObserverForTests:
    // the mutex is not recursive.
    std::lock_guard lock(g_observerMutex);
    if (g_observer) g_observer(name, parameters);
}

void Analytics::SetObserverForTests(Observer observer) {
    std::lock_guard lock(g_observerMutex);
    g_observer = std::move(observer);
}

} // namespace sdk
