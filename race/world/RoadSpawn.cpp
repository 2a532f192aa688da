/*
 * Builds the road for a race, then keeps it under the player by recycling its segments. StartGame
 * has to finish first: it clears the previous segments, measures the first new one, lines up the
 * rest and places the finish line. MapManager then follows the player's z. Both share
 * currentSpawnPos, the next free place at the front, and pathList, whose order together with
 * currentMapIndex tells which segment is rearmost.
 */
#include "race/world/RoadSpawn.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameRaceController.h"
#include "race/world/AISpawn.h"
#include "race/world/RoadStats.h"

using engine::Log;
using engine::Vector3;

// Table lengths count rows: 120 rows of 10 m put the line at z 1200. Without a data manager the
// result is 0, as for a mode with no finish.
float RoadSpawn::LevelLengthFor(ModeOption mode, float rowSize) {
    DataManager* dm = DataManager::Instance();
    if (!dm) return 0;
    switch (mode) {
    case ModeOption::Mission: return rowSize * static_cast<float>(dm->currentLevel().length);
    case ModeOption::Event: return rowSize * static_cast<float>(dm->currentLevelEvent().length);
    case ModeOption::Dual: return rowSize * static_cast<float>(dm->currentLevelDual().length);
    default: return 0;
    }
}

engine::Transform* RoadSpawn::SpawnSegment() {
    engine::GameObject* seg = engine::Instantiate(roadPrefab, transform());
    if (!seg) return nullptr;
    seg->transform()->SetPositionAndRotation(currentSpawnPos, engine::Quat::Identity());
    pathList.emplace_back(seg->transform());
    currentSpawnPos.z += zRoadSize;
    return seg->transform();
}

engine::Sequence RoadSpawn::StartGame(GameRaceController* _gameController, ModeOption _raceMode, bool _isOneWay) {
    currentRaceMode = _raceMode;
    gameController = _gameController;
    if (!aISpawn) aISpawn = GetComponent<AISpawn>();
    oneWay = _isOneWay;
    for (auto& seg : pathList)
        if (engine::Transform* t = seg.get()) engine::Destroy(t->gameObject());
    pathList.clear();
    currentSpawnPos = Vector3(0.0f);
    currentMapIndex = 0;

    // The first segment carries the road's settings; the others are its copies.
    engine::Transform* first = SpawnSegment();
    RoadStats* stats = first ? first->gameObject()->GetComponent<RoadStats>() : nullptr;
    engine::BoxCollider* box = stats ? stats->roadCollider.get() : nullptr;
    // A lane count of 0 is refused here because the lane width below divides by it.
    if (!stats || !box || stats->roadLane <= 0) {
        Log::Error("[RoadSpawn] road template '" + roadPrefab + "' has no RoadStats with a collider; no road");
        co_await engine::NextFrame();
        co_return;
    }
    roadStats = stats;
    roadLane = stats->roadLane;
    // The first segment was placed before its length was read, so the next spawn position is set
    // again from this value below.
    zRoadSize = box->size().z;
    xLaneSize = box->size().x / static_cast<float>(roadLane);
    lightOn = stats->lightOn;
    shadowLong = stats->shadowLong;
    safeDistance += zRoadSize;
    // A segment of no length would be moved every step; one is enough then.
    currentSpawnPos.z = zRoadSize;
    for (int i = 1; i < maxPathSpawn && zRoadSize > 0; ++i) SpawnSegment();

    DataManager* dm = DataManager::Instance();
    float rowSize = dm ? dm->_gameConfig.aiManagerZBotSize : 10.0f;
    levelLength = LevelLengthFor(currentRaceMode, rowSize);
    if (levelLength > 0 && !finishPrefab.empty()) {
        finishLine = engine::Instantiate(finishPrefab, transform());
        if (engine::GameObject* f = finishLine.get())
            f->transform()->SetPositionAndRotation(Vector3(0.0f, 0.0f, levelLength), engine::Quat::Identity());
    }
    co_await engine::NextFrame();
}

void RoadSpawn::MapManager(float _playerPositonZ) {
    if (pathList.empty() || zRoadSize <= 0) return;
    if (currentMapIndex < 0 || currentMapIndex >= static_cast<int>(pathList.size())) currentMapIndex = 0;
    engine::Transform* seg = pathList[static_cast<size_t>(currentMapIndex)].get();
    if (!seg) return;
    // With 1000 m segments and the default margin, safeDistance is 1400 after one start: the
    // segment at z 0 moves once the car is past 1400, and with two segments it lands at 2000.
    if (_playerPositonZ - seg->position().z <= safeDistance) return;
    seg->gameObject()->SetActive(false);
    seg->SetPosition(currentSpawnPos);
    currentSpawnPos.z += zRoadSize;
    seg->gameObject()->SetActive(true);
    // Stepping in list order keeps the index on the rearmost segment, since the one just moved is
    // now the farthest ahead.
    currentMapIndex = (currentMapIndex + 1) % static_cast<int>(pathList.size());
}
