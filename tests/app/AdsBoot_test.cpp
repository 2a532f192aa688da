// The ads through the real boot with the services settings turning every format on: the
// splash interstitial before the garage, an interstitial before a race, a rewarded ad
// over the result screen, an app-open ad on a focus return, and the same flows going on
// when nothing fills or every load fails.
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "drivers/RaceLoopAutopilot.h"
#include "screens/pupComplete.h"
#include "sdk/ServicesSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdOverlay.h"
#include "services/ads/AdsController.h"
#include "tests/app/GameRun.h"

#include <fstream>

using namespace engine;
using Pelko::ADTYPE;
using sdk::ads::AdOverlay;

namespace {

const gamerun::fs::path kAllAds = gamerun::fs::path(TURBOLANE_SOURCE_DIR) / "tests/app/data/services-all-ads.json";

// The all-formats settings with another answer for every unit.
gamerun::fs::path Variant(const gamerun::fs::path& dir, const nlohmann::json& unit) {
    std::ifstream in(kAllAds);
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["ads"]["units"]["*"] = unit;
    auto p = dir / "services.json";
    std::ofstream(p) << doc.dump(2);
    return p;
}

struct AdsBoot : ::testing::Test {
    void SetUp() override {
        level = Log::Level();
        Log::SetLevel(LogLevel::Debug);  // the hub's and the analytics lines
    }
    void TearDown() override {
        if (platform) platform->Shutdown();
        sdk::ServicesSettings::Reset();
        Log::SetLevel(level);
    }
    // Frames of 1/60 s; after each the network has answered all it was asked.
    void Pump(float seconds, const std::function<bool()>& until = nullptr) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (until && until()) return;
            platform->Run(1);
            ASSERT_TRUE(sdk::ads::AdNetwork::WaitIdle());
            if (Application::IsQuitRequested()) return;
        }
    }
    void BootReturningPlayer(const gamerun::fs::path& settings) {
        sdk::ServicesSettings::SetPath(settings);
        gamerun::SaveReturningPlayer(dir.path);
        platform = gamerun::Boot(engine, dir.path, false);
        Log::SetLevel(LogLevel::Debug);  // the platform set its own
    }
    static bool InGarage() {
        return UIManager::Instance() && UIManager::Instance()->lastStateActive == UIGameState::Garage;
    }
    // Plays one Mission race from the garage to its result and back home with the test driver.
    void PlayOneRace() {
        RaceLoopAutopilot* pilot = RaceLoopAutopilot::Launch(1);
        pilot->pressPause = 0.05f;
        Pump(900, [pilot] { return pilot->finished(); });
        ASSERT_TRUE(pilot->finished());
        EXPECT_TRUE(pilot->succeeded());
        Application::ClearQuitRequest();
    }

    gamerun::DataDir dir{"adsboot"};
    Engine engine;
    std::unique_ptr<Platform> platform;
    LogCapture log;
    LogLevel level = LogLevel::Info;
};

TEST_F(AdsBoot, TheSplashInterstitialShowsAndClosesBeforeTheGarage) {
    BootReturningPlayer(kAllAds);
    bool shownBeforeGarage = false, shownInGarage = false;
    Pump(60, [&] {
        if (AdOverlay::IsShowing() && AdOverlay::instance()->ad()->placement() == "Inter_Open") {
            (InGarage() ? shownInGarage : shownBeforeGarage) = true;
            EXPECT_EQ(Time::timeScale(), 0);
        }
        return InGarage();
    });
    ASSERT_TRUE(InGarage());
    EXPECT_TRUE(shownBeforeGarage);
    EXPECT_FALSE(shownInGarage);
    EXPECT_EQ(log.Count("Ad_inters_show_Success TypeAds=Inter_Open Placement=Inter_Open"), 1u);
    Pump(1.5f);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(Pelko::AdsController::instance()->ShowAds);
}

