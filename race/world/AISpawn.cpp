/*
 * Fills the road with traffic and pickups according to the race mode. StartGame collects the
 * collaborators and car templates, waits for Placement, then lets the traffic manager link the
 * lanes. Mission and Special lay their whole level at once; the part-by-part modes lay a few parts
 * and a path mark, and each SpawnNextPathEndLess moves the mark on and appends one part. Both ways
 * end in CreatCar and CreatItem, which prefer pooled objects where they may and otherwise build
 * from templates. Positions are counted in table rows and become metres through the manager's
 * zBotSize.
 */
#include "race/world/AISpawn.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "race/core/EndPathTrigger.h"
#include "race/core/GameRaceController.h"
#include "race/core/ItemManager.h"
#include "race/core/ItemTrigger.h"
#include "race/core/RaceRules.h"
#include "race/core/TutorialTrigger.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/RoadPlacement.h"
#include "race/world/RoadSpawn.h"
#include "vehicle/physics/VehicleController.h"

using engine::Log;
using engine::Vector3;

namespace {

// False also when no engine is running, so callers can test a template name before Instantiate
// without checking anything else.
bool CanBuild(const std::string& name) {
    engine::Engine* e = engine::Engine::Current();
    return e && !name.empty() && e->HasTemplate(name);
}

} // namespace

// The modes whose road grows during the race. Only these get a path mark and take cars from the
// pool; Mission and Special place everything up front.
bool AISpawn::PartByPart() const {
    return currentRaceMode == ModeOption::Endless || currentRaceMode == ModeOption::Challenge ||
           currentRaceMode == ModeOption::Event || currentRaceMode == ModeOption::Dual;
}

int AISpawn::Level() const {
    const DataManager* dm = dataManager.get();
    return dm ? dm->_gameData.currentLevel : 0;
}

engine::Sequence AISpawn::StartGame(GameRaceController* _gameController, DataManager* _data, ModeOption _modeOption) {
    tutorialTriggerList.clear();
    currentRaceMode = _modeOption;
    gameController = _gameController;
    dataManager = _data;
    // References found in an earlier start are kept; the searches run only for those that are
    // empty or whose object has gone.
    if (!roadController) roadController = GetComponent<RoadSpawn>();
    if (!aiManager) aiManager = AIManager::Instance() ? AIManager::Instance() : engine::FindObjectOfType<AIManager>();
    if (!itemManager) itemManager = engine::FindObjectOfType<ItemManager>();

    aiPrefabs.clear();
    _aiTypeList.clear();
    if (_data) {
        bool event = _modeOption == ModeOption::Event;
        // Event cars appear in Event races only, and the other cars in every other mode: an entry
        // is kept when both sides of the comparison agree.
        for (const AIData& ai : _data->aIDatas.listAI)
            if ((ai.botId == BotId::Event) == event) aiPrefabs.push_back(ai);
        _aiTypeList = event ? _data->_aiTEventypeList : _data->_aiTypeList;
    }
    if (AIManager* manager = aiManager.get())
        if (const RoadSpawn* road = roadController.get()) manager->xLaneSize = road->xLaneSize;
    // Comes before Placement, which asks this manager for pooled pickups.
    if (ItemManager* items = itemManager.get()) items->StartGame();

    co_await Placement();
    // Read again after the wait, because the object may have been destroyed while the sequence was
    // suspended.
    AIManager* manager = aiManager.get();
    GameRaceController* race = gameController.get();  // the parameter cannot tell it went meanwhile
    KRT::VehicleController* player = race ? race->PlayerVehicle() : nullptr;
    // Has to follow Placement: it sorts and links the lanes that the placed cars have just filled.
    // It also runs when Placement gave up early, which gives the manager its player and empty
    // lanes.
    if (manager) co_await manager->StartGame(player);
}

