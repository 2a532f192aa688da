/*
 * Runs touches through their phases using two parallel vectors: the public Touch list and a
 * private Track with the frame's start position and any deferred end. Begin, Move and End edit the
 * current frame; BeginFrame then compacts both lists and sets the phases for the next one.
 * Anything that adds, removes or reorders entries must do so in both vectors alike.
 */
#include "engine/input/TouchTracker.h"

#include <array>

namespace engine {

std::string_view ToString(TouchPhase phase) {
    static constexpr std::array<std::string_view, 5> names = {
        "Began", "Moved", "Stationary", "Ended", "Canceled"};
    auto i = static_cast<size_t>(phase);
    return i < names.size() ? names[i] : "Canceled";
}

namespace {
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
} // namespace

int TouchTracker::FindLive(int fingerId) const {
    for (size_t i = 0; i < touches_.size(); ++i) {
        // A touch with a deferred end still reads Began, but it has lifted, so later moves and
        // ends must not reach it.
        if (touches_[i].fingerId == fingerId && !IsOver(touches_[i].phase) && !tracks_[i].pendingEnd)
            return static_cast<int>(i);
    }
    return -1;
}

bool TouchTracker::IsLive(int fingerId) const { return FindLive(fingerId) >= 0; }

// Ids of ended touches count as taken until BeginFrame drops them. With 0 and 2 in the list the
// result is 1.
int TouchTracker::FreeId() const {
    for (int id = 0;; ++id) {
        bool taken = false;
        for (const Touch& t : touches_) taken = taken || t.fingerId == id;
        if (!taken) return id;
    }
}

bool TouchTracker::Begin(int fingerId, Vector2 position) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return false;
    touches_.push_back(Touch{fingerId, position, Vector2(0.0f), TouchPhase::Began});
    tracks_.push_back(Track{position, std::nullopt});
    return true;
}

bool TouchTracker::Move(int fingerId, Vector2 position) {
    int i = FindLive(fingerId);
    if (i < 0) return false;
    Touch& t = touches_[i];
    if (position == t.position) return true;
    t.position = position;
    // Measured from the frame's start, so several moves in one frame add up: from x 100 to 104 and
    // then 110 gives 10, not 6.
    t.deltaPosition = position - tracks_[i].frameStart;
    // Began must survive a move in the same frame, or the game would miss the start.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    return true;
}

bool TouchTracker::End(int fingerId, TouchPhase how) {
    int i = FindLive(fingerId);
    if (i < 0) return false;
    // Overwriting Began here would hide the start, so the end waits in pendingEnd for BeginFrame.
    if (touches_[i].phase == TouchPhase::Began)
        tracks_[i].pendingEnd = how;
    else
        touches_[i].phase = how;
    return true;
}

void TouchTracker::CancelAll() {
    // End() never resizes the list, so indexing stays valid.
    for (size_t i = 0; i < touches_.size(); ++i)
        End(touches_[i].fingerId, TouchPhase::Canceled);
}

void TouchTracker::BeginFrame() {
    size_t kept = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        // Dropping comes before deferred ends are shown; the other way round, a quick tap's end
        // would vanish in the same pass.
        if (IsOver(touches_[i].phase)) continue;
        touches_[kept] = touches_[i];
        tracks_[kept] = tracks_[i];
        ++kept;
    }
    touches_.resize(kept);
    tracks_.resize(kept);
    for (size_t i = 0; i < kept; ++i) {
        Touch& t = touches_[i];
        Track& k = tracks_[i];
        t.phase = k.pendingEnd.value_or(TouchPhase::Stationary);
        k.pendingEnd.reset();
        t.deltaPosition = Vector2(0.0f);
        k.frameStart = t.position;
    }
}

void TouchTracker::Clear() {
    touches_.clear();
    tracks_.clear();
}

} // namespace engine
