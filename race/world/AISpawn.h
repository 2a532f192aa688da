#pragma once
// Traffic placement from the level tables. For now a stand-in that places the mode's
// traffic patterns as standing cars: the whole level at the start in Mission and
// Special, and part by part in the other modes (three parts at the start, one more each
// time the player passes the next path mark, spaced by the first part's length). It
// places no pickups, no head-start offsets, oncoming lanes, lane swaps, extra crash
// spacing or tutorial triggers yet; the road-and-placement issue builds them. Traffic
// rows are `GameConfig.aiManagerZBotSize` metres. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/AIData.h"
#include "foundation/data/ModeOption.h"
#include "foundation/data/TrapDetail.h"
#include "foundation/data/TutorialID.h"

class AIManager;
class DataManager;
class GameRaceController;
class RoadSpawn;

class AISpawn : public engine::Component {
public:
    engine::Ref<AIManager> aiManager;
    engine::Ref<RoadSpawn> roadController;
    engine::Ref<GameRaceController> gameController;
    int xLane = 4;
    std::vector<AIData> aiPrefabs;
    engine::Ref<DataManager> dataManager;
    ModeOption currentRaceMode = ModeOption::Mission;
    int currentEndlessDiff = 0;
    int endlessLevelDiffCount = 0;
    int currentSpawnPos = 0;  // row where the next part begins
    int endlessLevelStartMax = 3;
    float pathTriggerDistance = 0;  // rows between path marks
    int pathTriggerCount = 1;
    std::vector<int> currentEndlessDiffList;
    int temLevelEndlessDiffIndex = 1;

    engine::Sequence StartGame(GameRaceController* _gameController, DataManager* _data, ModeOption _modeOption);
    // The next road part of the part-by-part modes.
    void SpawnNextPathEndLess();
    void BotUpdate(bool _isRace, bool canScaleSpeed);
    // Forwards to the traffic, then places the next part once the player is past the mark.
    void BotManager();
    // For now there are no tutorial triggers to re-target.
    void ResetTutorial(TutorialID /*_newID*/) {}

    // The z of the next path mark (m); 0 in the modes placed whole.
    float NextPathMarkZ() const;

private:
    void PlaceTraps(const std::vector<TrapDetail>& traps, int trapCount, int rowOffset);
    void CreatCar(int lane, float row);
    void SpawnPart();
    bool PartByPart() const;
    float RowSize() const;

    bool warnedNoTemplate_ = false;
};