engine::Sequence AISpawn::Placement() {
    RoadSpawn* road = roadController.get();
    AIManager* manager = aiManager.get();
    DataManager* dm = dataManager.get();
    if (!road || !manager || !dm) {
        Log::Warning("[AISpawn] no road, traffic manager or data hub; no traffic");
        co_return;
    }
    // Only PlaceMission sets this to another value, so cars of the other modes get no extra
    // distance from an earlier mission.
    extraDistance = 0;
    xLane = road->roadLane;
    // The registry is emptied before the first car is added, or cars of the previous start would
    // be sorted and linked with the new ones.
    manager->ClearCached();
    manager->laneTotal = xLane;
    // Without a trigger to hang on the lesson's car there is no lesson to show.
    useTutorial = currentRaceMode == ModeOption::Mission && !dm->GetTutorialStatus(TutorialID::DestroyBot) &&
                  dm->_gameData.currentLevel > 1 && CanBuild(triggerTutorialPrefab);

    switch (currentRaceMode) {
    case ModeOption::Mission: PlaceMission(); break;
    case ModeOption::Special: {
        SpecialLevelData level = dm->currentLevelSpec();
        PlaceTraps(level.trapDetail, level.trapCount, 0);
        PlaceItems(level.ItemDetail, level.itemCount, 0);
        break;
    }
    default:
        if (!PartByPart()) break;
        // The part counters start over together: the next free row, the number of parts requested,
        // the mark spacing (0 means not yet known) and the number of the current mark. SpawnPart
        // relies on the zero spacing to recognise the first part.
        currentSpawnPos = 0;
        currentEndlessDiff = 0;
        endlessLevelDiffCount = static_cast<int>(currentRaceMode == ModeOption::Endless ? dm->levelEndlessDatas.size()
                                                                                         : dm->challengePartDataList.size());
        pathTriggerDistance = 0;
        pathTriggerCount = 1;
        for (int i = 0; i < endlessLevelStartMax; ++i) SpawnPart();
        break;
    }

    if (PartByPart()) {
        engine::GameObject* mark = CanBuild(endPathTriggerPrefab) ? engine::Instantiate(endPathTriggerPrefab, transform())
                                                                  : nullptr;
        EndPathTrigger* trigger = mark ? mark->GetComponent<EndPathTrigger>() : nullptr;
        if (trigger) {
            // The first mark stands at the end of the first part: 30 rows of 10 m put it at z =
            // 300. It must come after the SpawnPart loop, which finds out that length.
            mark->transform()->SetPositionAndRotation(Vector3(0.0f, 0.0f, manager->zBotSize() * pathTriggerDistance),
                                                      engine::Quat::Identity());
            trigger->SetAiSpawnManager(this);
            triggerSpawn = trigger;
        } else {
            Log::Error("[AISpawn] path mark template '" + endPathTriggerPrefab +
                       "' missing or without EndPathTrigger; no parts after the first three");
        }
    }
    co_await engine::EndOfFrame();
}

void AISpawn::PlaceMission() {
    DataManager* dm = dataManager.get();
    int level = dm->_gameData.currentLevel;
    const LevelResultDatas* results = dm->levelResultDatas.get();
    // With no stored result the crash count is 0.
    int crashes = results && results->missionResult ? results->missionResult->loseCrash : 0;
    int allowed = RaceRules::CustomConfigFor(dm->levelCustomConfigs, dm->levelCustomConfigDefault, level).crashCount;
    // Set before PlaceTraps, since CreatCar copies it into the geometry of every car it places.
    extraDistance = RoadPlacement::ExtraDistance(crashes, allowed);
    LevelData data = dm->currentLevel();
    PlaceTraps(data.trapDetail, data.trapCount, 0);
}

// `rowOffset` is the row at which the part begins: 0 for a whole level, currentSpawnPos for an
// appended part. The grid lookup borrows the data hub for the duration of the call.
void AISpawn::PlaceTraps(const std::vector<TrapDetail>& traps, int trapCount, int rowOffset) {
    const DataManager* dm = dataManager.get();
    if (!dm) return;
    auto grid = [dm](int index) { return dm->GetTrapByIndex(index); };
    for (const RoadPlacement::TrapCar& car : RoadPlacement::TrapCars(traps, trapCount, rowOffset, grid, xLane))
        CreatCar(car.lane, car.row, car.type);
}

