// The data hub over whole runs: the load sequence with the shipped catalogue and tables,
// first-run defaults, a second run reading them back, repairs and the player-level
// migration of older saves, the flag masks, unreadable files, reset and quit.
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "foundation/data/GameDataStream.h"
#include "tests/foundation/HubFixture.h"

namespace {

using hubfixture::ReadBytes;
using hubfixture::WriteBytes;
namespace fs = std::filesystem;

// Tests drive the hub through whole runs over one save file: load, change, save or quit, then
// start again and compare. To try a damaged or older save they edit the record from SavedRecord,
// put it back with WriteSave and call NextRun. To change the catalogue they set the authoring hook
// before a run is started, since it acts on the hub ahead of its load. Where saving must be
// blocked they compare the file's bytes, because a rewritten file could hold equal values.
class DataManagerTest : public hubfixture::HubTest {};

// The parameter is a template in short form, so one helper serves the colour, wheel, plate, rim
// and body kit lists. The ids come out in list order, which lets a test compare them with a plain
// vector.
std::vector<int> OwnedIds(const auto& list) {
    std::vector<int> ids;
    for (const auto& e : list)
        if (e.isOwner) ids.push_back(e.id);
    return ids;
}

TEST_F(DataManagerTest, FirstRunWritesTheDefaultsAndASecondRunReadsThemBack) {
    // The test needs a folder without a save; otherwise the load would read a record and not apply
    // the first-run values.
    ASSERT_FALSE(fs::exists(SaveFile()));
    Load();
    EXPECT_TRUE(fs::exists(SaveFile())) << "the first run creates the file during the load";
    EXPECT_EQ(DataManager::Instance(), hub_);

    const GameData& g = hub_->_gameData;
    EXPECT_EQ(g.eventPlayerName, "Pelko12345");
    EXPECT_EQ(g.plateNumberString, "PELKO");
    EXPECT_EQ(g.lastLoseEvent, engine::DateTime::MinValue);
    EXPECT_EQ(g.nitroCollected, 0) << "a first run starts without nitro, unlike a fresh record";
    EXPECT_EQ(g.dayLogin, 0);
    EXPECT_EQ(g.freeSpin, 1);
    EXPECT_EQ(g.playerLevel, 1);
    EXPECT_EQ(g.currentLevel, 1);
    EXPECT_EQ(g.goldCollected, 0);
    EXPECT_TRUE(g.canShowRate);
    EXPECT_TRUE(g.firstOpen);
    EXPECT_FALSE(g.chooseLang);
    EXPECT_TRUE(hub_->canPlayEvent);
    EXPECT_EQ(hub_->_currentLevelEventIndex, 1);
    EXPECT_EQ(hub_->tutorialSaveList.size(), 9u);
    // The flag lists are sized by the tables they belong to, so a claim or a draw can use its
    // entry number as an index.
    EXPECT_EQ(hub_->eventClaimSaveDatas.size(), static_cast<size_t>(hub_->totalLevelEvent()));
    EXPECT_EQ(hub_->aiSpeedExtraSaveList.size(), 3u) << "one draw flag per rival speed entry";
    EXPECT_EQ(hub_->aiSpeedEventExtraSaveList.size(), 3u);
    EXPECT_FALSE(hub_->dailyRewardData.rewards.empty());
    EXPECT_EQ(hub_->eventDatas.listDatas.front().name, "Event 1");
    EXPECT_FALSE(hub_->levelDatas.empty()) << "the tables load before the record";

    ASSERT_FALSE(hub_->carDatas.listCars.empty());
    ASSERT_NE(hub_->CurrentCar(), nullptr);
    EXPECT_EQ(hub_->CurrentCar()->carId, 1);
    for (const CarModel& car : hub_->carDatas.listCars) {
        SCOPED_TRACE("car " + std::to_string(car.carId));
        // Each car starts with one owned item of every kind except body kits. The colour is the
        // car's own default and the others are item 1; a body kit index of 0 stands for none
        // fitted.
        EXPECT_EQ(OwnedIds(car.color), std::vector<int>{car._defaultColorID});
        EXPECT_EQ(OwnedIds(car.wheel), std::vector<int>{1});
        EXPECT_EQ(OwnedIds(car.plate), std::vector<int>{1});
        EXPECT_EQ(OwnedIds(car.rim), std::vector<int>{1});
        EXPECT_TRUE(OwnedIds(car.bodyKit).empty());
        // Each car carries its own entry for every catalogue item, which is why the list lengths
        // must match.
        EXPECT_EQ(car.color.size(), hub_->colorDatas.listColor.size());
        EXPECT_EQ(car.bodyKit.size(), hub_->bodyKitList.listBody.size());
        EXPECT_EQ(car.currentBodykitIndex, 0);
        if (car.unlockType == UnlockType::IAP) {
            EXPECT_TRUE(car.isOwner);
        }
    }

    // The gold change saves on its own. The fields set directly afterwards reach the file only
    // through the explicit Save further down.
    hub_->OnGoldChange(1234);
    hub_->_gameData.currentLevel = 17;
    // Car indexes count from 1, so index 2 is listCars[1], the car changed in the next lines.
    hub_->SetCurrentCarIndex(2);
    hub_->carDatas.listCars[1].isOwner = true;
    hub_->carDatas.listCars[1].currentWheelIndex = 2;
    hub_->levelResultDatas->missionResult->loseCrash = 2;
    hub_->Save();
    // A copy is needed here: the next run puts another hub in place, and a reference into the old
    // one could not be used after that.
    const GameData first = hub_->_gameData;

    NextRun();
    const GameData& again = hub_->_gameData;
    EXPECT_EQ(again.goldCollected, 1234);
    EXPECT_EQ(again.currentLevel, 17);
    EXPECT_EQ(again.lastLogin, first.lastLogin);
    EXPECT_EQ(again.dayLogin, 0) << "first-run values are not applied again to a loaded save";
    EXPECT_EQ(again.nitroCollected, 0);
    EXPECT_EQ(hub_->currentCarIndex(), 2);
    EXPECT_EQ(hub_->CurrentCar()->carId, 2);
    EXPECT_TRUE(hub_->carDatas.listCars[1].isOwner);
    EXPECT_EQ(hub_->carDatas.listCars[1].currentWheelIndex, 2);
    EXPECT_EQ(hub_->levelResultDatas->missionResult->loseCrash, 2);
    // The two pointers must be the same object. Results are changed through the hub's pointer but
    // saved with the record, so with two objects the changes would be lost.
    EXPECT_EQ(hub_->_gameData.levelResultDatas, hub_->levelResultDatas) << "one live statistics object";
}

// A saved player level of 0 or less means it has to be worked out. The missions already cleared,
// currentLevel - 1, count as experience, and the conditions of the levels passed are taken off:
// Mission level 3 gives 2 - (0.5 + 1.25) = 0.25, stored as 0.2.
TEST_F(DataManagerTest, OldSavesDeriveThePlayerLevelFromTheMissionLevel) {
    // Level n needs conditions[n - 1]; the first seven Mission levels map one to one.
    authoring = [](DataManager& hub) {
        hub.playerExpDataBase.playerLevelConditions.clear();
        for (float c : {0.5f, 1.25f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f})
            hub.playerExpDataBase.playerLevelConditions.push_back({"", 0, c});
    };
    StartRun();
    Load();
    const GameData base = SavedRecord();

    struct Case {
        int savedPlayerLevel, currentLevel;
        float savedExp;
        int playerLevel;
        float exp;
    };
    // From Mission level 8 on, the missions past 8 are used up in steps of 1, 2, 3 and so on.
    // Mission level 10 has 2 of them: 1 pays for level 9 and 1 is left as experience. Mission
    // level 11 has 3 = 1 + 2, which is exactly level 10 with nothing left.
    const Case cases[] = {
        {0, 1, 2.5f, 1, 2.5f},  // level 1 keeps the saved experience
        {0, 0, 2.5f, 1, 2.5f},  // a Mission level of 0 is repaired to 1 first
        {0, 2, 9.0f, 2, 0.5f},  // 1 - 0.5
        {0, 3, 9.0f, 3, 0.2f},  // 2 - 1.75 = 0.25, to one decimal with the midpoint to even
        {0, 4, 9.0f, 4, 0.0f},  // 3 - 3.75 is negative
        {0, 7, 9.0f, 7, 0.0f},
        {0, 8, 9.0f, 8, 0.0f},  // from 8 on, level 8 + b lasts b + 1 missions
        {-3, 10, 9.0f, 9, 1.0f},
        {0, 11, 9.0f, 10, 0.0f},
        {0, 8 + 5050, 0.0f, 108, 0.0f},  // 5050 = 1 + 2 + ... + 100
        {0, 8 + 5050 + 100, 0.0f, 108, 100.0f},
        {0, 8 + 5050 + 101, 0.0f, 109, 0.0f},
        {0, 1800030007, 0.0f, 60007, 59999.0f},  // one short of 1 + ... + 60000; single precision rounds up
        {4, 30, 1.5f, 4, 1.5f},  // a saved player level is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("currentLevel " + std::to_string(c.currentLevel) + ", playerLevel " +
                     std::to_string(c.savedPlayerLevel));
        // Every case starts from the same good record and changes three fields, so a difference in
        // the result comes from those fields alone.
        GameData g = base;
        g.playerLevel = c.savedPlayerLevel;
        g.currentLevel = c.currentLevel;
        g.currentExp = c.savedExp;
        WriteSave(g);
        NextRun();
        EXPECT_EQ(hub_->_gameData.playerLevel, c.playerLevel);
        EXPECT_FLOAT_EQ(hub_->_gameData.currentExp, c.exp);
    }