TEST_F(AdsBoot, AnInterstitialShowsBeforeTheRaceAndSoundAndTimeComeBackAfterEveryAd) {
    BootReturningPlayer(kAllAds);
    PlayOneRace();
    EXPECT_EQ(log.Count("Ad_inters_show_Success TypeAds=Inter_Default Placement=Start_Level"), 1u);
    auto lines = log.Lines();
    size_t ad = lines.size(), race = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (ad == lines.size() && lines[i].text.find("Placement=Start_Level") != std::string::npos &&
            lines[i].text.find("Ad_inters_show_Success") != std::string::npos)
            ad = i;
        if (race == lines.size() && lines[i].text.find("[FirebaseLogger] Level_all_start mode_id=") != std::string::npos)
            race = i;
    }
    EXPECT_LT(ad, race);  // the race loaded only after the ad closed
    // Each ad that muted the game gave its sound back.
    EXPECT_EQ(log.Count("SetVolumeFade: 1"), log.Count("_show_Success"));
    Pump(1.5f);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AdsBoot, TheX3GoldOfferOverTheResultScreenIsShownEarnedAndPaidOnce) {
    BootReturningPlayer(kAllAds);
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 2, 1));
    UIManager* ui = UIManager::Instance();
    ui->Complete->PrepareDataMission(500, 10, 1000, 1);
    ui->SetUIActive(UIGameState::Complete);
    Pump(1);
    std::vector<ADTYPE> earned;
    auto* ads = Pelko::AdsController::instance();
    ads->OnRewardComplete.Add([&](ADTYPE t) { earned.push_back(t); });
    log.Clear();  // the splash interstitial was paid for too
    ads->ShowReward(ADTYPE::X3Gold, nullptr);
    Pump(0.5f);
    ASSERT_TRUE(AdOverlay::IsShowing());
    EXPECT_EQ(AdOverlay::instance()->ad()->placement(), "X3Gold");
    EXPECT_EQ(ui->lastStateActive, UIGameState::Complete);
    Pump(4);
    EXPECT_EQ(earned, std::vector<ADTYPE>{ADTYPE::X3Gold});
    EXPECT_EQ(log.Count("Ad_reward_show_Success TypeAds=Reward_Default Placement=X3Gold"), 1u);
    EXPECT_EQ(log.Count("AdRevenue network=admob currency=USD revenue=0.001500"), 1u);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsBoot, AFocusReturnInTheGarageShowsAnAppOpenAdBehindTheWaitOverlay) {
    BootReturningPlayer(kAllAds);
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 3, 1));
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    bool shown = false;
    Pump(6, [&] {
        if (AdOverlay::IsShowing() && AdOverlay::instance()->ad()->format() == sdk::ads::AdFormat::AppOpen) {
            shown = true;
            EXPECT_EQ(Time::timeScale(), 0);
        }
        return false;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(log.Count("Openad_show_success"), 1u);
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsBoot, TheWaitForAnAppOpenAdEndsInRealTimeEvenWithGameTimeStopped) {
    std::ifstream in(kAllAds);
    nlohmann::json doc = nlohmann::json::parse(in);
    for (const char* id : {"turbolane-openad-0", "turbolane-openad-1"})
        doc["ads"]["units"][id] = {{"loadSeconds", 60}};  // answers long after anyone waits
    std::ofstream(dir.path / "slow.json") << doc.dump();
    BootReturningPlayer(dir.path / "slow.json");
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 3, 1));
    auto* ads = Pelko::AdsController::instance();
    Time::SetTimeScale(0);  // as an in-race lesson holds it
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    // The return reaches the hub through the network's thread; each frame waits for it.
    ASSERT_TRUE(gamerun::StepUntil(*platform, [ads] { return ads->loadOpenAd; }, 0.5f));
    // Unscaled time is the player's real time (here on the virtual clock); game time stands still.
    const double since = Time::unscaledTime(), gameTime = Time::time();
    const float wait = GameManager::Instance()->adsOpenWaitTime;
    gamerun::StepUntil(*platform, [ads] { return !ads->loadOpenAd; }, wait + 2);
    EXPECT_FALSE(ads->loadOpenAd);  // given up once its time was up
    EXPECT_NEAR(Time::unscaledTime() - since, wait, 0.1);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_FALSE(AdOverlay::IsShowing());
    Time::SetTimeScale(1);
    sdk::ads::AdNetwork::Shutdown();  // the pending answers
}

// Every flow ends in its continuation: the splash, the race start and its result, and a
// rewarded offer that gives nothing.
void ExpectFlowsGoOn(AdsBoot& t, const nlohmann::json& unit, const char* failure) {
    t.BootReturningPlayer(Variant(t.dir.path, unit));
    t.PlayOneRace();
    EXPECT_TRUE(t.log.Contains(failure));
    EXPECT_TRUE(t.log.Contains("Ad_inters_show_unavailable TypeAds=Inter_Default Placement=Start_Level"));
    EXPECT_EQ(t.log.Count("_show_Success"), 0u);
    auto* ads = Pelko::AdsController::instance();
    int earned = 0;
    ads->OnRewardComplete.Add([&](ADTYPE) { ++earned; });
    ads->ShowReward(ADTYPE::X3Gold, nullptr);
    t.Pump(3);
    EXPECT_EQ(earned, 0);
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(AdsBoot, WithNoFillEveryFlowGoesOn) {
    ExpectFlowsGoOn(*this, {{"fill", false}, {"loadSeconds", 0}}, "Ad_inters_call_failed TypeAds=Inter_Open Error=3");
}

TEST_F(AdsBoot, WithEveryLoadFailingEveryFlowGoesOn) {
    ExpectFlowsGoOn(*this, {{"fill", true}, {"errorCode", 2}, {"loadSeconds", 0}},
                    "Ad_inters_call_failed TypeAds=Inter_Open Error=2");
}

} // namespace
