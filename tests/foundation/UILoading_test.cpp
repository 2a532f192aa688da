#include "foundation/ui/UILoading.h"

#include "WidgetFixture.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "services/ads/AdsController.h"

#include <cstdio>
#include <set>

using namespace engine;

namespace {

// What GameManager logs when the start-up hands over with no screens around.
constexpr const char* kHandOver = "StartUIStup without UI or data";

struct LoadingFixture : WidgetFixture {
    UILoading* loading = nullptr;
    Image* bar = nullptr;
    Image* background = nullptr;
    Text* tip = nullptr;
    Pelko::AdsController* ads = nullptr;

    void SetUp() override {
        WidgetFixture::SetUp();
        GameObject* go = Make("UILoading");
        RectTransform::Of(go->transform())->SetSizeDelta({1920, 1080});
        background = go->AddComponent<Image>();
        bar = Make("Bar", go->transform())->AddComponent<Image>();
        bar->type = ImageType::Filled;
        tip = Make("Status", go->transform())->AddComponent<Text>();
        loading = go->AddComponent<UILoading>();
        loading->imageFill = bar;
        loading->imageBackground = background;
        loading->status = tip;
        loading->tipTricks = {"tip A", "tip B", "tip C"};
        go->SetActive(false);

        ads = Make("Ads")->AddComponent<Pelko::AdsController>();
        loading->adsController = ads;
        // Inactive, so its own start-up never runs; only the hand-over is called.
        GameObject* gmo = GameObject::Create("GameManager");
        gmo->SetActive(false);
        loading->gameManager = gmo->AddComponent<GameManager>();
    }

