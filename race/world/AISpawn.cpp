#include "race/world/AISpawn.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameRaceController.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/RoadSpawn.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleController.h"

using engine::Log;

float AISpawn::RowSize() const {
    const DataManager* dm = dataManager.get();
    float size = dm ? dm->_gameConfig.aiManagerZBotSize : 10.0f;
    return size > 0 ? size : 10.0f;
}

bool AISpawn::PartByPart() const {
    return currentRaceMode == ModeOption::Endless || currentRaceMode == ModeOption::Challenge ||
           currentRaceMode == ModeOption::Event || currentRaceMode == ModeOption::Dual;
}

engine::Sequence AISpawn::StartGame(GameRaceController* _gameController, DataManager* _data, ModeOption _modeOption) {
    currentRaceMode = _modeOption;
    gameController = _gameController;
    dataManager = _data;
    if (!roadController) roadController = GetComponent<RoadSpawn>();
    if (!aiManager) aiManager = engine::FindObjectOfType<AIManager>();
    aiPrefabs.clear();
    if (_data)
        for (const AIData& ai : _data->aIDatas.listAI)
            if ((ai.botId == BotId::Event) == (_modeOption == ModeOption::Event)) aiPrefabs.push_back(ai);

    RoadSpawn* road = roadController.get();
    AIManager* manager = aiManager.get();
    if (road && manager && _data) {
        xLane = road->roadLane;
        manager->ClearCached();
        manager->laneTotal = xLane;
        manager->xLaneSize = road->xLaneSize;
        manager->zBotSize = RowSize();
        switch (currentRaceMode) {
        case ModeOption::Mission: {
            LevelData level = _data->currentLevel();
            PlaceTraps(level.trapDetail, level.trapCount, 0);
            break;
        }
        case ModeOption::Special: {
            SpecialLevelData level = _data->currentLevelSpec();
            PlaceTraps(level.trapDetail, level.trapCount, 0);
            break;
        }
        default:
            if (!PartByPart()) break;
            currentSpawnPos = 0;
            currentEndlessDiff = 0;
            endlessLevelDiffCount = static_cast<int>(currentRaceMode == ModeOption::Endless
                                                         ? _data->levelEndlessDatas.size()
                                                         : _data->challengePartDataList.size());
            pathTriggerDistance = 0;
            pathTriggerCount = 1;
            for (int i = 0; i < endlessLevelStartMax; ++i) SpawnPart();
            break;
        }
    } else {
        Log::Warning("[AISpawn] no road, traffic manager or data hub; no traffic");
    }
    co_await engine::EndOfFrame();
    if (manager && _gameController && _gameController->player)
        co_await manager->StartGame(_gameController->player->GetComponent<KRT::VehicleController>());
}

void AISpawn::PlaceTraps(const std::vector<TrapDetail>& traps, int trapCount, int rowOffset) {
    const DataManager* dm = dataManager.get();
    if (!dm) return;
    size_t count = std::min(traps.size(), static_cast<size_t>(std::max(trapCount, 0)));
    for (size_t t = 0; t < count; ++t) {
        std::array<int, 4> lanes = dm->GetTrapByIndex(traps[t].trapIndex);
        for (int lane = 0; lane < 4 && lane < xLane; ++lane)
            if (lanes[static_cast<size_t>(lane)] != 0)
                CreatCar(lane, static_cast<float>(rowOffset + traps[t].trapPostion));
    }
}

