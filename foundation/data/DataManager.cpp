/*
 * Prepares the game's data at start-up, holds it during play and writes it back. DOLoad reads the
 * level tables, then InitGameData copies the authored assets, sets defaults, and merges and
 * repairs the save. Save gathers the live cars, results and flags into _gameData before writing.
 * While savesBlocked_ holds a reason, Save writes nothing, which protects a file this run could
 * not use properly. Car selections are pointers into carDatas.listCars and are checked against
 * that list when read.
 */
#include "foundation/data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "foundation/app/VersionInfo.h"
#include "race/world/AIGameLevel.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultEventPlayerName = "Pelko12345";

// The hub's own authored files beside the catalogue.
template <class R>
void ReadAuthored(std::string_view path, R& record) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("[DataManager] missing " + std::string(path));
        // The record keeps what it had, and loading goes on without the file.
        return;
    }
    if (!engine::FromJson(*text, record)) engine::Log::Error("[DataManager] " + std::string(path) + " is not a JSON object");
}

// One ownership entry per catalogue item, in catalogue order; only `ownedId` is owned.
template <class Saved, class Item>
std::vector<Saved> FreshOwnership(const std::vector<Item>& items, int ownedId) {
    std::vector<Saved> list;
    list.reserve(items.size());
    for (const auto& item : items) {
        Saved entry;
        entry.id = item.itemId;
        // With item ids 1, 2, 3 and ownedId 1 the flags are true, false, false. An ownedId that
        // matches no item leaves the whole list unowned.
        entry.isOwner = item.itemId == ownedId;
        list.push_back(entry);
    }
    return list;
}

} // namespace

float DataManager::RoundToOneDecimal(float value) {
    // 0.25 becomes 2.5, then 2, and gives 0.2; 0.75 becomes 7.5, then 8, and gives 0.8.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 10.0) / 10.0);  // ties to even
}

DataManager* DataManager::Instance() { return instance_.get(); }

int DataManager::BundleVersion() { return instance_ ? instance_->bundleVersion : 0; }

void DataManager::Awake() {
    if (!instance_) instance_ = this;
    firebaseRemoteLoaded = false;
    DataManagerBase::Awake();
    // The save record and the hub refer to one results object, so a result changed through either
    // is seen by both.
    _gameData.levelResultDatas = levelResultDatas;
    // Stand-in for the scene's assets: read them from the resources when the scene
    // gave none.
    if (cars.listCars.empty()) {
        Catalogue::Load();
        LoadAuthoredExtras();
    }
}

void DataManager::LoadAuthoredExtras() {
    ReadAuthored("Catalogue/DailyRewardDatabase", dailyRewardDatabase);
    ReadAuthored("Catalogue/EventDataBase", eventDataBase);
    eventDataBase.ForceData();
}

void DataManager::OnApplicationQuit() {
    // Quitting in the middle of a load must not write half-prepared data over the file.
    if (isLoaded) Save();
}

// ---- load -------------------------------------------------------------------------------

engine::Sequence DataManager::DOLoad() {
    // While this is false, SetCurrentCarIndex turns every request into 1 and quitting does not
    // save.
    isLoaded = false;
    // Remote configuration may have set the window before the load began; keep it.
    if (!firebaseRemoteLoaded) currentEventStatus = EventStatus::Ended;
    co_await LoadLevelDataMission();
    co_await LoadTrapData();
    co_await LoadLevelDataEndless();
    co_await LoadChallangePartData();
    co_await LoadChallengeLevelData();
    co_await LoadSpecialLevelData();
    co_await LoadEventLevelData();
    co_await LoadDualLevelData();
    co_await InitGameData();
    while (!isLoaded) {
        engine::Log::Debug("[DataManager] waiting for the game data");
        co_await engine::NextFrame();
    }
    // Needs aIDatas, which InitGameData has just copied from the authored assets.
    ProcessAiData();
    co_await engine::EndOfFrame();
}

