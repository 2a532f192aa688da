#pragma once
// Placement of traffic, pickups, the path mark and the tutorial trigger from the level
// tables. Mission and Special place their whole level at the start; Endless, Challenge,
// Event and Dual place three road parts at the start and one more each time the player
// crosses the path mark (EndPathTrigger), which then moves one first-part length on, so
// three parts stay ahead. Table positions are rows of `AIManager.zBotSize` metres; the
// arithmetic is RoadPlacement's. Set up by the race's start sequence (StartGame, waited
// for); driven by the path mark and the pickups' triggers. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/AIData.h"
#include "foundation/data/ItemDetail.h"
#include "foundation/data/ModeOption.h"
#include "foundation/data/TrapDetail.h"
#include "foundation/data/TutorialID.h"

class AIController;
class AIManager;
class DataManager;
class EndPathTrigger;
class GameRaceController;
class ItemManager;
class ItemTrigger;
class RoadSpawn;
class TutorialTrigger;

class AISpawn : public engine::Component {
public:
    engine::Ref<AIManager> aiManager;
    engine::Ref<ItemManager> itemManager;
    std::vector<std::string> itemTriggerPrefabs;  // pickup templates by ItemType
    engine::Ref<RoadSpawn> roadController;
    engine::Ref<GameRaceController> gameController;
    int xLane = 4;
    std::vector<AIData> aiPrefabs;
    std::map<BotType, std::vector<AIData>> _aiTypeList;
    engine::Ref<DataManager> dataManager;
    std::string triggerTutorialPrefab;
    float triggerTutorialDistance = 10;  // m, the trigger's offset on an oncoming car
    ModeOption currentRaceMode = ModeOption::Mission;
    int currentEndlessDiff = 0;    // index of the next road part
    int endlessLevelDiffCount = 0;  // part groups of this mode's table
    int currentSpawnPos = 0;        // row where the next part begins
    int endlessLevelStartMax = 3;
    std::string endPathTriggerPrefab;
    engine::Ref<EndPathTrigger> triggerSpawn;
    float pathTriggerDistance = 0;  // rows between path marks
    int pathTriggerCount = 1;
    std::vector<int> currentEndlessDiffList;
    float extraDistance = 0;  // 0 .. 0.4
    int temLevelEndlessDiffIndex = 1;
    bool useTutorial = false;
    std::vector<engine::Ref<TutorialTrigger>> tutorialTriggerList;

    engine::Sequence StartGame(GameRaceController* _gameController, DataManager* _data, ModeOption _modeOption);
    void SpawnNextPathEndLess();
    void OnTriggerItem(ItemTrigger* _item, bool isUse);
    void BotUpdate(bool _isRace, bool canScaleSpeed);
    void BotManager();
    void ResetTutorial(TutorialID _newID);

    // Places one car of `_botType` in lane `x` at row `z`; null when no template fits.
    AIController* CreatCar(int x, float z, BotType _botType);
    // Places one pickup of table lane `x` (1-based) at row `z`; null without a template.
    ItemTrigger* CreatItem(int x, float z, int _itemType);

private:
    engine::Sequence Placement();
    void PlaceMission();
    void PlaceTraps(const std::vector<TrapDetail>& traps, int trapCount, int rowOffset);
    void PlaceItems(const std::vector<ItemDetail>& items, int itemCount, int rowOffset);
    void SpawnPart();
    bool PartByPart() const;
    int Level() const;
    // A random template of the list, among those the engine can build.
    const AIData* PickTemplate(const std::vector<AIData>& list);

    bool warnedNoTemplate_ = false;
};
