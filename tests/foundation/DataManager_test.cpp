// The data hub over whole runs: the load sequence with the shipped catalogue and tables,
// first-run defaults, a second run reading them back, repairs and the player-level
// migration of older saves, the flag masks, unreadable files, reset and quit.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/FileDataHelper.h"
#include "race/world/AIGameLevel.h"

namespace fs = std::filesystem;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("turbolane-hub-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Application::SetPersistentDataPath(dir_);
        engine::Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources"});
        StartRun();
    }
    void TearDown() override {
        engine_.reset();
        DataManagerBase::SAVEFILE = "game";
        engine::Application::ResetPersistentDataPath();
        engine::PlayerPrefs::Reset();
        engine::Resources::SetRoots({});
        fs::remove_all(dir_);
    }

    // A new run of the game: a fresh engine with the rival tuning and the data hub (the
    // previous run ends without its quit hook, as after a crash).
    DataManager* StartRun(std::vector<float> speeds = {5, 10, 15}) {
        hub_ = nullptr;
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::GameObject::Create("AIGameLevel")->AddComponent<AIGameLevel>()->aiDiffRandomList = std::move(speeds);
        hub_ = engine::GameObject::Create("Data")->AddComponent<DataManager>();
        return hub_;
    }

    // Runs DOLoad to its end.
    void Load() {
        engine::SequenceHandle load = hub_->StartSequence(hub_->DOLoad());
        for (int frame = 0; frame < 60 && !load.IsDone(); ++frame) engine_->RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(load.IsDone()) << "the load sequence must finish";
        ASSERT_TRUE(hub_->isLoaded);
    }

    DataManager* NextRun(std::vector<float> speeds = {5, 10, 15}) {
        StartRun(std::move(speeds));
        Load();
        return hub_;
    }

    fs::path SaveFile() const { return FileDataHelper::PathOf(engine::Application::identifier()); }

    // Writes a save file as an earlier run would have left it.
    void WriteSave(const GameData& g) { ASSERT_NO_FATAL_FAILURE(FileDataHelper::Save(DataManagerBase::SAVEFILE, &g)); }

    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    DataManager* hub_ = nullptr;
};

TEST_F(DataManagerTest, FirstRunWritesTheDefaultsAndASecondRunReadsThemBack) {
    engine::LogCapture log;
    ASSERT_FALSE(fs::exists(SaveFile()));
    Load();
    EXPECT_TRUE(fs::exists(SaveFile())) << "the first run creates the file during the load";
    EXPECT_EQ(DataManager::Instance(), hub_);

    const GameData& g = hub_->_gameData;
    EXPECT_EQ(g.eventPlayerName, "Pelko12345");
    EXPECT_EQ(g.plateNumberString, "PELKO");
    EXPECT_EQ(g.lastLoseEvent, engine::DateTime::MinValue);
    EXPECT_EQ(g.nitroCollected, 0);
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
    EXPECT_EQ(hub_->eventClaimSaveDatas.size(), static_cast<size_t>(hub_->totalLevelEvent()));
    EXPECT_EQ(hub_->aiSpeedExtraSaveList.size(), 3u) << "one draw flag per rival speed entry";
    EXPECT_EQ(hub_->dailyRewardData.rewards.size(), hub_->dailyRewardDatabase.rewards.size());
    EXPECT_FALSE(hub_->dailyRewardData.rewards.empty());
    EXPECT_FALSE(hub_->eventDatas.listDatas.empty());
    EXPECT_FALSE(hub_->levelDatas.empty()) << "the tables load before the record";

    ASSERT_FALSE(hub_->carDatas.listCars.empty());
    ASSERT_NE(hub_->CurrentCar(), nullptr);
    EXPECT_EQ(hub_->CurrentCar()->carId, 1);
    for (const CarModel& car : hub_->carDatas.listCars) {
        SCOPED_TRACE("car " + std::to_string(car.carId));
        auto owned = [](const auto& list) {
            std::vector<int> ids;
            for (const auto& e : list)
                if (e.isOwner) ids.push_back(e.id);
            return ids;
        };
        EXPECT_EQ(owned(car.color), std::vector<int>{car._defaultColorID});
        EXPECT_EQ(owned(car.wheel), std::vector<int>{1});
        EXPECT_EQ(owned(car.plate), std::vector<int>{1});
        EXPECT_EQ(owned(car.rim), std::vector<int>{1});
        EXPECT_TRUE(owned(car.bodyKit).empty());
        EXPECT_EQ(car.color.size(), hub_->colorDatas.listColor.size());
        EXPECT_EQ(car.currentBodykitIndex, 0);
        if (car.unlockType == UnlockType::IAP) EXPECT_TRUE(car.isOwner);
    }

    // The second run reads back what the first one kept.
    hub_->_gameData.goldCollected = 1234;
    hub_->_gameData.currentLevel = 17;
    hub_->SetCurrentCarIndex(2);
    hub_->carDatas.listCars[1].isOwner = true;
    hub_->Save();
    const GameData first = hub_->_gameData;

    NextRun();
    const GameData& again = hub_->_gameData;
    EXPECT_EQ(again.goldCollected, 1234);
    EXPECT_EQ(again.currentLevel, 17);
    EXPECT_EQ(again.lastLogin, first.lastLogin);
    EXPECT_EQ(again.plateNumberString, first.plateNumberString);
    EXPECT_EQ(again.dayLogin, first.dayLogin);
    EXPECT_EQ(hub_->currentCarIndex(), 2);
    EXPECT_EQ(hub_->CurrentCar()->carId, 2);
    EXPECT_TRUE(hub_->carDatas.listCars[1].isOwner);
}

} // namespace