engine::Sequence DataManager::InitGameData() {
    // Start-up waits for isLoaded, so no failure here may keep it from being set.
    bool ok = false;
    try {
        ok = InitGameDataSteps();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[DataManager] loading the game data failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("[DataManager] loading the game data failed");
    }
    // Covers both an exception and a false result, so the game starts either way.
    if (!ok) FallBackToDefaults();
    isLoaded = true;

    CarModel* selected = nullptr;
    // The index is compared with carId, not used as a position in the list.
    const int id = currentCarIndex();
    for (auto& car : carDatas.listCars)
        if (car.carId == id) {
            selected = &car;
            break;
        }
    // When no car matches, this clears the selection, and the next CurrentCar call picks the first
    // car instead.
    SetCurrentCar(selected);
    co_await engine::EndOfFrame();
}

// Car ids key the save's car records: one that is not positive, or repeats another,
// cannot carry a car's saved state.
int DataManager::ValidCarCount(const CarData& cars) {
    std::set<int> ids;
    for (const CarModel& car : cars.listCars) {
        // Ids 1, 2, 2, 0 give a count of 2: the repeat and the zero are logged and not counted.
        // The cars themselves stay in the list.
        if (car.carId <= 0 || !ids.insert(car.carId).second)
            engine::Log::Error("[DataManager] car \"" + car.name + "\" has no usable id (" + std::to_string(car.carId) +
                               "); refused");
    }
    return static_cast<int>(ids.size());
}

bool DataManager::InitGameDataSteps() {
    UpdateVersionInfo();
    // Defaults are built from the working copies, so the copies come first.
    MakeWorkingCopies();
    // Runs before the file is read because the save is merged over it. Cars the save does not name
    // keep these fresh lists, and the flag lists get the sizes that unpacking the saved masks
    // relies on.
    SetDefaultData();
    SetCurrentCarIndex(1);

    FileDataHelper::LoadStatus status = FileDataHelper::LoadStatus::NotFound;
    std::shared_ptr<GameData> loaded = Load<GameData>(&status);
    // Saving rebuilds the player's car records from the catalogue: on a catalogue that has
    // lost its car ids, that would drop ownership, upgrades and choices for good.
    const int validCars = ValidCarCount(carDatas);
    const size_t savedCars = loaded ? loaded->carDatas.size() : 0;
    // A catalogue with 10 valid ids blocks saving when the file names 12 cars, while one that has
    // grown to 14 is accepted. No valid id at all blocks it even without a save file.
    if (validCars == 0 || static_cast<size_t>(validCars) < savedCars) {
        savesBlocked_ = "the car catalogue cannot be trusted (" + std::to_string(validCars) + " valid car ids, the save names " +
                        std::to_string(savedCars) + ")";
        engine::Log::Error("[DataManager] " + savesBlocked_ + "; nothing will be saved this run");
    }
    if (loaded) {
        // This also replaces the results pointer with the loaded one. The next lines merge those
        // results into the hub's object and then point the record back at it.
        _gameData = *loaded;
        carDatas.UpdateFromSaveData(_gameData.carDatas);
        levelResultDatas->UpdateFromSaveData(_gameData.levelResultDatas.get());
        _gameData.levelResultDatas = levelResultDatas;
        UpdateBoolSaveListFromSaveData();
        RepairLoadedData();
    } else {
        // A file that is merely absent goes straight to Save, which creates it. An unreadable one
        // has to be moved away first, or Save would overwrite it.
        if (status == FileDataHelper::LoadStatus::Unreadable && !MoveUnreadableSaveAside())
            savesBlocked_ = "the save file could not be read or moved aside, so it is not written over";
        Save();
    }

    if (firebaseRemoteLoaded) CheckNewEvent();
    // The default for lastLoseEvent is the earliest date, so a new player can enter at once.
    canPlayEvent = engine::DateTime::Now() > _gameData.lastLoseEvent;
    const int events = totalLevelEvent();
    // With 5 events a saved level of 9 becomes 5. An empty ladder is handled apart because
    // std::clamp requires its lower bound not to exceed the upper.
    _currentLevelEventIndex = events > 0 ? std::clamp(_gameData.currentLevelEvent, 1, events) : 1;
    CheckEventLadder();
    return true;
}

