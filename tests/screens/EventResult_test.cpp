// The event result: the rows by outcome, the buttons by the window's state and the lock
// skip; the rival's tag and the fake opponent's name.
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "screens/PlayerHelper.h"
#include "screens/UIFakePlayer.h"
#include "screens/UIPlayerResultItem.h"
#include "screens/Utils.h"
#include "tests/screens/EventFixture.h"

using namespace engine;

namespace {

using EventResult = eventfixture::EventTest;

// Place and outcome are separate inputs. The places order the rows, while the won flag alone picks
// the title, the cup and the colours: a win highlights the first row and a loss the second,
// whoever stands there. The third case, a loss in first place, keeps the two apart.
TEST_F(EventResult, RowsAreOrderedAndColouredByTheOutcome) {
    Start();
    SpritePtr mine = Sprite::Create(Texture::White()), theirs = Sprite::Create(Texture::White());
    PlayerResultStats player(1, "Me", 61.239f, mine), rival(2, "Rival", 64.5f, theirs);
    struct Case {
        bool won;
        int playerPlace;
        const char* title;
        const char* first;
        bool firstDefault;
    } cases[] = {{true, 1, "EVENT COMPLETED!", "Me", false},
                 {false, 2, "EVENT FAIL!", "Rival", true},
                 {false, 1, "EVENT FAIL!", "Me", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + std::to_string(c.playerPlace));
        player._index = c.playerPlace;
        // The rival gets the other place, so the two rows never compete for the same one.
        rival._index = c.playerPlace == 1 ? 2 : 1;
        result->PrepareDataEvent(c.won, player, rival, 4);
        UIPlayerResultItem* first = result->firstPlayer.get();
        UIPlayerResultItem* second = result->secondPlayer.get();
        EXPECT_EQ(result->title->text(), c.title);
        EXPECT_EQ(result->eventLevelText->text(), "EVENT 4");
        EXPECT_EQ(first->playerName->text(), c.first);
        EXPECT_EQ(second->playerName->text(), std::string(c.first) == "Me" ? "Rival" : "Me");
        EXPECT_EQ(first->backGround->color, c.firstDefault ? first->defaultColor : first->activeColor);
        EXPECT_EQ(second->backGround->color, c.firstDefault ? second->activeColor : second->defaultColor);
        EXPECT_EQ(result->dualCupImage->sprite, c.won ? result->dualWinSprite : result->dualFailSprite);
        EXPECT_FALSE(result->title->gameObject()->activeSelf()) << "the title waits for its animation";
    }
    // This relies on the loop's last case, which left the player in the first row.
    EXPECT_EQ(result->firstPlayer->playerFlag->sprite, mine);
    // 61.239 seconds is one minute and 1.239 seconds. Hundredths are cut and not rounded, which
    // gives .23 where rounding would give .24.
    EXPECT_EQ(result->firstPlayer->playerTime->text(), "01:01.23");
}

// PrepareDataEvent leaves the title hidden, so finding it active here means that the animation got
// that far. The 120 frames are two seconds of game time, and both players have no flag picture,
// which the rows must accept.
TEST_F(EventResult, ShowingRunsTheCupThenTheTitleAnimation) {
    Start();
    result->PrepareDataEvent(true, PlayerResultStats(1, "Me", 60, nullptr), PlayerResultStats(2, "R", 62, nullptr), 1);
    result->Show();
    Frames(120);
    EXPECT_TRUE(result->dualCupImage->gameObject()->activeSelf());
    EXPECT_TRUE(result->title->gameObject()->activeSelf());
}

TEST_F(EventResult, RaceGoesOnOnlyWhileTheEventRunsAndTheSkipAdLiftsTheLock) {
    Start();
    // The race state is set by hand because no race is run here. Without it the later check that
    // _isOnRace was cleared would pass without proving anything.
    gm->_isOnRace = true;  // the result shows at the end of an event race
    gm->currentMode = ModeOption::Event;
    hub_->currentEventStatus = EventStatus::Ended;
    {
        LogCapture log;
        result->OnRaceClick();
        EXPECT_TRUE(log.Contains("[UIToast] Error: Event ended!"));
    }
    EXPECT_FALSE(gm->_isOnRace) << "back to the garage";

    Running();
    hub_->canPlayEvent = false;
    hub_->_gameData.lastLoseEvent = Now().AddMinutes(3);
    result->Show();
    Frames(5);
    // The serial is read after the screen is shown and just before the rewards, so a rise can come
    // only from them.
    const unsigned serial = gm->raceSerial();
    // This mirrors the ladder's test with the two types swapped: each screen answers its own
    // reward and leaves the lock alone for the other's.
    Pelko::AdsController::instance()->OnRewardComplete.Invoke(Pelko::ADTYPE::SkipEventTimerGara);
    EXPECT_NE(hub_->_gameData.lastLoseEvent, DateTime::MinValue) << "the garage's reward is not this screen's";
    Pelko::AdsController::instance()->OnRewardComplete.Invoke(Pelko::ADTYPE::SkipEventTimerOnLose);
    EXPECT_EQ(hub_->_gameData.lastLoseEvent, DateTime::MinValue);
    EXPECT_GT(gm->raceSerial(), serial) << "the next event race starts";
    EXPECT_EQ(gm->currentMode, ModeOption::Event);
}

TEST_F(EventResult, TheRivalsTagShowsTheFlagAndTheNameInUpperCase) {
    Start();
    GameObject* go = GameObject::CreateWith<RectTransform>("Tag");
    auto* tag = go->AddComponent<UIFakePlayer>();
    // Adding the component is enough to switch the object off; FillData switches it on again once
    // there is something to show.
    EXPECT_FALSE(go->activeSelf()) << "hidden until the race fills it";
    tag->displayName = UiFactory::MakeLabel("Name", go->transform(), "", 40, {300, 80});
    tag->avatar = UiFactory::MakePanel("Flag", go->transform(), Color::white, {90, 60});
    SpritePtr flag = Sprite::Create(Texture::White());
    // In UTF-8 the é takes two bytes, so changing case byte by byte as plain ASCII would leave it
    // small. The digits and the underscore must pass through unchanged.
    tag->FillData({"émile_88", flag});
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(tag->displayName->text(), "ÉMILE_88");
    EXPECT_EQ(tag->avatar->sprite, flag);
}

TEST_F(EventResult, TheFakeOpponentComesFromTheNamesAndTheFlagList) {
    Start();
    Utils::ResetForTests();
    // A list with a single flag makes the pick predictable, so the texture's name can be checked
    // exactly. The player name stays a free pick and is only looked up in the list.
    gm->aiFakeFlag = {"Flags/SE"};
    // Both roots are needed: the names list is found under the source folder, as the fallback
    // below shows, and the flag pictures under the build folder.
    Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources", std::string(TURBOLANE_BINARY_DIR) + "/resources"});
    gm->PickNewFakePlayer();
    const auto& names = Utils::CurrentNamesList().names;
    EXPECT_NE(std::find(names.begin(), names.end(), gm->aiFakeInfor.aiPlayerName), names.end());
    ASSERT_TRUE(gm->aiFakeInfor.aiPlayerFlag);
    EXPECT_EQ(gm->aiFakeInfor.aiPlayerFlag->texture->name, "Flags/SE");

    // No names: the fallback name.
    Resources::SetRoots({std::string(TURBOLANE_BINARY_DIR) + "/resources"});
    // The loaded names are dropped after the roots change; otherwise the next pick could still
    // draw from the earlier list and the fallback would not be reached.
    Utils::ResetForTests();
    gm->PickNewFakePlayer();
    EXPECT_EQ(gm->aiFakeInfor.aiPlayerName, "Player123");
    Utils::ResetForTests();
}

TEST(EventFlags, EveryFlagTheGameAsksForIsDrawnByTheFlagTool) {
    // Only the build folder is searched, so a picture found elsewhere cannot hide a flag that was
    // not drawn.
    Resources::SetRoots({std::string(TURBOLANE_BINARY_DIR) + "/resources"});
    std::vector<std::string> wanted;
    for (const std::string& code : PlayerHelper::TableCodes()) wanted.push_back("Flags/" + code);
    for (const char* code : {"GB", "BR", "CA", "MX", "IN", "AU", "NL", "AT", "CH", "IE"})
        wanted.push_back(std::string("Flags/") + code);
    for (const std::string& path : wanted) {
        TexturePtr t = Texture::LoadResource(path);
        // A missing picture ends the test here, because the size checks below read through the
        // pointer.
        ASSERT_TRUE(t) << path;
        EXPECT_EQ(t->width(), 96);
        EXPECT_EQ(t->height(), 64);
    }
    // The roots are shared by the whole process, so they are emptied again for the tests that
    // follow.
    Resources::SetRoots({});
}

} // namespace
