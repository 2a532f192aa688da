/*
 * Keeps each lane's cars sorted by z and links every car to the one in front, so that a car can
 * measure its gap without searching. Each change of a lane's membership (AddMember, RemoveMember,
 * UpdateList) ends in UpdateLaneTarget, which rewrites the links of the whole lane. Removed cars
 * wait in a pool from which GetFrommPool hands them out again by type. BotUpdate sets the speed
 * that the traffic shares in a step, while the wake distances are computed once in Awake from the
 * checked tunables.
 */
#include "race/world/AIManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/DataManager.h"
#include "race/world/AIController.h"
#include "vehicle/physics/VehicleController.h"

using engine::Log;

namespace {

const GameConfig* Config() {
    const DataManager* dm = DataManager::Instance();
    return dm ? &dm->_gameConfig : nullptr;
}

// A tunable that must be a positive finite number, else its default (logged once per
// tunable and refused value, as these are read every physics step).
float Checked(float value, float fallback, const char* name) {
    if (std::isfinite(value) && value > 0) return value;
    // Remembers the last refused value per name: -1 read a thousand times logs once, and a later 0
    // logs again. NaN never equals itself, hence the separate test below.
    static std::map<std::string, float> reported;
    auto [it, fresh] = reported.try_emplace(name, value);
    bool same = it->second == value || (std::isnan(it->second) && std::isnan(value));
    if (fresh || !same) {
        it->second = value;
        Log::Warning(std::string("[AIManager] ") + name + " must be a positive number; using " + std::to_string(fallback));
    }
    return fallback;
}

} // namespace

float AIManager::zBotSize() const {
    const GameConfig* c = Config();
    return c ? Checked(c->aiManagerZBotSize, kDefaultZBotSize, "aiManagerZBotSize") : kDefaultZBotSize;
}

float AIManager::deltaActive() const {
    const GameConfig* c = Config();
    return c ? Checked(c->aiManagerTrapLengthActive, kDefaultDeltaActive, "aiManagerTrapLengthActive")
             : kDefaultDeltaActive;
}

float AIManager::deltaSpeed() const {
    const GameConfig* c = Config();
    return c ? Checked(c->aiManagerScaleSpeedWithPlayer, kDefaultDeltaSpeed, "aiManagerScaleSpeedWithPlayer")
             : kDefaultDeltaSpeed;
}

bool AIManager::useScaleAiSpeed() const {
    const GameConfig* c = Config();
    return c ? c->useScaleAiSpeedWithPlayer : true;
}

void AIManager::Awake() {
    Singleton<AIManager>::Awake();
    if (IsDuplicate()) return;
    ComputeActivationDistances();
}

void AIManager::ComputeActivationDistances() {
    float active = deltaActive();
    // With the defaults, 12 / 0.4 = 30 rows: the player covers 30 rows while traffic covers 12. A
    // car ahead therefore wakes at (30 - 12) * 10 = 180 m and an oncoming one at (30 + 12) * 10 =
    // 420 m, and in both cases they meet after the car has driven its 12 rows.
    distanceToActiveBot = active / deltaSpeed();
    distanceTrigger = (distanceToActiveBot - active) * zBotSize();
    distaceTriggerReverse = (distanceToActiveBot + active) * zBotSize();
}

engine::Sequence AIManager::StartGame(KRT::VehicleController* _player) {
    for (int lane = 0; lane < laneTotal; ++lane) {
        auto it = aiControllers.find(lane);
        if (it == aiControllers.end()) {
            // Indexing creates the empty list, so every lane below laneTotal has an entry
            // afterwards.
            aiControllers[lane];
            continue;
        }
        SortByZ(it->second);
        // The front car's direction stands for the whole lane: a lane must hold cars of one
        // direction only.
        const AIController* first = it->second.empty() ? nullptr : it->second.front().get();
        UpdateLaneTarget(it->second, first && first->isReverse);
    }
    player = _player;
    co_await engine::NextFrame();
}

