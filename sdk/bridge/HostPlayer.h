#pragma once
// The host's Java player class as the stand-in bridge offers it: its static field
// "currentActivity" holds the activity the game runs in, which plug-ins take when they
// start. Tests can take the activity away to see the game go on without plug-ins.
// Main thread.
#include "sdk/bridge/JavaBridge.h"

namespace sdk::bridge {

class HostPlayer {
public:
    static constexpr const char* kClassName = "turbolane.host.Player";
    static constexpr const char* kActivityClass = "turbolane.host.Activity";

    static JavaRef ClassObject();
    static void SetActivityAvailable(bool available);
};

} // namespace sdk::bridge