void AISpawn::PlaceItems(const std::vector<ItemDetail>& items, int itemCount, int rowOffset) {
    for (const RoadPlacement::Item& item : RoadPlacement::Items(items, itemCount, rowOffset))
        CreatItem(item.lane, item.row, item.type);
}

// Draws evenly among the entries whose template exists, so a missing one costs no car as long as
// another is usable; null when none is. The result points into `list`, which must stay unchanged
// while it is used.
const AIData* AISpawn::PickTemplate(const std::vector<AIData>& list) {
    std::vector<const AIData*> usable;
    for (const AIData& ai : list)
        if (CanBuild(ai.prefab)) usable.push_back(&ai);
    if (usable.empty()) return nullptr;
    return usable[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(usable.size())))];
}

// Turns a table cell into a car on the road: works out the pose, finds or builds the object,
// places it, resets it, registers it in its lane and only then shows it. Returns null when no car
// could be made, and also when the object has no AIController; such an object is still placed and
// shown, but stays outside the traffic registry.
AIController* AISpawn::CreatCar(int x, float z, BotType _botType) {
    AIManager* manager = aiManager.get();
    RoadSpawn* road = roadController.get();
    GameRaceController* race = gameController.get();
    if (!manager || !road) return nullptr;

    RoadPlacement::Road geometry;
    geometry.lanes = xLane;
    geometry.oneWay = road->oneWay;
    geometry.zBotSize = manager->zBotSize();
    geometry.distanceToActiveBot = manager->distanceToActiveBot;
    geometry.deltaSpeed = manager->deltaSpeed();
    geometry.deltaActive = manager->deltaActive();
    geometry.extraDistance = extraDistance;
    geometry.xLaneSize = road->xLaneSize;
    // The pose decides the final lane and direction; from here on `pose.lane` is used and not `x`.
    RoadPlacement::CarPose pose = RoadPlacement::PoseFor({x, z, _botType}, geometry);

    engine::GameObject* car = nullptr;
    if (PartByPart())
        if (AIController* pooled = manager->GetFrommPool(_botType)) car = pooled->gameObject();
    if (!car) {
        // Random accepts every template. Turn does so too in Mission and Special, while the
        // part-by-part modes look for templates listed under Turn.
        bool anyKind = _botType == BotType::Random ||
                       (_botType == BotType::Turn && !PartByPart());
        const std::vector<AIData>* list = &aiPrefabs;
        // A type with no entry, or an empty one, leaves `list` on the general templates.
        if (!anyKind)
            if (auto it = _aiTypeList.find(_botType); it != _aiTypeList.end() && !it->second.empty()) list = &it->second;
        const AIData* pick = PickTemplate(*list);
        // Second chance: the type has entries but none can be built, so a general template stands
        // in.
        if (!pick && list != &aiPrefabs) pick = PickTemplate(aiPrefabs);
        if (!pick) {
            if (!warnedNoTemplate_) Log::Warning("[AISpawn] no traffic template for this race; cars skipped");
            warnedNoTemplate_ = true;
            return nullptr;
        }
        car = engine::Instantiate(pick->prefab, manager->transform());
        if (!car) return nullptr;
    }
    // Position comes before AddMember, which finds the car's slot in the lane by its z. A pooled
    // car would otherwise be sorted by the place where it was removed.
    car->transform()->SetPositionAndRotation(pose.position, engine::Quat::Euler(Vector3(0.0f, pose.yaw, 0.0f)));

    AIController* c = car->GetComponent<AIController>();
    if (c) {
        // StartGame resets the run-time flags, so it precedes the settings below; isReverse in
        // turn must be set before AddMember links the lane by it.
        c->StartGame(manager, race ? race->PlayerVehicle() : nullptr);
        c->laneIndex = pose.lane;
        c->isReverse = pose.reverse;
        c->laneCount = xLane;
        c->UseFakeLight(road->lightOn);
        c->UseFakeShadow(road->shadowLong);
        c->SetBotIndex(pose.botIndex);
        c->SetBotType(_botType);
        // With scaling on, the car gets no speed of its own here and the shared speed of BotUpdate
        // applies.
        if (!manager->useScaleAiSpeed()) c->SetSpeed(manager->aiSpeed);
        manager->AddMember(pose.lane, c);
    }
    // Shown last, so the car does not appear at its old place or with its old settings.
    car->SetActive(true);

    const DataManager* dm = dataManager.get();
    // The lesson hangs on each car of level 2 that drives in the player's direction in lane 0 or
    // 1, until the lesson is done. As a child of the car, the trigger travels with it.
    if (c && useTutorial && dm && !dm->GetTutorialStatus(TutorialID::DestroyBot) && (pose.lane == 0 || pose.lane == 1) &&
        !pose.reverse && Level() == 2) {
        engine::GameObject* t = engine::Instantiate(triggerTutorialPrefab, car->transform());
        if (TutorialTrigger* trigger = t ? t->GetComponent<TutorialTrigger>() : nullptr) {
            t->transform()->SetLocalPositionAndRotation(Vector3(0.0f), engine::Quat::Identity());
            trigger->SetTarget(car->transform(), TutorialID::DestroyBot);
            tutorialTriggerList.emplace_back(trigger);
        }
    }
    return c;
}