void DataManager::FallBackToDefaults() {
    // Whatever the file holds stays on disk: a run on defaults must not replace it.
    savesBlocked_ = "the game data could not be loaded; running on defaults";
    engine::Log::Error("[DataManager] running on defaults; nothing will be saved this run");
    try {
        _gameData = GameData();
        // The new record has to be joined to the hub's results object again.
        _gameData.levelResultDatas = levelResultDatas;
        SetDefaultData();
    } catch (...) {
        engine::Log::Error("[DataManager] the defaults could not be set either");
    }
    canPlayEvent = true;
    _currentLevelEventIndex = 1;
}

void DataManager::MakeWorkingCopies() {
    _currentCar = _currentCarEvent = currentAiCar = currentAICarEvent = nullptr;  // they pointed into the old copies
    aIDatas = _aIDatas;
    // Play changes the copy and leaves the authored cars as they were, so another load starts from
    // clean authored values.
    carDatas = cars;
    colorDatas = _colorList;
    wheelList = _wheelList;
    plateList = _plateList;
    bodyKitList = _bodyKitList;
    rimList = _rimList;
    dailyRewardData = dailyRewardDatabase;
    playerExpData = playerExpDataBase;
    eventDatas = eventDataBase;
    if (playerExpData.playerLevelConditions.empty())
        engine::Log::Error("[DataManager] the player-level table is empty; each level will need its number in experience");
}

bool DataManager::MoveUnreadableSaveAside() {
    const fs::path path = FileDataHelper::PathOf(SAVEFILE);
    fs::path aside = path;
    aside += ".bad";
    // With an error code, a failed rename is reported through ec and does not throw.
    std::error_code ec;
    fs::rename(path, aside, ec);  // replaces an older unreadable copy
    if (ec) {
        engine::Log::Error("[DataManager] the save file " + path.string() + " cannot be read and cannot be moved aside (" +
                           ec.message() + "); running on defaults without saving over it");
        // The caller reacts to false by blocking saves, which keeps the unreadable file where it
        // is.
        return false;
    }
    engine::Log::Warning("[DataManager] the save file could not be read; kept it as " + aside.string() +
                         " and started from defaults");
    return true;
}

void DataManager::RepairLoadedData() {
    GameData& g = _gameData;
    if (g.eventPlayerName.empty()) g.eventPlayerName = kDefaultEventPlayerName;
    // Levels count from 1, and MigratePlayerLevel depends on this repair of currentLevel.
    for (int* level : {&g.currentLevel, &g.currentLevelChallenge, &g.currentLevelEvent, &g.currentLevelDual})
        if (*level <= 0) *level = 1;
    if (!std::isfinite(g.currentExp)) {
        engine::Log::Warning("[DataManager] saved experience is not a number; reset to 0");
        g.currentExp = 0;
    }
    // Reading the points repairs them in place, so the next save writes sound values.
    for (auto* result : {&levelResultDatas->eventResult, &levelResultDatas->dualResult})
        if (*result) {
            (*result)->winPoint();
            (*result)->losePoint();
        }
    // Comes last because the migration reads the repaired Mission level and may replace the
    // repaired experience. A level of zero or less marks a save without a player level.
    if (g.playerLevel <= 0) MigratePlayerLevel();
}