void AIManager::SortByZ(Lane& lane) {
    // Dead references go first, since the comparison reads each car's transform.
    std::erase_if(lane, [](const engine::Ref<AIController>& r) { return !r; });
    std::stable_sort(lane.begin(), lane.end(), [](const engine::Ref<AIController>& a, const engine::Ref<AIController>& b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
}

bool AIManager::Holds(const Lane& lane, const AIController* mem) {
    return std::any_of(lane.begin(), lane.end(), [mem](const engine::Ref<AIController>& r) { return r.get() == mem; });
}

// The car must already have its position and isReverse: the first decides its slot, the second the
// direction in which the whole lane is linked.
void AIManager::AddMember(int lane, AIController* mem) {
    if (!mem) return;
    Lane& list = aiControllers[lane];
    std::erase_if(list, [](const engine::Ref<AIController>& r) { return !r; });
    // A part whose traps are not in row order must not break the order that the gap
    // check's links rely on.
    float z = mem->transform()->position().z;
    auto at = std::upper_bound(list.begin(), list.end(), z, [](float value, const engine::Ref<AIController>& r) {
        return value < r->transform()->position().z;
    });
    list.insert(at, engine::Ref<AIController>(mem));
    UpdateLaneTarget(list, mem->isReverse);
}

void AIManager::RemoveMember(int lane, AIController* mem) {
    auto it = aiControllers.find(lane);
    // A car that is no longer in the lane is ignored, so a repeated removal cannot put it into the
    // pool twice.
    if (!mem || it == aiControllers.end() || !Holds(it->second, mem)) return;
    Lane& list = it->second;
    std::erase_if(list, [mem](const engine::Ref<AIController>& r) { return !r || r.get() == mem; });
    // Links the car behind the removed one to the car beyond it.
    UpdateLaneTarget(list, mem->isReverse);
    mem->SetNextBot(nullptr);
    std::erase_if(aiPooling, [](const engine::Ref<AIController>& r) { return !r; });
    if (static_cast<int>(aiPooling.size()) >= maxPoolCount) {
        engine::Destroy(mem->gameObject());
        return;
    }
    aiPooling.emplace_back(mem);
}

void AIManager::UpdateList(int oldlane, int newlane, AIController* currentAI) {
    auto it = aiControllers.find(oldlane);
    if (!currentAI || it == aiControllers.end() || !Holds(it->second, currentAI)) return;
    std::erase_if(it->second, [currentAI](const engine::Ref<AIController>& r) { return !r || r.get() == currentAI; });
    UpdateLaneTarget(it->second, currentAI->isReverse);
    // Adding a lane to a std::map leaves `it` and references to other lanes valid.
    Lane& target = aiControllers[newlane];
    target.emplace_back(currentAI);
    SortByZ(target);
    UpdateLaneTarget(target, currentAI->isReverse);
}

void AIManager::UpdateLaneTarget(Lane& listAI, bool isReverse) {
    const size_t n = listAI.size();
    for (size_t i = 0; i < n; ++i) {
        AIController* car = listAI[i].get();
        if (!car) continue;
        AIController* next = nullptr;
        // Cars at z 100 and 140: driving toward +z, the first follows the second; oncoming, the
        // second follows the first. The leader gets null.
        if (isReverse) next = i > 0 ? listAI[i - 1].get() : nullptr;
        else next = i + 1 < n ? listAI[i + 1].get() : nullptr;
        car->SetNextBot(next);
    }
}

AIController* AIManager::GetFrommPool(BotType botType) {
    std::erase_if(aiPooling, [](const engine::Ref<AIController>& r) { return !r; });
    for (auto it = aiPooling.begin(); it != aiPooling.end(); ++it) {
        if ((*it)->botType() != botType) continue;
        // Taken before the erase, which invalidates `it`. The car keeps its old state, so the
        // caller must start it anew.
        AIController* car = it->get();
        aiPooling.erase(it);
        return car;
    }
    return nullptr;
}

void AIManager::BotUpdate(bool iRace, bool canScaleSpeed) {
    isRace = iRace;
    // Outside the race the last shared speed stays as it was.
    if (!isRace) return;
    const KRT::VehicleController* p = player.get();
    if (useScaleAiSpeed() && canScaleSpeed) {
        // A car rolling backwards does not drag the traffic backwards with it.
        float playerSpeed = p ? std::max(p->speed(), 0.0f) : 0.0f;
        // A player at 50 m/s with the default 0.4 gives traffic 20 m/s; with no player the traffic
        // speed is 0.
        aiSpeedDynamic = playerSpeed * deltaSpeed();
    } else {
        aiSpeedDynamic = aiSpeed;
    }
}

// Empties the lanes only; pooled cars stay available for reuse.
void AIManager::ClearCached() { aiControllers.clear(); }