// Places one pickup, pooled if possible. It works without an ItemManager too: the new object is
// then parented to this spawner. Null when the type has no usable template.
ItemTrigger* AISpawn::CreatItem(int x, float z, int _itemType) {
    AIManager* manager = aiManager.get();
    RoadSpawn* road = roadController.get();
    if (!manager || !road) return nullptr;
    // The range test must come first, as the type indexes the template list. Types run from 0 to
    // size - 1.
    if (_itemType < 0 || _itemType >= static_cast<int>(itemTriggerPrefabs.size()) ||
        !CanBuild(itemTriggerPrefabs[static_cast<size_t>(_itemType)])) {
        RoadPlacement::LogSkipped("no pickup template for type " + std::to_string(_itemType) + "; pickup skipped");
        return nullptr;
    }
    ItemManager* pool = itemManager.get();
    ItemTrigger* item = pool ? pool->GetItemFromPool(static_cast<ItemType>(_itemType)) : nullptr;
    if (!item) {
        engine::GameObject* o = engine::Instantiate(itemTriggerPrefabs[static_cast<size_t>(_itemType)],
                                                    pool ? pool->transform() : transform());
        item = o ? o->GetComponent<ItemTrigger>() : nullptr;
        if (!item) {
            // An object without the component could never be collected or pooled, so it is removed
            // at once.
            if (o) engine::Destroy(o);
            RoadPlacement::LogSkipped("pickup template of type " + std::to_string(_itemType) + " has no ItemTrigger");
            return nullptr;
        }
    }
    // Owner and position are set while a pooled pickup is still hidden; activation comes last.
    item->SetStart(this, gameController.get());
    RoadPlacement::Item placed{_itemType, x, z};
    item->transform()->SetPosition(RoadPlacement::ItemPosition(placed, road->xLaneSize, manager->zBotSize()));
    item->gameObject()->SetActive(true);
    return item;
}

