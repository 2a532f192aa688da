#pragma once
// The templates a race scene builds from: the road segment of each scene look, the
// finish line and its effect, the player's and the rival's car of every catalogue car,
// and the traffic cars. They stand in for the editor-made prefabs: meshes from the
// render module's builders, the car from the drivable demo car. Registered once per
// engine (RegisterRaceTemplates is idempotent). Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace RaceSceneTemplates {

inline constexpr float kSegmentLength = 250.0f;  // m of one road segment
inline constexpr float kLaneWidth = 4.0f;        // m
inline constexpr int kLanes = 4;
inline constexpr int kSegmentsInTreadmill = 5;
inline constexpr const char* kFinishLine = "FinishLine";
inline constexpr const char* kFinishEffect = "FinishEffect";

// How a scene base dresses its road.
struct RoadLook {
    std::string name;                       // the segment template's name
    engine::Color verge{0.3f, 0.52f, 0.22f};  // ground beside the road
    bool buildings = false;                 // city blocks rather than trees
    bool lightOn = false;                   // a night road
};

// The segment template of a look (registered on first use).
std::string RoadSegment(const RoadLook& look);

void RegisterRaceTemplates();

} // namespace RaceSceneTemplates