void AISpawn::CreatCar(int lane, float row) {
    AIManager* manager = aiManager.get();
    RoadSpawn* road = roadController.get();
    engine::Engine* engine = engine::Engine::Current();
    if (!manager || !road || !engine) return;
    std::vector<const AIData*> usable;
    for (const AIData& ai : aiPrefabs)
        if (engine->HasTemplate(ai.prefab)) usable.push_back(&ai);
    if (usable.empty()) {
        if (!warnedNoTemplate_) Log::Warning("[AISpawn] no traffic template for this race; no traffic");
        warnedNoTemplate_ = true;
        return;
    }
    const AIData* pick = usable[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(usable.size())))];
    engine::GameObject* car = engine::Instantiate(pick->prefab, manager->transform());
    if (!car) return;
    car->transform()->SetPositionAndRotation(
        engine::Vector3(-static_cast<float>(lane) * road->xLaneSize, 0.0f, row * RowSize()), engine::Quat::Identity());
    if (AIController* c = car->GetComponent<AIController>()) {
        c->laneIndex = lane;
        c->laneCount = xLane;
        c->botIndex = static_cast<int>(row);
        c->botType = pick->botType;
        manager->AddMember(lane, c);
    }
}

void AISpawn::SpawnPart() {
    DataManager* dm = dataManager.get();
    if (!dm) return;
    // The level's part list by the part count; a list shorter than its count repeats its last.
    auto groupKey = [&](int total, const std::vector<int>& parts) {
        if (parts.empty()) return 1;
        int i = std::clamp(std::min(currentEndlessDiff, total - 1), 0, static_cast<int>(parts.size()) - 1);
        return parts[static_cast<size_t>(i)];
    };
    auto place = [&](const auto& groups, int key) {
        auto it = groups.find(key);
        if (it == groups.end()) it = groups.find(1);
        if (it == groups.end() || it->second.empty()) {
            Log::Warning("[AISpawn] no road part for difficulty " + std::to_string(key) + "; part skipped");
            return;
        }
        temLevelEndlessDiffIndex = it->first;
        const auto& part = it->second[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(it->second.size())))];
        PlaceTraps(part.trapDetail, part.trapCount, currentSpawnPos);
        if (pathTriggerDistance == 0) pathTriggerDistance = static_cast<float>(part.length);
        currentSpawnPos += std::max(part.length, 1);
    };
    switch (currentRaceMode) {
    case ModeOption::Endless: {
        int key = currentEndlessDiff < static_cast<int>(currentEndlessDiffList.size())
                      ? currentEndlessDiffList[static_cast<size_t>(currentEndlessDiff)]
                      : endlessLevelDiffCount - 1;
        place(dm->levelEndlessDatas, key);
        break;
    }
    case ModeOption::Challenge: {
        ChallengeLevelData level = dm->currentChallengeLevel();
        place(dm->challengePartDataList, groupKey(level.totalPart, level.partList));
        break;
    }
    case ModeOption::Event: {
        EventLevelData level = dm->currentLevelEvent();
        place(dm->challengePartDataList, groupKey(level.totalPart, level.partList));
        break;
    }
    case ModeOption::Dual: {
        DualLevelData level = dm->currentLevelDual();
        place(dm->challengePartDataList, groupKey(level.totalPart, level.partList));
        break;
    }
    default: return;
    }
    ++currentEndlessDiff;
}

float AISpawn::NextPathMarkZ() const {
    if (!PartByPart()) return 0;
    return RowSize() * pathTriggerDistance * static_cast<float>(pathTriggerCount);
}

void AISpawn::SpawnNextPathEndLess() {
    ++pathTriggerCount;
    if (currentRaceMode == ModeOption::Endless)
        if (GameRaceController* race = gameController.get()) race->EndlessNextPath(pathTriggerCount);
    SpawnPart();
}

void AISpawn::BotUpdate(bool _isRace, bool canScaleSpeed) {
    if (AIManager* manager = aiManager.get()) manager->BotUpdate(_isRace, canScaleSpeed);
}

void AISpawn::BotManager() {
    if (AIManager* manager = aiManager.get()) manager->BotManager();
    GameRaceController* race = gameController.get();
    if (race && PartByPart() && pathTriggerDistance > 0 && race->distance() > NextPathMarkZ()) SpawnNextPathEndLess();
}
