#pragma once
// The live touch list and its per-frame phases. Owned by Input; main thread only.
//
// A touch shows Began on exactly the frame it appeared and Ended (or Canceled) on
// exactly one frame after that. A touch that starts and lifts between two frames is
// shown Began first and Ended on the next frame, so a quick tap is never lost.
#include "engine/input/Touch.h"

#include <optional>
#include <vector>

namespace engine {

class TouchTracker {
public:
    // False (and nothing changes) when a touch with this id is already in the list.
    bool Begin(int fingerId, Vector2 position);
    // False for an id that is not live.
    bool Move(int fingerId, Vector2 position);
    // `how` is Ended or Canceled. False for an id that is not live.
    bool End(int fingerId, TouchPhase how);
    void CancelAll();

    // Frame rollover: drops touches that showed their end, shows deferred ends, and
    // turns the rest Stationary until they move again.
    void BeginFrame();

    // The smallest id no touch in the list holds.
    int FreeId() const;
    bool IsLive(int fingerId) const;

    const std::vector<Touch>& Touches() const { return touches_; }
    void Clear();

private:
    struct Track {
        Vector2 frameStart{0.0f};         // position at the start of this frame
        std::optional<TouchPhase> pendingEnd; // lifted during its Began frame
    };
    int FindLive(int fingerId) const;

    std::vector<Touch> touches_; // in the order they began
    std::vector<Track> tracks_;  // parallel to touches_
};

} // namespace engine
