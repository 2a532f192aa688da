#pragma once
// The templates a race scene builds from: the road segment of each scene look (lane
// marks, rails, roadside props, street lamps, an optional tunnel with its light
// triggers), the finish line and its effects, the player's and the rival's car of every
// catalogue car, the traffic cars (lights, indicators, shadows, near-miss sensor), the
// gold, diamond and nitro pickups, the path mark and the lesson trigger. They stand in
// for the editor-made prefabs: meshes from the render module's builders, the car from
// the drivable demo car. Registered once per engine (RegisterRaceTemplates is
// idempotent). Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Color.h"

class AISpawn;
class AIManager;

namespace RaceSceneTemplates {

inline constexpr float kSegmentLength = 250.0f;  // m of one road segment
inline constexpr float kLaneWidth = 4.0f;        // m
inline constexpr int kLanes = 4;
inline constexpr int kSegmentsInTreadmill = 5;
inline constexpr const char* kFinishLine = "FinishLine";
inline constexpr const char* kFinishEffect = "FinishEffect";
inline constexpr const char* kEndPathTrigger = "EndPathTrigger";
inline constexpr const char* kTutorialTrigger = "TutorialTrigger";
// By ItemType: GOLD, DIAMOND, NITRO.
inline constexpr const char* kPickups[] = {"Pickup_Gold", "Pickup_Diamond", "Pickup_Nitro"};
// Layers: traffic bodies (what the rival's probes look for) and the trigger volumes
// that only cars should enter (pickups, marks, near-miss sensors, lesson triggers).
inline constexpr int kTrafficLayer = 10;
inline constexpr int kSensorLayer = 11;

// How a scene base dresses its road.
struct RoadLook {
    std::string name;                       // the segment template's name
    engine::Color verge{0.3f, 0.52f, 0.22f};  // ground beside the road
    bool buildings = false;                 // city blocks rather than trees
    bool lightOn = false;                   // a night road
    bool shadowLong = false;                // low sun: traffic casts long shadows
    bool tunnel = false;                    // a tunnel in the middle of each segment
};

// The segment template of a look (registered on first use).
std::string RoadSegment(const RoadLook& look);

void RegisterRaceTemplates();

// The spawners' scene data: the pickup, path-mark and lesson templates, the traffic
// manager's lane-change curve and speeds, and the pickup pool's object (made here).
void DressSpawners(AISpawn* spawn, AIManager* traffic);

} // namespace RaceSceneTemplates