    // A corrupt huge Mission level: no overflow, and the level and experience still
    // account for every mission (1 + 2 + ... + b plus the experience).
    for (int huge : {INT_MAX, INT_MAX - 1, 1 << 30}) {
        SCOPED_TRACE(huge);
        GameData g = base;
        g.playerLevel = 0;
        g.currentLevel = huge;
        WriteSave(g);
        NextRun();
        // The widths matter: for INT_MAX there are 2147483639 missions past 8, which gives b =
        // 65535 and 32759 left over. Then b * (b + 1) is 4294901760, too large for a 32-bit int.
        const int64_t b = hub_->_gameData.playerLevel - 8;
        const double exp = hub_->_gameData.currentExp;
        ASSERT_GT(b, 0);
        EXPECT_GE(exp, 0.0);
        // Level 8 + b lasts b + 1 missions, so at most b can be left as experience; one more would
        // already be the next level.
        EXPECT_LE(exp, static_cast<double>(b));
        EXPECT_NEAR(static_cast<double>(b * (b + 1) / 2) + exp, static_cast<double>(int64_t{huge} - 8), 128.0)
            << "the experience is a float, so only its rounding may differ";
    }
}

TEST_F(DataManagerTest, LoadRepairsOutOfRangeAndNonFiniteValues) {
    Load();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    GameData g = SavedRecord();
    g.currentLevelChallenge = 0;
    g.currentLevelEvent = -3;
    g.currentLevelDual = 0;
    g.eventPlayerName.clear();
    g.currentExp = nan;
    // Car indexes start at 1, so 0 names no car and must come back as 1.
    g.CurrentCarIndex = 0;
    // Between them the four points cover NaN, infinity and a lose point of 0. Finite but unusable
    // values have to be replaced as well: the 0 becomes -1, like the infinite one.
    g.levelResultDatas->eventResult->_winPoint = nan;
    g.levelResultDatas->eventResult->_losePoint = inf;
    g.levelResultDatas->dualResult->_winPoint = inf;
    g.levelResultDatas->dualResult->_losePoint = 0;
    WriteSave(g);

    NextRun();
    const GameData& r = hub_->_gameData;
    EXPECT_EQ(r.currentLevelChallenge, 1);
    EXPECT_EQ(r.currentLevelEvent, 1);
    EXPECT_EQ(r.currentLevelDual, 1);
    EXPECT_EQ(r.eventPlayerName, "Pelko12345");
    EXPECT_EQ(r.currentExp, 0.0f);
    EXPECT_EQ(hub_->currentCarIndex(), 1);
    EXPECT_EQ(hub_->CurrentCar()->carId, 1);

    // The repaired values are what the next save writes.
    hub_->Save();
    const GameData saved = SavedRecord();
    EXPECT_EQ(saved.currentExp, 0.0f);
    EXPECT_EQ(saved.levelResultDatas->eventResult->_winPoint, 0.1f);
    EXPECT_EQ(saved.levelResultDatas->eventResult->_losePoint, -1.0f);
    EXPECT_EQ(saved.levelResultDatas->dualResult->_winPoint, 0.1f);
    EXPECT_EQ(saved.levelResultDatas->dualResult->_losePoint, -1.0f);

    const int cars = static_cast<int>(hub_->carDatas.listCars.size());
    // Writing the field directly goes round the setter, so this checks that the getter guards its
    // range too. The last car, index cars, is still valid; cars + 1 falls back to 1.
    hub_->_gameData.CurrentCarIndex = cars + 1;
    EXPECT_EQ(hub_->currentCarIndex(), 1);
    hub_->SetCurrentCarIndex(cars);
    EXPECT_EQ(hub_->currentCarIndex(), cars);
    hub_->SetCurrentCarIndex(cars + 1);
    EXPECT_EQ(hub_->currentCarIndex(), 1);

    // No load has happened in this run yet, so a car number cannot be accepted and the setter
    // falls back to the first car.
    StartRun();
    hub_->SetCurrentCarIndex(2);
    EXPECT_EQ(hub_->_gameData.CurrentCarIndex, 1) << "before the load only 1 can be stored";
}

