#pragma once
// A headless engine with a data hub and an ads hub over the stand-in network, whose
// settings answer without delay, a monotonic clock the test moves, and frames that wait
// for the network's worker so every answer lands on a known frame.
#include "engine/audio/AudioListener.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "foundation/data/DataManager.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MobileAds.h"
#include "services/ads/AdsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace adstest {

inline nlohmann::json Units(nlohmann::json all, nlohmann::json byId = nlohmann::json::object()) {
    nlohmann::json units = byId;
    units["*"] = std::move(all);
    return {{"ads", {{"startSeconds", 0}, {"units", units}}}};
}
inline nlohmann::json Fill(float showSeconds = 2) {
    return {{"fill", true}, {"loadSeconds", 0}, {"showSeconds", showSeconds}, {"paidMicros", 1500}, {"currency", "USD"}};
}

struct AdsFixture : ::testing::Test {
    engine::Engine engine;
    DataManager* data = nullptr;
    Pelko::AdsController* hub = nullptr;
    double clock = 1000;  // monotonic seconds the test moves
    engine::LogCapture log;
    engine::LogLevel level = engine::LogLevel::Info;

    void SetUp() override {
        level = engine::Log::Level();
        engine::Log::SetLevel(engine::LogLevel::Debug);  // the hub's and the analytics lines
        engine::Clock::SetMonotonicOverride(clock);
        sdk::ServicesSettings::SetDocumentForTests(Units(Fill()));
        sdk::ads::AdNetwork::ResetCounts();
        engine::AudioListener::SetVolume(1);
        engine::Time::SetTimeScale(1);
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        hub = engine::GameObject::Create("AdsController")->AddComponent<Pelko::AdsController>();
        hub->logDebug = true;
        auto inter = std::make_shared<Pelko::AdmobInter>();
        inter->interName = Pelko::InterName::Inter_Default;
        inter->preload = true;
        inter->cappingFail = true;
        inter->inter_android = {"i0", "i1", "i2"};
        auto open = std::make_shared<Pelko::AdmobInter>();
        open->interName = Pelko::InterName::Inter_Open;
        open->inter_android = {"open0"};
        hub->InterAds = {open, inter};
        auto reward = std::make_shared<Pelko::AdmobReward>();
        reward->rewardName = Pelko::RewardName::Reward_Default;
        reward->preload = true;
        reward->cappingFail = true;
        reward->rw_android = {"r0", "r1", "r2"};
        hub->RewardAds = {reward};
        hub->openad_android = {"o0"};
        GameConfig& c = data->_gameConfig;
        c.UseAdmobInter = c.UseAdmobReward = c.UseOpenAd = true;
        c.TimeFirstInter = 0;
        Frames(1);  // Start: the hub takes its units
        Advance(5);  // past the first interval
    }
    void TearDown() override {
        sdk::ads::MobileAds::Shutdown();
        sdk::ServicesSettings::Reset();
        engine::Clock::ResetOverrides();
        engine::Time::SetTimeScale(1);
        engine::AudioListener::SetVolume(1);
        engine::Log::SetLevel(level);
    }

    void Advance(double seconds) {
        clock += seconds;
        engine::Clock::SetMonotonicOverride(clock);
    }
    // n frames of 1/60 s; after each the network has answered all it was asked.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(sdk::ads::AdNetwork::WaitIdle());
            engine.RunFrame(1.0f / 60);
            ASSERT_TRUE(sdk::ads::AdNetwork::WaitIdle());
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    Pelko::AdmobInter& Inter() { return *hub->FindInter(Pelko::InterName::Inter_Default); }
    Pelko::AdmobReward& Reward() { return *hub->FindReward(Pelko::RewardName::Reward_Default); }
    void LoadAll() {
        hub->LoadAdmobInter(Pelko::InterName::Inter_Default);
        hub->LoadAdmobReward(Pelko::RewardName::Reward_Default);
        Frames(3);
    }
};

} // namespace adstest
