#pragma once
// The data hub: the main scene's data component, reached through Instance() (the first
// one created wins). For the whole run it owns the authored catalogue assets and their
// working copies, the eight level tables, the tunables, the saved GameData with the live
// race statistics, and the run-time flags other screens read.
//
// Start-up runs DOLoad once: the tables one per frame, then InitGameData (defaults,
// the save merged and repaired, or the defaults saved on a first run); isLoaded says it
// has finished. Save() is the only writer of the save file; the quit hook saves too.
// Every other screen reads and changes only the working copies and _gameData, and asks
// for a save when its action is complete. Main thread only (remote configuration hands
// its results over to the main thread before it touches the hub).
//
// The save file is the player's progress, so the hub never writes over a file it could
// not read (that file is moved aside first), and after ResetData it writes nothing more
// for the run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/Catalogue.h"
#include "foundation/data/DailyRewardDatabase.h"
#include "foundation/data/DataManagerBase.h"
#include "foundation/data/EventDataBase.h"
#include "foundation/data/EventStatus.h"
#include "foundation/data/GameConfig.h"
#include "foundation/data/GameData.h"
#include "foundation/data/LevelResultDatas.h"
#include "foundation/data/LevelTables.h"
#include "foundation/data/TutorialID.h"

class VersionInfo;

// Catalogue: the authored assets (scene data; read from the resources when the data
// object is created). LevelTables: the eight tables, their sources and row getters.
class DataManager : public DataManagerBase, public Catalogue, public LevelTables {
public:
    using DataManagerBase::Load;

    static DataManager* Instance();
    // bundleVersion of Instance(); 0 without one.
    static int BundleVersion();

    // -- authored beside the catalogue (scene data) -------------------------------------
    DailyRewardDatabase dailyRewardDatabase;
    EventDataBase eventDataBase;
    int bundleVersion = 1;  // build number shown on the version labels
    std::vector<engine::Ref<VersionInfo>> versions;

    // -- working copies, made from the authored assets at load --------------------------
    AIDatas aIDatas;
    CarData carDatas;  // filled once at load; its cars stay put (see CarData::listCars)
    ColorDatas colorDatas;
    WheelData wheelList;
    PlateData plateList;
    BodyKitData bodyKitList;
    RimData rimList;
    DailyRewardDatabase dailyRewardData;
    PlayerExpData playerExpData;
    EventDataBase eventDatas;

    // -- saved state and tunables -------------------------------------------------------
    GameData _gameData;  // a fresh record until the load replaces it
    GameConfig _gameConfig;
    // The live race statistics; _gameData.levelResultDatas points at the same object.
    std::shared_ptr<LevelResultDatas> levelResultDatas = std::make_shared<LevelResultDatas>();

    // -- run-time state -----------------------------------------------------------------
    CarModel* currentAiCar = nullptr;       // the Dual rival's car (an entry of carDatas)
    CarModel* currentAICarEvent = nullptr;  // the Event rival's car
    bool isLoaded = false;
    bool firebaseRemoteLoaded = false;  // remote configuration has been applied
    EventStatus currentEventStatus = EventStatus::Ended;
    bool canPlayEvent = false;
    int _currentLevelEventIndex = 1;  // the event level being played, 1-based
    int _currentEventRemote = 1;      // the event week number from remote configuration
    bool useGasButton = true;         // the gas-button mode of the player's driver

    // Flag lists, stored in the four masks of _gameData (only 32 flags of each survive).
    std::vector<bool> tutorialSaveList;           // by TutorialID value
    std::vector<bool> eventClaimSaveDatas;        // by event level - 1
    std::vector<bool> aiSpeedExtraSaveList;       // by rival speed entry, Dual draws
    std::vector<bool> aiSpeedEventExtraSaveList;  // by rival speed entry, Event draws

    // AI cars grouped by kind: ordinary traffic and rivals, and the event's own cars.
    std::map<BotType, std::vector<AIData>> _aiTypeList;
    std::map<BotType, std::vector<AIData>> _aiTEventypeList;

    void Awake() override;
    void OnApplicationQuit() override;

    // -- load and save (the hub's own) ---------------------------------------------------
    // The start-up load sequence; ends only once isLoaded is true.
    engine::Sequence DOLoad();
    engine::Sequence InitGameData();
    // Writes the save file; refused (logged) before the catalogue copies exist and for
    // the rest of a run after ResetData, after a save that could not be kept safe, or
    // on a catalogue that cannot be trusted. False when nothing was written.
    bool Save();
    bool lastSaveSucceeded() const { return lastSaveOk_; }
    void SetDefaultData();
    void GetBoolSaveList();
    void UpdateBoolSaveListFromSaveData();
    void SaveTutorialStatus();
    void ProcessAiData();
    void UnlockAll();
    // Deletes the preferences and the save file; the live state stays, and nothing is
    // saved again this run, so the next run is a first run.
    void ResetData();
    void UpdateVersionInfo();

