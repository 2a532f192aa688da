// The data hub's operations on the player's progress: currencies, experience and
// levels, mode unlocks, event state, and the rival's speed draws and car picks.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "race/world/AIGameLevel.h"

namespace {

// Balances and level counters stop at the int range instead of wrapping.
int SaturatingAdd(int a, int b) {
    // The sum is taken in 64 bits, where two ints cannot overflow, then clamped: INT_MAX plus 1
    // stays INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

} // namespace

// ---- currencies --------------------------------------------------------------------------

void DataManager::OnGoldChange(int _value) {
    if (_value == 0) return;
    _gameData.goldCollected = SaturatingAdd(_gameData.goldCollected, _value);
    Save();
}

void DataManager::OnDiamondChange(int _value, bool _needSave) {
    if (_value == 0) return;
    _gameData.diamondCollected = SaturatingAdd(_gameData.diamondCollected, _value);
    // Without the flag the new balance stays in memory until some later save writes it.
    if (_needSave) Save();
}

void DataManager::OnRateApp() {
    // Remote configuration refuses non-finite values; a huge one stops at the int range.
    const double bonus = std::trunc(static_cast<double>(_gameConfig.BonusRate));
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined; both bounds are exact in double.
    OnGoldChange(static_cast<int>(std::clamp(bonus, double(INT_MIN), double(INT_MAX))));
}

// ---- experience and levels -----------------------------------------------------------------

float DataManager::targetExp() const {
    const auto& table = playerExpData.playerLevelConditions;
    // A stored level below 1 counts as 1, which keeps the index level - 1 from going negative.
    const int level = std::max(1, _gameData.playerLevel);
    const int entries = static_cast<int>(table.size());
    if (entries >= level) return table[static_cast<size_t>(level - 1)].condition;
    // Past the table (or without one) each level needs one more than the one before.
    const float last = entries > 0 ? table.back().condition : 0.0f;
    // With 10 entries ending at 50, level 12 needs 50 + (12 - 10) = 52; with no table, level 3
    // needs 3.
    return last + static_cast<float>(level - entries);
}

void DataManager::ClaimEXP(float value) {
    // A NaN added here would stay in currentExp through every later sum, so it is refused before
    // the record is touched.
    if (!std::isfinite(value)) {
        engine::Log::Error("[DataManager] ClaimEXP: experience is not a number; ignored");
        return;
    }
    GameData& g = _gameData;
    g.currentExp = RoundToOneDecimal(g.currentExp + value);
    // Read before the level goes up, since targetExp depends on playerLevel. With 2.5 held, 1.5
    // claimed and a target of 3, the sum 4 raises the level and leaves 1. A surplus still above
    // the next target waits for the next claim.
    const float target = targetExp();
    if (g.currentExp >= target) {
        g.currentExp -= target;
        g.playerLevel = SaturatingAdd(g.playerLevel, 1);
    }
}

void DataManager::NextLevelMission() {
    _gameData.currentLevel = SaturatingAdd(_gameData.currentLevel, 1);
    ClaimEXP(1);
}

void DataManager::NextLevelChallenge() {
    _gameData.currentLevelChallenge = SaturatingAdd(_gameData.currentLevelChallenge, 1);
    ClaimEXP(1.5f);
}

void DataManager::NextLevelDual(float exp) {
    _gameData.currentLevelDual = SaturatingAdd(_gameData.currentLevelDual, 1);
    ClaimEXP(exp);
}

void DataManager::NextLevelEvent() {
    _gameData.currentLevelEvent = SaturatingAdd(_gameData.currentLevelEvent, 1);
    // The stored level may run past the last row, which CheckEventPlayEnd takes as finished, while
    // the playing index stays on a real row: after level 5 of 5 the record holds 6 and the index
    // 5.
    const int events = totalLevelEvent();
    _currentLevelEventIndex = events > 0 ? std::clamp(_gameData.currentLevelEvent, 1, events) : 1;
}

// ---- unlocks and offers ---------------------------------------------------------------------

bool DataManager::isUnlockEndless() const {
    // The level is compared only after loading, as the record is a fresh one until then; reaching
    // the threshold exactly unlocks the mode.
    return Instance() && isLoaded && _gameData.playerLevel >= _gameConfig.levelUnlockEndless;
}

bool DataManager::isUnlockChallenge() const {
    return Instance() && isLoaded && _gameData.playerLevel >= _gameConfig.levelUnlockChallenge;
}

bool DataManager::isUnlockDual() const {
    return Instance() && isLoaded && _gameData.playerLevel >= _gameConfig.levelUnlockDual;
}

bool DataManager::canUpgrade() {
    // CurrentCar selects the first car when none is selected, so this query can change the
    // selection.
    CarModel* car = CurrentCar();
    return car && !car->isUpgradeMax() && _gameData.goldCollected >= car->itemPricesList.upgradePrice;
}

// ---- event state ------------------------------------------------------------------------------

void DataManager::CheckNewEvent() {
    if (_currentEventRemote == _gameData.currentEventCount) return;
    ResetNewEvent();
    // Stored after the reset, so the next check for the same week returns early and keeps the
    // player's progress.
    _gameData.currentEventCount = _currentEventRemote;
}

void DataManager::ResetNewEvent() {
    _gameData.currentLevelEvent = 1;
    _currentLevelEventIndex = 1;
    // Only the values are cleared; the length stays, because eventClaimCapacity is derived from
    // it.
    eventClaimSaveDatas.assign(eventClaimSaveDatas.size(), false);
}

void DataManager::CheckEventPlayEnd() {
    if (_gameData.currentLevelEvent > totalLevelEvent()) currentEventStatus = EventStatus::Ended;
}

int DataManager::eventClaimCapacity() const {
    return static_cast<int>(std::min<size_t>(eventClaimSaveDatas.size(), 32));
}

void DataManager::CheckEventLadder() const {
    const size_t rungs = eventDatas.listDatas.size();
    if (rungs > static_cast<size_t>(eventClaimCapacity()))
        engine::Log::Warning("[DataManager] the event ladder has " + std::to_string(rungs) + " rungs but only " +
                             std::to_string(eventClaimCapacity()) + " claim flags; the rungs past them stay locked");
}

// ---- the rival ------------------------------------------------------------------------------------

float DataManager::DrawSpeedBonus(std::vector<bool>& drawn) {
    if (drawn.empty()) {
        engine::Log::Warning("[DataManager] no rival speed entries; the rival gets no bonus");
        return 0;
    }
    // The refill waits for the draw after the last entry, so a fully drawn list is a normal state
    // between calls. With {true, false, true} only index 1 is open; drawing it fills the list, and
    // the next call starts again from all three.
    if (std::all_of(drawn.begin(), drawn.end(), [](bool d) { return d; })) drawn.assign(drawn.size(), false);
    std::vector<int> open;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (!drawn[i]) open.push_back(static_cast<int>(i));
    const int index = *Helpers::PickRandom(open);  // never empty: a full cycle was reset above
    drawn[static_cast<size_t>(index)] = true;
    return AIGameLevel::GetAISPeedRandom(index);
}

float DataManager::GetAISpeedRandomValue() { return DrawSpeedBonus(aiSpeedExtraSaveList); }

float DataManager::GetAISpeedEventRandomValue() { return DrawSpeedBonus(aiSpeedEventExtraSaveList); }

void DataManager::ResetAiSpeedExtraList() { aiSpeedExtraSaveList.assign(aiSpeedExtraSaveList.size(), false); }

void DataManager::ResetAiSpeedEventExtraList() {
    aiSpeedEventExtraSaveList.assign(aiSpeedEventExtraSaveList.size(), false);
}

void DataManager::PickNewCarAiModel() {
    std::vector<CarModel*> withRival;
    // Taken by reference because the pointers kept must address the entries of carDatas, not loop
    // copies that die with each pass.
    for (auto& car : carDatas.listCars)
        if (!car.carAI.empty()) withRival.push_back(&car);
    if (!withRival.empty()) {
        currentAiCar = *Helpers::PickRandom(withRival);
    } else if (!carDatas.listCars.empty()) {
        currentAiCar = &carDatas.listCars.back();
        engine::Log::Warning("[DataManager] no car has a rival template; the rival takes the last car");
    } else {
        currentAiCar = nullptr;
        engine::Log::Error("[DataManager] no cars; no rival car");
    }
}

void DataManager::PickNewCarAiModelForEvent() {
    std::vector<CarModel*> eventCars;
    for (auto& car : carDatas.listCars)
        if (car.unlockType == UnlockType::Events) eventCars.push_back(&car);
    // With no car won in events, the rival gets the same car the player drives there.
    currentAICarEvent = eventCars.empty() ? currentCarEvent() : *Helpers::PickRandom(eventCars);
}

void DataManager::SetCurrentCarEvent(CarModel* car) {
    // Null falls back to the last car, and stays null when there are no cars.
    _currentCarEvent = car ? car : (carDatas.listCars.empty() ? nullptr : &carDatas.listCars.back());
}
