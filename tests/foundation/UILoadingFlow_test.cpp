// The shared widgets inside the real game: boot to the garage (the tools in place), then
// a duel started from there shows the versus layout with the opponent search, reveals the
// opponent once the race scene is in, and closes.
#include "engine/core/GameObject.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/DebugManager.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/QualityManager.h"
#include "foundation/app/VersionInfo.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIManager.h"
#include "tests/app/GameRun.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(UILoadingFlow, DuelFromTheGarageShowsTheVersusLayoutThenTheOpponent) {
    gamerun::DataDir dir("versus");
    GameData saved;
    saved.currentLevelDual = 5;
    gamerun::SaveReturningPlayer(dir.path, saved);
    {
        Engine engine;
        auto platform = gamerun::Boot(engine, dir.path, false);
        platform->Run(-1, 12);
        ASSERT_NE(UIManager::Instance(), nullptr);
        ASSERT_EQ(UIManager::Instance()->lastStateActive, UIGameState::Garage);
        UILoading* loading = UILoading::Instance();
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(gm, nullptr);
        EXPECT_FALSE(loading->gameObject()->activeSelf());  // the start-up loading has closed
        // The tools the main scene carries: a version label the hub has written, the
        // settings screen's graphics row, the debug menu switched off by the start-up.
        auto labels = FindObjectsOfType<VersionInfo>(true);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels[0]->text().rfind("VERSION ", 0), 0u) << labels[0]->text();
        ASSERT_NE(QualityManager::instance(), nullptr);
        ASSERT_TRUE(QualityManager::instance()->status);
        EXPECT_FALSE(QualityManager::instance()->status->text().empty());
        ASSERT_NE(DebugManager::Instance(), nullptr);
        EXPECT_FALSE(DebugManager::Instance()->IsOn());

        gm->currentMode = ModeOption::Dual;
        gm->OnRace();
        platform->Run(-1, 0.3f);
        EXPECT_TRUE(loading->isShow);
        ASSERT_TRUE(loading->eventLoadingObject);
        EXPECT_TRUE(loading->eventLoadingObject->activeSelf());
        EXPECT_TRUE(loading->fakeLoading->activeSelf());
        EXPECT_FALSE(loading->aiObject->activeSelf());
        EXPECT_EQ(loading->playerBet->text(), "1000");  // duel level 5
        EXPECT_EQ(loading->aIplayerName->text(), gm->aiFakeInfor.aiPlayerName);

        // The race scene loads, then the opponent is revealed and the screen closes.
        bool revealed = false;
        for (int i = 0; i < 60 * 10 && loading->isShow; ++i) {
            platform->Run(1);
            if (loading->aiObject->activeSelf()) revealed = true;
        }
        EXPECT_TRUE(revealed);
        EXPECT_FALSE(loading->isShow);
        EXPECT_FALSE(loading->fakeLoading->activeSelf());
    }
    Application::ResetPersistentDataPath();
    PlayerPrefs::Reset();
}

// The start-up's loading screen shows a background picture and a tip from its first
// frame on, never the bare (white) image behind them.
TEST(UILoadingFlow, TheStartUpLoadingShowsItsBackgroundFromItsFirstFrame) {
    gamerun::DataDir dir("loading-first-frame");
    gamerun::SaveReturningPlayer(dir.path);
    {
        Engine engine;
        auto platform = gamerun::Boot(engine, dir.path, false);
        int framesUp = 0;
        for (int i = 0; i < 60 * 12 && !(framesUp > 0 && !UILoading::Instance()->isShow); ++i) {
            platform->Run(1);
            UILoading* loading = UILoading::Instance();
            if (!loading || !loading->gameObject()->activeInHierarchy()) continue;
            ++framesUp;
            ASSERT_TRUE(loading->imageBackground);
            EXPECT_NE(loading->imageBackground->sprite, nullptr) << "frame " << i;
            ASSERT_TRUE(loading->status);
            EXPECT_FALSE(loading->status->text().empty()) << "frame " << i;
            if (HasFailure()) break;
        }
        EXPECT_GT(framesUp, 10) << "the start-up loading came up";
    }
    Application::ResetPersistentDataPath();
    PlayerPrefs::Reset();
}

} // namespace
