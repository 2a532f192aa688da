#pragma once
// Stand-in for the remote-configuration service. The game registers defaults, asks for
// a fetch and activates what was fetched; values are read by key as text.
//
// The fetch reads one JSON object of key -> value (a text, or any JSON value, which is
// kept as its JSON text) from the source named in the settings:
//  - `url`: an http or https address, fetched through libcurl with connect and total
//    time-outs, certificate checks on, redirects only to http(s), and a size bound;
//  - else `file`: a resource path ("Data/RemoteConfig") or an absolute path, read with
//    the same size bound;
//  - neither: no fetch; the fetch reports a failure.
// A failed fetch (no source, network error, HTTP status outside 2xx, body over the
// bound, not a JSON object) changes nothing. Activation makes the last fetched values
// the active ones and keeps them in <data dir>/remote_config_active.json (written
// atomically), so a later run without a fetch still reads them.
// GetString answers the active value, else the registered default, else "".
//
// FetchAsync and ActivateAsync complete on a worker thread, as the real service does;
// only a download returns before it has completed (a file fetch and the activation are
// done when the call returns). Every member is safe from any thread.
#include "engine/core/DateTime.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace sdk {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
const char* ToString(LastFetchStatus s);
const char* ToString(FetchFailureReason r);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    engine::DateTime throttledEndTime;  // MinValue: never throttled
    engine::DateTime fetchTime;         // UTC of the last successful fetch
    std::string failureMessage;         // why the last fetch failed (for logs)
};

// The "remoteconfig" section of the services settings, members as below.
struct RemoteConfigSettings {
    std::string url;
    std::string file;
    double connectTimeoutSeconds = 5;  // s
    double timeoutSeconds = 10;        // s, whole transfer
    size_t maxBytes = 256u * 1024u;
};

class RemoteConfig {
public:
    using Values = std::map<std::string, std::string>;
    static constexpr const char* kActiveFile = "remote_config_active.json";

    static RemoteConfigSettings Settings();  // read from the services settings

    static void SetDefaults(Values defaults);
    // `cacheAgeSeconds` 0 always fetches; values fetched less than that long ago are
    // served again without a fetch. onComplete(fetched) runs on a worker thread.
    static void FetchAsync(double cacheAgeSeconds, std::function<void(bool fetched)> onComplete);
    // onComplete(activated) runs on a worker thread; false when nothing new was fetched.
    static void ActivateAsync(std::function<void(bool activated)> onComplete);

    static ConfigInfo Info();
    static std::string GetString(const std::string& key);

    // Forgets defaults, fetched and active values and the fetch state; the next read
    // goes to the data folder again (tests).
    static void ResetForTests();
};

} // namespace sdk