void DataManager::MigratePlayerLevel() {
    // Saves from before player levels derive the level from the Mission level: the
    // first seven levels map one to one, after that level 8 + b takes b + 1 missions.
    // 64-bit throughout, so a corrupt huge Mission level cannot overflow.
    GameData& g = _gameData;
    const int64_t L = g.currentLevel;  // at least 1 after the repairs
    if (L < 8) {
        // Mission level 4 gives player level 4. If the first three conditions add up to 2.5, the
        // experience is 3 - 2.5 = 0.5. At Mission level 1 the saved experience stays.
        g.playerLevel = static_cast<int>(L);
        if (L >= 2) {
            float sum = 0;
            const auto& table = playerExpData.playerLevelConditions;
            for (size_t i = 0; i < table.size() && i < static_cast<size_t>(L - 1); ++i) sum += table[i].condition;
            const float exp = RoundToOneDecimal(static_cast<float>(L - 1) - sum);
            // Conditions that add up to more than the missions played would give negative
            // experience, so that becomes 0, as does a result that is not finite.
            g.currentExp = exp < 0 || !std::isfinite(exp) ? 0.0f : exp;
        }
        return;
    }
    // Finds the largest b with b(b + 1) / 2 not above n, solving the quadratic through 8n + 1,
    // which is 8L - 63. For L = 12, n is 4, the root is about 5.74 and b is 2, since 3 fits and 6
    // does not.
    const int64_t n = L - 8;
    const float root = std::sqrt(static_cast<float>(8 * L - 63));
    int64_t b = static_cast<int64_t>(std::floor((root - 1.0f) / 2.0f));
    // Single precision drops whole numbers far past any real level; settle b exactly.
    while (b > 0 && b * (b + 1) / 2 > n) --b;
    while ((b + 1) * (b + 2) / 2 <= n) ++b;
    g.playerLevel = static_cast<int>(8 + b);
    // This is n minus the b(b + 1) / 2 missions used up by earlier levels. For L = 12 it is 4 - 3
    // = 1, at player level 10.
    g.currentExp = static_cast<float>((2 * L - 16 - b * (b + 1)) / 2);
}

// ---- defaults and flags -----------------------------------------------------------------

void DataManager::SetDefaultData() {
    GameData& g = _gameData;
    g.eventPlayerName = kDefaultEventPlayerName;
    g.lastLoseEvent = engine::DateTime::MinValue;
    g.currentLevelEvent = 1;
    g.eventClaimSaveData = 0;
    g.currentLevelDual = 1;
    g.currentEventCount = 0;
    g.tutorialSaveData = 0;
    g.aiRandomSpeedSaveData = 0;
    g.aiRandomSpeedSaveDataEvent = 0;
    g.currentExp = 0;
    g.canShowRate = true;
    g.currentLevelChallenge = 1;
    g.playerLevel = 1;
    g.goldCollected = 0;
    g.diamondCollected = 0;
    g.currentLevel = 1;
    g.nitroCollected = 0;
    g.controlVihecle = ControlVihecle::Right;
    g.CurrentCarIndex = 1;
    g.plateNumberString = "PELKO";
    g.chooseLang = false;
    g.chooseAge = false;
    g.dayLogin = 0;
    g.lastLogin = engine::DateTime::UtcNow();
    g.freeSpin = 1;
    g.firstOpen = true;

    // Each equipped id below matches the one id its fresh list marks as owned, so a car does not
    // start out wearing an item it lacks. The item catalogues must already be copied, or the lists
    // come out empty.
    for (auto& car : carDatas.listCars) {
        car.adsCount = 0;
        car.currentColorIndex = car._defaultColorID;
        car.currentWheelIndex = 1;
        car.currentPlateIndex = 1;
        car.currentBodykitIndex = 0;
        car.currentRimIndex = 1;
        car.color = FreshOwnership<ColorSaveData>(colorDatas.listColor, car._defaultColorID);
        car.wheel = FreshOwnership<WheelSaveData>(wheelList.listWheels, 1);
        car.plate = FreshOwnership<PlateSaveData>(plateList.listPlate, 1);
        car.bodyKit = FreshOwnership<BodyKitSaveData>(bodyKitList.listBody, 0);
        car.rim = FreshOwnership<RimSaveData>(rimList.listRims, 1);
        if (car.unlockType == UnlockType::IAP) car.isOwner = true;
    }
    // The mission result is optional and is used on the next line, so it has to exist first.
    if (!levelResultDatas->missionResult) levelResultDatas->missionResult.emplace();
    levelResultDatas->missionResult->ResetLoseStatus();
    GetBoolSaveList();
}

// Gives each flag list its length and clears it. The saved masks carry no length, so this must run
// before UpdateBoolSaveListFromSaveData.
void DataManager::GetBoolSaveList() {
    const size_t speedEntries = static_cast<size_t>(AIGameLevel::AiDiffRandomListCount());
    eventClaimSaveDatas.assign(static_cast<size_t>(totalLevelEvent()), false);
    // Tutorial ids are used directly as positions in this list, so they have to run from 0 without
    // gaps.
    tutorialSaveList.assign(EnumNameTable(TutorialID{}).size(), false);
    aiSpeedExtraSaveList.assign(speedEntries, false);
    aiSpeedEventExtraSaveList.assign(speedEntries, false);
}

