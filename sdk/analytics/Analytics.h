#pragma once
// Stand-in for the analytics service: a local recorder. Every event is one JSON line
//   {"time":"<UTC, round-trip form>","name":"Level_all_start","params":{"mode_id":"Mission",...}}
// appended to <data dir>/analytics_events.jsonl (size-bounded, one previous file kept);
// parameters keep their order and their type (text, 64-bit integer or double). Nothing
// is uploaded anywhere.
//
// LogEvent may be called from any thread (the consent service's callbacks log too).
// The dependency check answers on the main thread at the next frame, as the real
// service's main-thread continuation does; settings can make it report the service
// unavailable.
#include "sdk/analytics/JsonLinesFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

using ParameterValue = std::variant<std::string, int64_t, double>;

struct Parameter {
    std::string name;
    ParameterValue value;
};

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* ToString(DependencyStatus s);

// The "analytics" section of the services settings:
//   "available": true      false: the dependency check reports UnavailableOther
//   "maxFileBytes": 1048576  bound of each of the event and revenue files
struct AnalyticsSettings {
    bool available = true;
    size_t maxFileBytes = JsonLinesFile::kDefaultMaxBytes;
};

class Analytics {
public:
    static AnalyticsSettings Settings();  // read from the services settings

    // The answer runs on the main thread through the dispatcher.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);

    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    static JsonLinesFile& Events();

    // Tests: also hands every recorded event to `observer` (on the logging thread);
    // empty removes it.
    using Observer = std::function<void(std::string_view name, const std::vector<Parameter>& parameters)>;
    static void SetObserverForTests(Observer observer);
};

} // namespace sdk
