#pragma once
// The race road: a treadmill of `maxPathSpawn` segments built from `roadPrefab`, each
// moved ahead of the car once the car is `safeDistance` past its origin, and the finish
// line (`finishPrefab`) at the level's length in Mission, Event and Dual races. The
// lane geometry comes from the first segment's RoadStats. Set up by the race controller
// (StartGame, waited for) and driven by it every physics step (MapManager). Main thread.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/ModeOption.h"

class AISpawn;
class GameRaceController;
class RoadStats;

class RoadSpawn : public engine::Component {
public:
    std::string roadPrefab;    // template of one segment (carries RoadStats)
    std::string finishPrefab;  // template of the finish line
    engine::Ref<AISpawn> aISpawn;
    float zRoadSize = 0;  // m, segment length
    float xLaneSize = 0;  // m, lane width
    int roadLane = 0;
    bool oneWay = true;
    engine::Ref<GameRaceController> gameController;
    bool lightOn = false;
    bool shadowLong = false;
    float levelLength = 0;  // m, z of the finish line (0 without one)
    ModeOption currentRaceMode = ModeOption::Mission;
    int maxPathSpawn = 2;
    std::vector<engine::Ref<engine::Transform>> pathList;
    engine::Vector3 currentSpawnPos{0.0f};
    int currentMapIndex = 0;
    float safeDistance = 400;  // m; the segment length is added at start
    engine::Ref<RoadStats> roadStats;
    engine::Ref<engine::GameObject> finishLine;

    engine::Sequence StartGame(GameRaceController* _gameController, ModeOption _raceMode, bool _isOneWay);
    // Moves the segment the car has left far enough behind to the front (one per step).
    void MapManager(float _playerPositonZ);

    // The finish line's z for a mode from the level tables (0 for modes without one).
    static float LevelLengthFor(ModeOption mode, float rowSize);

private:
    engine::Transform* SpawnSegment();
};
