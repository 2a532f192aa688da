#pragma once
// Runs of the game around the data hub, for its tests: each run is a fresh engine with
// the rival tuning and the hub on the shipped catalogue and tables, in a data folder of
// its own; `authoring` changes the scene's data before the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/FileDataHelper.h"
#include "race/world/AIGameLevel.h"

namespace hubfixture {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

class HubTest : public ::testing::Test {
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
        hub_ = nullptr;
        engine_.reset();
        DataManagerBase::SAVEFILE = "game";
        engine::Application::ResetPersistentDataPath();
        engine::PlayerPrefs::Reset();
        engine::Resources::SetRoots({});
        fs::remove_all(dir_);
    }

    // A new run of the game, not yet loaded. The previous run ends without its quit
    // hook, as after a crash.
    template <class Hub = DataManager>
    Hub* StartRun() {
        hub_ = nullptr;
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::GameObject::Create("AIGameLevel")->AddComponent<AIGameLevel>()->aiDiffRandomList = speeds;
        Hub* hub = engine::GameObject::Create("Data")->AddComponent<Hub>();
        hub_ = hub;
        if (authoring) authoring(*hub_);
        return hub;
    }

    // Runs DOLoad to its end.
    void Load() {
        engine::SequenceHandle load = hub_->StartSequence(hub_->DOLoad());
        for (int frame = 0; frame < 60 && !load.IsDone(); ++frame) engine_->RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(load.IsDone()) << "the load sequence must finish";
        ASSERT_TRUE(hub_->isLoaded);
    }

    void NextRun() {
        StartRun();
        ASSERT_NO_FATAL_FAILURE(Load());
    }

    fs::path SaveFile() const { return FileDataHelper::PathOf(engine::Application::identifier()); }

    // The record on disk; fails the test when there is none.
    GameData SavedRecord() {
        FileDataHelper::LoadStatus status{};
        std::shared_ptr<GameData> g = FileDataHelper::Load<GameData>(DataManagerBase::SAVEFILE, &status);
        EXPECT_EQ(status, FileDataHelper::LoadStatus::Loaded);
        return g ? *g : GameData();
    }
    void WriteSave(const GameData& g) {
        bool failed = false;
        FileDataHelper::Save(DataManagerBase::SAVEFILE, &g, [&](const std::string&) { failed = true; });
        ASSERT_FALSE(failed);
    }

    std::vector<float> speeds{5, 10, 15};  // the rival tuning of the next run
    std::function<void(DataManager&)> authoring;
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    DataManager* hub_ = nullptr;
};

} // namespace hubfixture
