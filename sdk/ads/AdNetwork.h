#pragma once
// The stand-in ad network's "servers": one worker thread that answers after a delay, and
// what it serves per unit id, read from the "ads" section of the services settings:
//
//     "ads": {
//       "startSeconds": 0.2,        // how long the network's start takes
//       "deviceScale": 1,           // pixels per dp the network reports (0 allowed); unset:
//                                   // min(window width / 1280, height / 720)
//       "units": {
//         "*":      { "fill": true, "loadSeconds": 0.5, "showSeconds": 5, "closeEarly": false,
//                     "paidMicros": 1500, "currency": "USD" },
//         "<id>":   { "errorCode": 2 }   // members here override those of "*"
//       }
//     }
//
// Per unit: "fill" (false: the load fails with "no fill"), "errorCode" (when present the
// load fails with that code: 0 internal, 1 invalid request, 2 network, 3 no fill),
// "showErrorCode" (when present a show fails with that code), "loadSeconds" (answer
// delay), "showSeconds" (how long a shown ad runs), "closeEarly" (whether it can be closed
// before its time is up), "paidMicros" and "currency" (the paid event; none when 0).
// An id with no entry and no "*" is never filled. Unit ids are opaque keys.
//
// Threads: Post and the queries work from any thread; posted work runs on the worker in
// order of its due time (FIFO among equal times). Shutdown drops what is pending and joins.
#include <functional>
#include <string>

namespace sdk::ads {

struct UnitBehaviour {
    bool fill = false;
    int errorCode = -1;      // < 0: none
    int showErrorCode = -1;  // < 0: none
    float loadSeconds = 0.5f;
    float showSeconds = 5;
    bool closeEarly = false;
    int64_t paidMicros = 0;
    std::string currency = "USD";
};

class AdNetwork {
public:
    static void Post(double delaySeconds, std::function<void()> work);
    static bool IsWorkerThread();
    static size_t PendingCount();
    // Blocks until nothing is queued or running, or `maxSeconds` of real time have passed;
    // false on the time-out. For tests, whose settings answer without delay.
    static bool WaitIdle(double maxSeconds = 30);
    // The same for work already due: what is queued for later stays queued. For tests
    // that step a virtual clock, so that an answer meant to come at once is in before
    // their next frame however slowly the worker thread gets its turn.
    static bool WaitDue(double maxSeconds = 30);
    // Stops the worker, dropping pending work (quit, and between tests).
    static void Shutdown();

    static UnitBehaviour BehaviourFor(const std::string& unitId);
    static float StartSeconds();
    static float DeviceScale();

    // Load requests seen per unit id since the last reset.
    static void CountLoad(const std::string& unitId);
    static int LoadCount(const std::string& unitId);
    static int TotalLoadCount();
    static void ResetCounts();
};

} // namespace sdk::ads