TEST_F(DataManagerTest, FlagListsSurviveSaveAndLoadThroughTheMasks) {
    Load();
    hub_->SetTutorialDone(TutorialID::UseNitro);  // saves
    hub_->SetTutorialDone(TutorialID::UnlockDual);
    ASSERT_GE(hub_->eventClaimSaveDatas.size(), 3u);
    // Setting an entry in these lists does not write the file, unlike SetTutorialDone, so Save has
    // to follow.
    hub_->eventClaimSaveDatas[0] = hub_->eventClaimSaveDatas[2] = true;
    hub_->aiSpeedExtraSaveList[1] = true;
    hub_->aiSpeedEventExtraSaveList[2] = true;
    hub_->Save();
    // The lists are copied by value because the next run replaces the hub that holds them.
    const auto tutorials = hub_->tutorialSaveList, claims = hub_->eventClaimSaveDatas;

    NextRun();
    EXPECT_EQ(hub_->tutorialSaveList, tutorials);
    EXPECT_TRUE(hub_->GetTutorialStatus(TutorialID::UseNitro));
    EXPECT_TRUE(hub_->GetTutorialStatus(TutorialID::UnlockDual));
    EXPECT_FALSE(hub_->GetTutorialStatus(TutorialID::Upgrade));
    EXPECT_EQ(hub_->eventClaimSaveDatas, claims);
    EXPECT_EQ(hub_->aiSpeedExtraSaveList, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(hub_->aiSpeedEventExtraSaveList, (std::vector<bool>{false, false, true}));
    // Each finished tutorial takes one bit of the saved number: 2 + 256 = 258 for the two set
    // above.
    EXPECT_EQ(hub_->_gameData.tutorialSaveData, (1 << 1) | (1 << 8));
}

TEST_F(DataManagerTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFromDefaults) {
    Load();
    hub_->OnGoldChange(500);
    // The += operator adds the text to the file name itself; /= would have made a path inside a
    // folder.
    fs::path aside = SaveFile();
    aside += ".bad";

    // Its header can be read but leads to no record. It has to be treated like any other
    // unreadable file and must not pass as an empty save.
    const std::vector<uint8_t> noRoot = GameDataStream::Encode(nullptr).bytes;  // a header naming root 0
    for (const std::string& garbage : {std::string("not a save at all"), std::string("damaged again"),
                                      std::string(noRoot.begin(), noRoot.end())}) {
        SCOPED_TRACE(garbage);
        WriteBytes(SaveFile(), garbage);
        // The capture is made anew in each round, so a message from an earlier round cannot
        // satisfy the check.
        engine::LogCapture log;
        NextRun();
        EXPECT_TRUE(log.Contains("kept it as"));
        // The second and third rounds find a kept file from the round before, and the newer one
        // must replace it.
        EXPECT_EQ(ReadBytes(aside), garbage) << "the latest unreadable file is kept";
        EXPECT_EQ(hub_->_gameData.goldCollected, 0);
        EXPECT_EQ(SavedRecord().goldCollected, 0) << "the defaults are saved in its place";
    }
}

TEST_F(DataManagerTest, AnUnreadableSaveThatCannotBeMovedIsNeverWrittenOver) {
    Load();
    fs::path aside = SaveFile();
    aside += ".bad";
    // A file cannot be renamed onto a folder, and the entry inside keeps it from being an empty
    // folder that could simply be removed.
    fs::create_directories(aside / "occupied");  // a folder where the copy would go
    WriteBytes(SaveFile(), "damaged");

    engine::LogCapture log;
    NextRun();
    EXPECT_TRUE(log.Contains("cannot be moved aside"));
    EXPECT_EQ(hub_->_gameData.goldCollected, 0);
    // Three ways of writing are tried in turn: the save after a gold change, a direct Save and the
    // quit hook. None may replace the damaged file, which is the only copy left.
    hub_->OnGoldChange(10);
    hub_->Save();
    engine_->Quit();
    EXPECT_EQ(ReadBytes(SaveFile()), "damaged");
}

TEST_F(DataManagerTest, QuitSavesAndResetDataLeavesTheNextRunAFirstRun) {
    Load();
    hub_->_gameData.goldCollected = 300;  // changed without a save
    engine_->Quit();
    EXPECT_EQ(SavedRecord().goldCollected, 300) << "the quit hook saves";

    NextRun();
    // A stored preference is added so that the test can see the reset clear the preferences along
    // with the save file.
    engine::PlayerPrefs::SetInt("GraphicManager", 2);
    engine::LogCapture log;
    hub_->ResetData();
    EXPECT_TRUE(log.Contains("ResetData DONE!"));
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GraphicManager"));
    // Both the saving gold change and the quit hook would write the old record again, so the reset
    // has to block saving until the run ends. The following run must be able to write once more.
    hub_->OnGoldChange(50);  // a change that saves
    engine_->Quit();
    EXPECT_FALSE(fs::exists(SaveFile())) << "nothing brings the reset data back";

    NextRun();
    EXPECT_EQ(hub_->_gameData.goldCollected, 0);
    EXPECT_TRUE(fs::exists(SaveFile()));
}

// Without a Load the hub has only blank fields. Saving them would make the next start read an
// empty record as the player's progress, so Save must log and return.
TEST_F(DataManagerTest, SaveBeforeTheCatalogueCopiesExistWritesNothing) {
    engine::LogCapture log;
    hub_->Save();
    EXPECT_TRUE(log.Contains("SAVE GAME ERROR: _gameData isLoaded False"));
    EXPECT_FALSE(fs::exists(SaveFile()));
}

// The load runs its normal step and then meets an exception. StartRun takes this class as its
// template argument and puts it where the plain hub would be.
class BrokenCatalogueHub : public DataManager {
protected:
    // The copies are made, so only the guard keeps the defaults from being saved.
    void MakeWorkingCopies() override {
        DataManager::MakeWorkingCopies();
        throw std::runtime_error("catalogue copy failed");
    }
};

TEST_F(DataManagerTest, AFailingLoadStillFinishesOnDefaultsAndKeepsTheFile) {
    Load();
    hub_->OnGoldChange(700);
    // The bytes are read before the failing run starts. Gold of 700 in that file differs from the
    // defaults, so any write by the failing run would show.
    const std::string before = ReadBytes(SaveFile());

    engine::LogCapture log;
    StartRun<BrokenCatalogueHub>();
    Load();
    EXPECT_TRUE(log.Contains("catalogue copy failed"));
    // The exception must not leave the load: the game goes on with default values, and only saving
    // stays off.
    EXPECT_EQ(hub_->_gameData.goldCollected, 0);
    hub_->OnGoldChange(5);
    engine_->Quit();
    EXPECT_EQ(ReadBytes(SaveFile()), before) << "a run on defaults must not replace the player's file";
}

// Cars go into one of two maps by their group, Default or Event, and inside it under their kind.
// The order of the catalogue is kept, so a1 stands before a3.
TEST_F(DataManagerTest, AICarsAreGroupedByKindAndGroup) {
    authoring = [](DataManager& hub) {
        hub._aIDatas.listAI = {{"a1", "", BotType::A, BotId::Default},
                               {"a2", "", BotType::A, BotId::Event},
                               {"b1", "", BotType::B, BotId::Default},
                               {"a3", "", BotType::A, BotId::Default}};
    };
    StartRun();
    Load();
    auto names = [](const std::vector<AIData>& list) {
        std::vector<std::string> out;
        for (const auto& ai : list) out.push_back(ai.name);
        return out;
    };
    EXPECT_EQ(names(hub_->_aiTypeList[BotType::A]), (std::vector<std::string>{"a1", "a3"}));
    EXPECT_EQ(names(hub_->_aiTypeList[BotType::B]), (std::vector<std::string>{"b1"}));
    EXPECT_EQ(names(hub_->_aiTEventypeList[BotType::A]), (std::vector<std::string>{"a2"}));
    // Indexing a map with a missing key would create an empty entry, so the absence of kind B is
    // checked with contains.
    EXPECT_FALSE(hub_->_aiTEventypeList.contains(BotType::B));
}

TEST_F(DataManagerTest, AnEmptyEventTableDoesNotStopTheLoad) {
    Load();
    GameData g = SavedRecord();
    // The saved event level is 5 and the ladder will have none, so the load must neither index by
    // it nor keep it as the current position.
    g.currentLevelEvent = 5;
    WriteSave(g);
    authoring = [](DataManager& hub) { hub.levelEventDataFile = std::string(); };
    NextRun();
    EXPECT_EQ(hub_->totalLevelEvent(), 0);
    EXPECT_EQ(hub_->_currentLevelEventIndex, 1);
    EXPECT_TRUE(hub_->eventClaimSaveDatas.empty());
    // Moving on in a ladder without levels must hold the index at 1 and not let it follow the
    // total down to 0.
    hub_->NextLevelEvent();
    EXPECT_EQ(hub_->_currentLevelEventIndex, 1);
}

} // namespace