// Appends one part at currentSpawnPos: picks a key for the mode, draws a random part from that
// key's group, places it and advances the row. Parts of 30 and 40 rows starting at row 0 leave the
// next one at row 70.
void AISpawn::SpawnPart() {
    DataManager* dm = dataManager.get();
    if (!dm) return;
    int key = -1;
    bool endless = currentRaceMode == ModeOption::Endless;
    switch (currentRaceMode) {
    case ModeOption::Endless:
        key = RoadPlacement::EndlessPartKey(currentEndlessDiffList, currentEndlessDiff, endlessLevelDiffCount);
        break;
    case ModeOption::Challenge: {
        ChallengeLevelData level = dm->currentChallengeLevel();
        key = RoadPlacement::LevelPartKey(level.partList, level.totalPart, currentEndlessDiff);
        break;
    }
    case ModeOption::Event: {
        EventLevelData level = dm->currentLevelEvent();
        key = RoadPlacement::LevelPartKey(level.partList, level.totalPart, currentEndlessDiff);
        break;
    }
    case ModeOption::Dual: {
        DualLevelData level = dm->currentLevelDual();
        key = RoadPlacement::LevelPartKey(level.partList, level.totalPart, currentEndlessDiff);
        break;
    }
    default: return;
    }
    // Starts as the requested key; what it holds after PartGroup is recorded as the part group in
    // use.
    int used = key;
    int length = 0;
    bool placed = false;
    if (endless) {
        if (const auto* group = RoadPlacement::PartGroup(dm->levelEndlessDatas, key, used)) {
            // value() needs a non-empty group; the null test above is the only guard.
            LevelDataEndless part = Helpers::PickRandom(*group).value();
            PlaceTraps(part.trapDetail, part.trapCount, currentSpawnPos);
            PlaceItems(part.ItemDetail, part.itemCount, currentSpawnPos);
            length = part.length;
            placed = true;
        }
    } else if (const auto* group = RoadPlacement::PartGroup(dm->challengePartDataList, key, used)) {
        // Challenge, Event and Dual share this part list, and their parts place cars but no
        // pickups.
        ChallengePartData part = Helpers::PickRandom(*group).value();
        PlaceTraps(part.trapDetail, part.trapCount, currentSpawnPos);
        length = part.length;
        placed = true;
    }
    if (placed) {
        temLevelEndlessDiffIndex = used;
        // A part of no length would pile every later part onto the same rows.
        length = std::max(length, 1);
        // Taken from the first placed part only. All marks are spaced by this length, whatever
        // later parts measure.
        if (pathTriggerDistance == 0) pathTriggerDistance = static_cast<float>(length);
        currentSpawnPos += length;
    }
    // Advances even when no part was found, so the next call asks for the following key and does
    // not repeat the failed one.
    ++currentEndlessDiff;
}

// Run once per path mark reached. The parts laid at the start keep the road filled ahead, and each
// call adds one more after the last.
void AISpawn::SpawnNextPathEndLess() {
    ++pathTriggerCount;
    AIManager* manager = aiManager.get();
    if (EndPathTrigger* trigger = triggerSpawn.get()) {
        // The mark is disarmed and hidden while it moves, and armed again only at its new place.
        // With 30 rows of 10 m, count 2 puts it at z = 600, one part length past the first.
        trigger->DeActive();
        trigger->gameObject()->SetActive(false);
        float row = manager ? manager->zBotSize() : AIManager::kDefaultZBotSize;
        trigger->transform()->SetPosition(
            Vector3(0.0f, 0.0f, row * pathTriggerDistance * static_cast<float>(pathTriggerCount)));
        trigger->Active();
        trigger->gameObject()->SetActive(true);
    }
    if (currentRaceMode == ModeOption::Endless)
        if (GameRaceController* race = gameController.get()) race->EndlessNextPath(pathTriggerCount);
    SpawnPart();
}

// Takes a pickup off the road and returns it to the pool. With `isUse` false it is recycled
// silently; with true the race is also told its type and position.
void AISpawn::OnTriggerItem(ItemTrigger* _item, bool isUse) {
    if (!_item) return;
    _item->gameObject()->SetActive(false);
    if (ItemManager* pool = itemManager.get()) pool->PushToPool(_item);
    if (isUse)
        if (GameRaceController* race = gameController.get())
            race->OnTriggerItem(_item->type, _item->transform()->position());
}

void AISpawn::BotUpdate(bool _isRace, bool canScaleSpeed) {
    if (AIManager* manager = aiManager.get()) manager->BotUpdate(_isRace, canScaleSpeed);
}

void AISpawn::BotManager() {
    if (AIManager* manager = aiManager.get()) manager->BotManager();
}

// Switches every lesson trigger still alive to another lesson. Triggers that went with their car
// are skipped.
void AISpawn::ResetTutorial(TutorialID _newID) {
    for (auto& ref : tutorialTriggerList) {
        TutorialTrigger* trigger = ref.get();
        if (!trigger) continue;
        trigger->tutorialID = _newID;
        Vector3 p = trigger->transform()->localPosition();
        // The offset is in the car's own space, since the trigger is its child; x and y are kept.
        p.z = trigger->GetBotReverse() ? triggerTutorialDistance : -20.0f;
        trigger->transform()->SetLocalPosition(p);
    }
}