void DataManager::UpdateBoolSaveListFromSaveData() {
    // The list's present size decides how many bits are read; an empty list stays empty.
    auto unpack = [](std::vector<bool>& list, int mask) { list = RetrieveBoolList(mask, static_cast<int>(list.size())); };
    unpack(tutorialSaveList, _gameData.tutorialSaveData);
    unpack(eventClaimSaveDatas, _gameData.eventClaimSaveData);
    unpack(aiSpeedExtraSaveList, _gameData.aiRandomSpeedSaveData);
    unpack(aiSpeedEventExtraSaveList, _gameData.aiRandomSpeedSaveDataEvent);
}

// Packs all four flag lists, not just the tutorial one. The pairs of list and mask must stay the
// same as in UpdateBoolSaveListFromSaveData, or flags come back in the wrong list.
void DataManager::SaveTutorialStatus() {
    _gameData.tutorialSaveData = SaveBoolList(tutorialSaveList);
    _gameData.eventClaimSaveData = SaveBoolList(eventClaimSaveDatas);
    _gameData.aiRandomSpeedSaveData = SaveBoolList(aiSpeedExtraSaveList);
    _gameData.aiRandomSpeedSaveDataEvent = SaveBoolList(aiSpeedEventExtraSaveList);
}

int DataManager::SaveBoolList(const std::vector<bool>& list) {
    if (list.size() > 32)
        engine::Log::Warning("[DataManager] " + std::to_string(list.size()) +
                             " flags packed into a 32-bit mask; those past 32 are not saved");
    // The first flag takes the lowest bit, so true, false, true packs to 1 + 4 = 5. Reordering a
    // list would change the meaning of masks already saved.
    uint32_t mask = 0, bit = 1;
    for (bool flag : list) {
        if (flag) mask |= bit;
        bit <<= 1;  // 0 after the 32nd flag, so later ones add nothing
    }
    // Can be negative when the 32nd flag is set; RetrieveBoolList converts it back to unsigned
    // before reading the bits.
    return static_cast<int>(mask);
}

std::vector<bool> DataManager::RetrieveBoolList(int savedData, int _count) {
    std::vector<bool> flags(_count > 0 ? static_cast<size_t>(_count) : 0, false);
    const uint32_t mask = static_cast<uint32_t>(savedData);
    // Mask 5 with a count of 4 gives true, false, true, false. The limit of 32 is needed because
    // shifting a 32-bit value by 32 or more is undefined; later flags stay false.
    for (size_t i = 0; i < flags.size() && i < 32; ++i) flags[i] = (mask >> i) & 1u;
    return flags;
}

// ---- save -------------------------------------------------------------------------------

bool DataManager::Save() {
    // Car records are rebuilt from the live list, so saving with no cars would write a file
    // without the player's cars.
    if (!Instance() || carDatas.listCars.empty()) {
        engine::Log::Error(std::string("[DataManager] SAVE GAME ERROR: _gameData isLoaded ") +
                           (isLoaded ? "True" : "False"));
        return lastSaveOk_ = false;
    }
    if (!savesBlocked_.empty()) {
        engine::Log::Warning("[DataManager] not saved: " + savesBlocked_);
        return lastSaveOk_ = false;
    }
    // From here the record is brought up to date from the live state: flags into masks, then cars,
    // then results. Skipping a step would write old values for that part.
    SaveTutorialStatus();
    _gameData.carDatas = carDatas.saveDataList();
    _gameData.levelResultDatas = levelResultDatas;
    bool failed = false;
    // The lambda holds a reference to a local, so the result covers failures reported before the
    // base call returns.
    DataManagerBase::Save(&_gameData, [&failed](const std::string&) {
        failed = true;
        engine::Log::Debug("[DataManager] SAVE GAME ERROR");
    });
    return lastSaveOk_ = !failed;
}