    // Runs frame by frame until the start-up has handed over; the virtual time it took,
    // or -1 when it did not within `limit` seconds.
    float RunUntilHandOver(LogCapture& log, float limit) {
        float t = 0;
        while (t < limit) {
            engine.RunFrame(1.0f / 60);
            t += 1.0f / 60;
            if (log.Contains(kHandOver)) return t;
        }
        return -1;
    }
};

// The start-up ends exactly once, half a second after the ads layer has answered both
// splash slots, or at the end of the 7 s bar when it never does.
TEST_F(LoadingFixture, StartUpEndsOnceWhetherTheAdsAnswerEarlyLateOrNever) {
    engine.RunFrame(1.0f / 60);  // the ads hub starts, which zeroes its count, before the cases drive it
    struct Case {
        const char* name;
        float adsAt;  // s after the screen is asked for; < 0: never
        float endMin, endMax;
    };
    for (const Case& c : {Case{"early", 0.0f, 0.5f, 1.2f}, Case{"late", 2.0f, 2.95f, 3.2f},
                          Case{"never", -1.0f, 7.5f, 8.3f}, Case{"after the bar", 7.9f, 7.5f, 8.3f}}) {
        SCOPED_TRACE(c.name);
        ads->adCount = 0;
        loading->isLoading = true;
        bar->SetFillAmount(0.25f);
        LogCapture log;
        auto answerBothSlots = [this] {
            ads->SplashAdsLoaded();
            ads->SplashAdsLoaded();
        };
        if (c.adsAt == 0) answerBothSlots();
        loading->ShowLoading(nullptr, 7, 1, "", true);
        float t = 0;
        if (c.adsAt > 0 && c.adsAt < c.endMin) {
            Run(c.adsAt);
            t = c.adsAt;
            EXPECT_FALSE(log.Contains(kHandOver));
            EXPECT_LT(bar->fillAmount(), 0.9f);
            ads->SplashAdsLoaded();  // one slot is not enough
            Run(0.5f);
            t += 0.5f;
            EXPECT_FALSE(log.Contains(kHandOver));
            ads->SplashAdsLoaded();
        }
        float ended = RunUntilHandOver(log, 12);
        ASSERT_GE(ended, 0);
        EXPECT_GE(t + ended, c.endMin);
        EXPECT_LE(t + ended, c.endMax);
        EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
        if (c.adsAt > 7) answerBothSlots();  // answers once the bar has completed
        Run(9);
        EXPECT_EQ(log.Count(kHandOver), 1u);
        EXPECT_FALSE(loading->isLoading);
        EXPECT_FALSE(loading->gameObject()->activeSelf());
        // Asking again after the end changes nothing.
        loading->StartGame();
        Run(1);
        EXPECT_EQ(log.Count(kHandOver), 1u);
    }
}

// An ordinary loading runs from 0 to its goal and then calls back, with no hand-over.
TEST_F(LoadingFixture, OrdinaryLoadingFillsToItsGoalAndCallsBackOnce) {
    LogCapture log;
    int done = 0;
    bar->SetFillAmount(0.7f);
    loading->ShowLoading([&] { ++done; }, 2, 0.8f, "", false);
    Run(0.5f);
    EXPECT_LT(bar->fillAmount(), 0.5f);  // it started again from empty
    Run(2);
    EXPECT_NEAR(bar->fillAmount(), 0.8f, 1e-4f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loading->isLoading);
    EXPECT_FALSE(log.Contains(kHandOver));
}

TEST_F(LoadingFixture, TipsChangeEveryThreeSecondsAndFallBackWithoutTips) {
    loading->ShowLoading(nullptr, 20, 1, "", false);
    Run(0.45f);  // the slide-in is over and the bar runs
    EXPECT_TRUE(tip->text() == "tip A" || tip->text() == "tip B" || tip->text() == "tip C") << tip->text();
    // From now on only one tip can be drawn, so each change of the line is visible.
    loading->tipTricks = {"tip Z"};
    std::vector<float> draws;  // s since the loop began
    for (int frame = 1; frame <= 60 * 10; ++frame) {
        engine.RunFrame(1.0f / 60);
        if (tip->text() == "tip Z") {
            draws.push_back(frame / 60.0f);
            tip->SetText("marker");  // so that the next draw shows
        }
    }
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_NEAR(draws[1] - draws[0], 3.0f, 0.04f);
    EXPECT_NEAR(draws[2] - draws[1], 3.0f, 0.04f);
    EXPECT_LT(draws[0], 3.0f);  // the count began with the bar, before the loop
    loading->tipTricks.clear();
    EXPECT_EQ(UILoading::TipTrick(), "Loading... please wait!");
    loading->HideLoading();
    Run(1);
    EXPECT_EQ(UILoading::TipTrick(), "Loading... please wait!");
}

TEST_F(LoadingFixture, BackgroundsCycleInOrderAndAnEmptyListKeepsThePicture) {
    SpritePtr a = Sprite::Create(Texture::White()), b = Sprite::Create(Texture::White());
    loading->sprites = {a, b};
    std::vector<SpritePtr> shown;
    for (int i = 0; i < 3; ++i) {
        loading->ShowLoading(nullptr, 0.1f, 1, "", false);
        shown.push_back(background->sprite);
    }
    EXPECT_EQ(shown, (std::vector<SpritePtr>{a, b, a}));

    loading->sprites.clear();
    loading->ShowLoading(nullptr, 0.1f, 1, "", false);
    EXPECT_EQ(background->sprite, a);
    Run(1);
    EXPECT_FALSE(loading->isLoading);
}

TEST(UILoadingStake, DuelStakeStepsEveryThreeLevels) {
    struct Case {
        int level, stake;
    };
    for (Case c : {Case{1, 500}, Case{3, 500}, Case{4, 1000}, Case{6, 1000}, Case{7, 1500}, Case{10, 2000}})
        EXPECT_EQ(UILoading::DualStake(c.level), c.stake) << c.level;
}

// The versus layout of a duel: both records, both stakes, the distance, and the opponent
// hidden behind the search until FakePvp.
TEST_F(LoadingFixture, DuelLayoutShowsRecordsStakesAndRevealsTheOpponent) {
    auto* dm = Make("DataManager")->AddComponent<DataManager>();
    loading->dataManager = dm;
    dm->_gameData.currentLevelDual = 7;
    dm->levelResultDatas->dualResult = UserPlayResult{};
    dm->levelResultDatas->dualResult->totalWin = 1;
    dm->levelResultDatas->dualResult->totalLose = 0;
    GameObject* versus = Make("Versus", loading->transform());
    loading->eventLoadingObject = versus;
    auto label = [&](const char* n) { return Make(n, versus->transform())->AddComponent<Text>(); };
    Text *pRecord = label("PlayerRecord"), *aRecord = label("AiRecord"), *pBet = label("PlayerBet"),
         *aBet = label("AiBet"), *distance = label("Distance");
    loading->playerWinLose = pRecord;
    loading->aiWinLose = aRecord;
    loading->playerBet = pBet;
    loading->aiBet = aBet;
    loading->distanceText = distance;
    GameObject* aiCard = Make("AiCard", versus->transform());
    GameObject* search = Make("Search", versus->transform());
    loading->aiObject = aiCard;
    loading->fakeLoading = search;
    loading->roteObj = Make("Spinner", search->transform())->transform();

    for (int seed = 0; seed < 40; ++seed) {
        Random::Global().SetSeed(static_cast<uint32_t>(seed));
        loading->UseLoadingEvent(true, ModeOption::Dual);
        int wins = -1, losses = -1;
        ASSERT_EQ(std::sscanf(aRecord->text().c_str(), "Win: %d  Lose: %d", &wins, &losses), 2) << aRecord->text();
        EXPECT_GE(wins, 0);
        EXPECT_LE(wins, 3);
        EXPECT_GE(losses, 0);
        EXPECT_LE(losses, 2);
    }
    EXPECT_EQ(pRecord->text(), "Win: 1  Lose: 0");
    EXPECT_EQ(pBet->text(), "1500");
    EXPECT_EQ(aBet->text(), "1500");
    EXPECT_EQ(distance->text(), "Racing in " + Format("{0:0.0}", dm->currentLevelDual().length / 100.0f) + " KM");
    EXPECT_TRUE(versus->activeSelf());
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    EXPECT_FALSE(aiCard->activeSelf());
    EXPECT_TRUE(search->activeSelf());

    loading->ShowLoading(nullptr, 1, 0.8f, "", false);
    Run(0.5f);
    Vector3 turned = loading->roteObj->localEulerAngles();
    EXPECT_GT(std::abs(turned.z), 1.0f);  // the search spinner turns
    loading->FakePvp();
    EXPECT_TRUE(aiCard->activeSelf());
    EXPECT_FALSE(search->activeSelf());
    Vector3 stopped = loading->roteObj->localEulerAngles();
    Run(0.3f);
    EXPECT_EQ(loading->roteObj->localEulerAngles(), stopped);

    loading->UseLoadingEvent(false, ModeOption::None);
    EXPECT_FALSE(versus->activeSelf());
    EXPECT_TRUE(tip->gameObject()->activeSelf());
}

} // namespace