namespace {

// A catalogue that has lost its car ids must not rebuild and replace the player's cars.
TEST_F(DataManagerTest, ACatalogueWithoutUsableCarIdsBlocksSavingForTheRun) {
    // The first run leaves a sound file with a car won by the player. Its bytes are the reference
    // for each damaged run below.
    Load();
    hub_->carDatas.listCars[1].isOwner = true;
    ASSERT_TRUE(hub_->Save());
    const std::string saved = hubfixture::ReadBytes(SaveFile());

    // Usable ids are positive and different from each other. In the last case two cars share an
    // id, so one car fewer can be matched with the cars in the save, even though the list is as
    // long as before.
    struct Case {
        const char* what;
        std::function<void(CarData&)> damage;
    } const cases[] = {
        {"every id negative", [](CarData& c) { for (auto& car : c.listCars) car.carId = -car.carId; }},
        {"every id unreadable (left at 0)", [](CarData& c) { for (auto& car : c.listCars) car.carId = 0; }},
        {"fewer usable cars than the save names", [](CarData& c) { c.listCars.back().carId = c.listCars.front().carId; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hook refers to the loop's own case, so it may only run within this round. NextRun
        // calls it here, before the hub copies the catalogue.
        authoring = [&](DataManager& hub) { c.damage(hub.cars); };
        engine::LogCapture log;
        NextRun();
        EXPECT_TRUE(log.Contains("the car catalogue cannot be trusted"));
        EXPECT_TRUE(log.Contains("has no usable id"));
        EXPECT_FALSE(hub_->Save());
        EXPECT_FALSE(hub_->lastSaveSucceeded());
        EXPECT_EQ(saved, hubfixture::ReadBytes(SaveFile())) << "the save on disk is untouched";
    }
    // The hook has to be removed, or the last damage would be applied again and the loop variable
    // it refers to would be gone.
    authoring = nullptr;
    NextRun();
    EXPECT_TRUE(hub_->carDatas.listCars[1].isOwner) << "the next sound run finds the cars as they were";
    EXPECT_TRUE(hub_->Save());
}

} // namespace