    // Bit i is element i; only elements 0..31 fit (later ones are dropped, with a
    // warning when the list is longer than 32).
    static int SaveBoolList(const std::vector<bool>& list);
    // Exactly `_count` flags (none for a negative count); elements from 32 on are false.
    static std::vector<bool> RetrieveBoolList(int savedData, int _count);

    // -- selection -------------------------------------------------------------------------
    // The selected car; with none selected, the first catalogue car is selected.
    CarModel* CurrentCar();
    // Selects `car` (null clears) and applies its equipped-item bonus.
    void SetCurrentCar(CarModel* car);
    // The stored car id when it is a catalogue position, else 1 (stored).
    int currentCarIndex();
    // Stores `value` when it is a catalogue position and the load has finished, else 1.
    void SetCurrentCarIndex(int value);
    int nitroColection() const { return _gameData.nitroCollected; }
    void SetNitroColection(int value) { _gameData.nitroCollected = value; }
    bool GetTutorialStatus(TutorialID id) const;
    void SetTutorialDone(TutorialID id);

    // The rows of the levels being played (LevelTables' getters on this hub's record).
    using LevelTables::currentLevel;
    using LevelTables::currentChallengeLevel;
    using LevelTables::currentLevelSpec;
    using LevelTables::currentLevelEvent;
    using LevelTables::currentLevelDual;
    LevelData currentLevel() { return LevelTables::currentLevel(_gameData); }
    ChallengeLevelData currentChallengeLevel() { return LevelTables::currentChallengeLevel(_gameData); }
    SpecialLevelData currentLevelSpec() const { return LevelTables::currentLevelSpec(_gameData); }
    EventLevelData currentLevelEvent() { return LevelTables::currentLevelEvent(_currentLevelEventIndex); }
    DualLevelData currentLevelDual() { return LevelTables::currentLevelDual(_gameData); }

    // -- currencies (saving) and experience (not saving) -----------------------------------
    // Adds the signed value (saturating at the int range; no floor at 0, spenders check
    // first) and saves; 0 does nothing.
    void OnGoldChange(int _value);
    // The same for diamonds; saves only when asked (race rewards are saved by the result flow).
    void OnDiamondChange(int _value, bool _needSave);
    void OnRateApp();
    // Experience to leave the current player level; past the table each level needs one
    // more than the one before.
    float targetExp() const;
    // Adds experience (one decimal, midpoints to even); gains at most one level per call
    // and keeps the surplus.
    void ClaimEXP(float value);
    void NextLevelMission();
    void NextLevelChallenge();
    void NextLevelDual(float exp);
    void NextLevelEvent();

    // -- unlocks and offers (false before the load has finished) -------------------------
    bool isUnlockEndless() const;
    bool isUnlockChallenge() const;
    bool isUnlockDual() const;
    bool freeSpin() const { return _gameData.freeSpin > 0; }
    bool canUpgrade();
    bool canShowEventTip() const { return currentEventStatus == EventStatus::Happenning; }

    // -- event state ------------------------------------------------------------------------
    // A new event week from remote configuration resets the ladder (no save).
    void CheckNewEvent();
    void ResetNewEvent();
    // Ends the event for a player who has raced every level of it.
    void CheckEventPlayEnd();
    // Rungs that have a claim flag that survives a save (the first ones; at most 32).
    int eventClaimCapacity() const;
    // Logs once when the ladder has more rungs than that; the rungs past it stay locked.
    void CheckEventLadder() const;

    // -- the rival ----------------------------------------------------------------------------
    // A speed bonus of the rival tuning, drawn so that no entry repeats until every one has
    // been drawn (the cycle goes on across runs through the save); 0 with no entries.
    float GetAISpeedRandomValue();       // Dual races
    float GetAISpeedEventRandomValue();  // Event races
    void ResetAiSpeedExtraList();
    void ResetAiSpeedEventExtraList();
    // currentAiCar = a random catalogue car with a rival template, else the last car.
    void PickNewCarAiModel();
    // currentAICarEvent = a random car won in events, else the event car.
    void PickNewCarAiModelForEvent();
    // The car the player drives in the event; setting null selects the last catalogue car.
    CarModel* currentCarEvent() const;
    void SetCurrentCarEvent(CarModel* car);

protected:
    // Virtual so that a test can make a load step fail.
    virtual void MakeWorkingCopies();

private:
    // The body of InitGameData up to isLoaded; false when a step failed.
    bool InitGameDataSteps();
    void FallBackToDefaults();
    void RepairLoadedData();
    void MigratePlayerLevel();
    // A save that cannot be read is kept as <file>.bad (the latest one); false when it
    // could not be moved.
    bool MoveUnreadableSaveAside();
    void LoadAuthoredExtras();
    float DrawSpeedBonus(std::vector<bool>& drawn);
    // Midpoints to even, as experience is kept.
    static float RoundToOneDecimal(float value);

    static inline engine::Ref<DataManager> instance_;
    CarModel* _currentCar = nullptr;
    CarModel* _currentCarEvent = nullptr;
    static int ValidCarCount(const CarData& cars);
    // Why saves are refused for the rest of the run; empty while they are allowed.
    std::string savesBlocked_;
    bool lastSaveOk_ = false;
};