void DataManager::ResetData() {
    Reset();
    // Without this block, the save on quitting would write the data still in memory back after the
    // reset.
    savesBlocked_ = "the data was reset this run; the next run starts afresh";
    UpdateVersionInfo();
    engine::Log::Debug("[DataManager] ResetData DONE!");
}

void DataManager::UnlockAll() {
    carDatas.UnlockAll();
    // The unlocks stay in memory even if this save is refused.
    Save();
}

void DataManager::UpdateVersionInfo() {
    // The search runs only while the list is empty, so labels created after a successful search
    // are not picked up by later calls.
    if (versions.empty())
        for (VersionInfo* label : engine::FindObjectsOfType<VersionInfo>(true)) versions.emplace_back(label);
    const std::string text =
        "VERSION " + engine::Application::version() + " [" + std::to_string(bundleVersion) + "]";
    for (auto& label : versions)
        if (label) label->SetText(text);
}

void DataManager::ProcessAiData() {
    // Both groups are emptied first, so a second load does not add each rival twice.
    _aiTypeList.clear();
    _aiTEventypeList.clear();
    // Event bots go to a map of their own, the rest to the other. Within a bot type the catalogue
    // order is kept.
    for (const AIData& ai : aIDatas.listAI)
        (ai.botId == BotId::Event ? _aiTEventypeList : _aiTypeList)[ai.botType].push_back(ai);
}

// ---- selection --------------------------------------------------------------------------

namespace {
// A selection points into the car list; once that list is replaced or emptied it must not
// be followed.
bool PointsInto(const CarModel* car, const std::vector<CarModel>& cars) {
    // Checks the address alone: if the list were refilled in the same storage, an old pointer
    // would pass and name another car. That is why MakeWorkingCopies clears the selections.
    return car && !cars.empty() && car >= cars.data() && car < cars.data() + cars.size();
}
} // namespace

CarModel* DataManager::CurrentCar() {
    if (!PointsInto(_currentCar, carDatas.listCars)) {
        _currentCar = nullptr;
        // Falls back to the first car and applies its item bonuses, without changing the saved car
        // index. With no cars the result is null.
        if (!carDatas.listCars.empty()) SetCurrentCar(&carDatas.listCars.front());
    }
    return _currentCar;
}

CarModel* DataManager::currentCarEvent() const {
    // Unlike CurrentCar there is no fallback, so callers must handle null.
    return PointsInto(_currentCarEvent, carDatas.listCars) ? _currentCarEvent : nullptr;
}

// Does not touch the saved index, which goes through SetCurrentCarIndex. A null car just clears
// the selection.
void DataManager::SetCurrentCar(CarModel* car) {
    _currentCar = car;
    if (car) car->ApplyEquippedItemBonus(wheelList, bodyKitList, rimList);
}

int DataManager::currentCarIndex() {
    const int cars = static_cast<int>(carDatas.listCars.size());
    // Reading also repairs the stored value: with 8 cars a saved 12 becomes 1 and is saved as 1
    // next time.
    if (_gameData.CurrentCarIndex < 1 || _gameData.CurrentCarIndex > cars) _gameData.CurrentCarIndex = 1;
    return _gameData.CurrentCarIndex;
}

void DataManager::SetCurrentCarIndex(int value) {
    const int cars = static_cast<int>(carDatas.listCars.size());
    // A value out of range selects car 1 instead of keeping the previous choice.
    _gameData.CurrentCarIndex = isLoaded && value >= 1 && value <= cars ? value : 1;
}

bool DataManager::GetTutorialStatus(TutorialID id) const {
    const auto i = static_cast<size_t>(id);
    // An id outside the list reads as not done; a negative one turns into a huge index and fails
    // the same check.
    return i < tutorialSaveList.size() && tutorialSaveList[i];
}

void DataManager::SetTutorialDone(TutorialID id) {
    const auto i = static_cast<size_t>(id);
    if (i >= tutorialSaveList.size()) {
        engine::Log::Error("[DataManager] no tutorial flag " + std::to_string(i));
        return;
    }
    tutorialSaveList[i] = true;
    // Saved at once, so a finished tutorial is not lost if the game ends without a normal quit.
    Save();
}
