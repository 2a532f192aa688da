// The race-complete screen: the gold of each mode, the base paid and saved once as the
// result is filled (so quitting on the result keeps the win), the show sequence with and
// without its optional parts, X3Gold once per result, and where Next leads.
#include "engine/ui/Slider.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "foundation/data/TutorialID.h"
#include "screens/CompleteReward.h"
#include "screens/PopupLevelUp.h"
#include "tests/screens/CompleteFixture.h"

#include <climits>
#include <cmath>
#include <limits>

using namespace engine;
using completefixture::CompleteTest;

namespace {

// Each row gives the inputs of one result and the gold expected on its lines, the advert
// multiplier and the base, which is the sum of the gold lines. Duels and collected results use
// their own factories, so their rows also pin down which line each input lands on.
TEST(CompleteReward, GoldOfEachModeFromDistanceTimePointsAndTheFirstLine) {
    struct Case {
        const char* name;
        CompleteReward r;
        int distance, third, points, first, multiplier, base;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the level 7 row, 2.346 is rounded to 2.35 and pays 2350, while 12.9 and 35.5 are cut to
    // 12 and 35 and pay 100 each, giving 1200 and 3500. The first line starts at 1000 and gains
    // 1000 every three levels, so levels 4 to 6 give 2000 and level 7 gives 3000. Together that is
    // 10050. Collected gold pays 50 apiece, so 7 gives 350. Not-a-number inputs count as 0, and
    // oversized ones stop at INT_MAX.
    const Case cases[] = {
        {"mission level 7", CompleteReward::ForLevel(2.346f, 12.9f, 35.5f, 7), 2350, 1200, 3500, 3000, 3, 10050},
        {"mission level 1", CompleteReward::ForLevel(0, 0, 0, 1), 0, 0, 0, 1000, 3, 1000},
        {"mission level 4", CompleteReward::ForLevel(1, 0, 0, 4), 1000, 0, 0, 2000, 3, 3000},
        {"mission level 5", CompleteReward::ForLevel(1, 0, 0, 5), 1000, 0, 0, 2000, 5, 3000},
        {"mission level 6", CompleteReward::ForLevel(0, 0.99f, 0.99f, 6), 0, 0, 0, 2000, 3, 2000},
        {"challenge level 10", CompleteReward::ForLevel(3, 61.2f, 7, 10), 3000, 6100, 700, 4000, 5, 13800},
        // Midpoints of hundredths go to the even one.
        {"12.5 hundredths", CompleteReward::ForLevel(0.125f, 0, 0, 1), 120, 0, 0, 1000, 3, 1120},
        {"37.5 hundredths", CompleteReward::ForLevel(0.375f, 0, 0, 1), 380, 0, 0, 1000, 3, 1380},
        // Diamonds are shown on the first line but are not gold.
        {"endless collecting only", CompleteReward::ForCollected(0, 0, 7, 3), 0, 350, 0, 3, 3, 350},
        {"endless with nothing", CompleteReward::ForCollected(0, 0, 0, 0), 0, 0, 0, 0, 3, 0},
        {"special", CompleteReward::ForCollected(4.2f, 12.7f, 20, 2), 4200, 1000, 1200, 2, 3, 6400},
        {"dual won level 5", CompleteReward::ForDual(true, 5, 2, 10), 2000, 0, 1000, 2000, 5, 5000},
        {"dual lost", CompleteReward::ForDual(false, 3, 2, 10), 2000, 0, 1000, 0, 3, 3000},
        {"not a number", CompleteReward::ForLevel(nan, nan, nan, 1), 0, 0, 0, 1000, 3, 1000},
        {"far past the int range", CompleteReward::ForLevel(1e9f, 1e9f, 0, 1), INT_MAX, INT_MAX, 0, 1000, 3, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.distacneGoldValue, c.distance);
        EXPECT_EQ(c.r.timeRemainGoldValue, c.third);
        EXPECT_EQ(c.r.pointGoldValue, c.points);
        EXPECT_EQ(c.r.missGoldValue, c.first);
        EXPECT_EQ(c.r.scaleAdsValue, c.multiplier);
        EXPECT_EQ(c.r.totalBaseValue, c.base);
        // The product is taken in 64 bits because three times INT_MAX, as in the last row, does
        // not fit an int. The expected scaled total stops at INT_MAX as well.
        long long scaled = static_cast<long long>(c.multiplier) * c.base;
        EXPECT_EQ(c.r.totalGoldScaleValue, scaled > INT_MAX ? INT_MAX : scaled);
    }
}

// The rows run one after another on the same record, so gold, diamonds and levels are checked as
// differences from a copy taken before each fill, not as fixed totals.
TEST_F(CompleteTest, EachFillPaysItsBaseAndLevelAtOnceAndWritesTheModesTexts) {
    struct Case {
        const char* name;
        ModeOption mode;  // the race's, as the race flow leaves it
        std::function<void()> fill;
        int gold, diamonds;
        // A pointer to member lets one loop check that the named level rose by one and the other
        // two stayed put. The special level advances currentLevel just as a mission does, and a
        // lost duel advances none.
        int GameData::*level;  // the mode's level that advances, or null
        const char* title, *headline, *headlineValue, *line1, *line3;
        bool timeGroup;
    };
    // The challenge row adds 1000 for distance, 2000 for time, 300 for points and 1000 for level
    // 2, which makes 4300. The lost duel earns 1000 less than the won one because its bonus line
    // is 0.
    const Case cases[] = {
        {"mission", ModeOption::Mission, [&] { ui->OnPrepareCompleteMission(2.346f, 12.9f, 35.5f, 7); }, 10050, 0, &GameData::currentLevel,
         "MISSION COMPLETED!", "TIME REMAINING", "00:12", "Mission", "Time remaining", true},
        {"challenge", ModeOption::Challenge, [&] { ui->OnPrepareCompleteChallenge(1, 20, 3, 2, ChallangeType::NearMiss, 30); }, 4300, 0,
         &GameData::currentLevelChallenge, "CHALLENGE COMPLETED!", "NEARMISS", "30", "Challenge", "Time", true},
        {"endless", ModeOption::Endless, [&] { ui->OnPrepareCompleteEndless(1.5f, 4, 10, 2); }, 2400, 2, nullptr, "ENDLESS COMPLETED!",
         "TOTAL DISTANCE", "01.50km", "Diamond", "Gold collected", true},
        {"special", ModeOption::Special, [&] { ui->OnPrepareCompleteSpeacialLevel(1, 0, 4, 1); },
         1200, 1, &GameData::currentLevel, "MISSION COMPLETED!", "TIME REMAINING", "00:00", "Diamond",
         "Gold collected", true},
        {"dual won", ModeOption::Dual, [&] { ui->OnPrepareCompleteDual(true, 2, 1, 2, false); }, 2200, 0, &GameData::currentLevelDual,
         "DUAL COMPLETED!", nullptr, nullptr, "Bonus", nullptr, false},
        {"dual lost by a crash", ModeOption::Dual, [&] { ui->OnPrepareCompleteDual(false, 2, 1, 2, true); }, 1200, 0, nullptr,
         "DUAL FAIL!", nullptr, nullptr, "Bonus", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->currentMode = c.mode;
        // This must be a copy made before the fill, since the fill itself changes the record.
        GameData before = hub_->_gameData;
        c.fill();
        const GameData& now = hub_->_gameData;
        EXPECT_EQ(now.goldCollected, before.goldCollected + c.gold);
        EXPECT_EQ(now.diamondCollected, before.diamondCollected + c.diamonds);
        for (int GameData::*lv : {&GameData::currentLevel, &GameData::currentLevelChallenge, &GameData::currentLevelDual})
            EXPECT_EQ(now.*lv, before.*lv + (lv == c.level ? 1 : 0));
        // Already on disk.
        GameData saved = SavedRecord();
        // Nothing else runs between the fill and this read, so a reward held only in memory would
        // fail here.
        EXPECT_EQ(saved.goldCollected, now.goldCollected);
        EXPECT_EQ(saved.diamondCollected, now.diamondCollected);
        EXPECT_EQ(saved.currentLevel, now.currentLevel);
        EXPECT_EQ(saved.currentLevelDual, now.currentLevelDual);
        EXPECT_EQ(screen->totalBaseValue, c.gold);

        EXPECT_EQ(TextOf(screen->titleTextAnim), c.title);
        EXPECT_EQ(TextOf(screen->line1Text), c.line1);
        EXPECT_EQ(screen->timeGroup->activeSelf(), c.timeGroup);
        // Duels have no headline, so its object must be inactive. The null in the table also skips
        // the text checks, as there is no text to compare with.
        EXPECT_EQ(screen->resultTitleText->gameObject()->activeSelf(), c.headline != nullptr);
        if (c.headline) {
            EXPECT_EQ(TextOf(screen->resultTitleText), c.headline);
            EXPECT_EQ(TextOf(screen->resultInforText), c.headlineValue);
            EXPECT_EQ(TextOf(screen->line3Text), c.line3);
        }
        // The counted lines start from 0; the multiplier label is ready.
        EXPECT_EQ(TextOf(screen->toltalGold), "0");
        // The label is compared with the screen's own multiplier, which ties the offer shown to
        // the value it is built from.
        EXPECT_EQ(TextOf(screen->scaleNumber), "X" + std::to_string(screen->scaleAdsValue) + " COIN");
    }
    // This reads what the last row left on the screen, so the lost duel has to stay at the end of
    // the table.
    EXPECT_EQ(TextOf(screen->nextBtnText), "REPLAY");  // a lost duel races again
}

// Neither fill brings any gold, so a save that depended on gold being paid would lose both the
// experience and the diamonds.
TEST_F(CompleteTest, AZeroGoldResultStillSavesTheExperienceAndTheDiamonds) {
    // Starting from zero lets the saved experience be checked as a plain 0.5. The endless fill
    // that follows adds none.
    hub_->_gameData.currentExp = 0;
    ui->OnPrepareCompleteDual(false, 2, 0, 0, false);  // lost on time: 0.5 experience, no gold
    ui->OnPrepareCompleteEndless(0, 0, 0, 4);            // diamonds only
    GameData saved = SavedRecord();
    EXPECT_NEAR(saved.currentExp, 0.5f, 1e-4f);
    EXPECT_EQ(saved.diamondCollected, hub_->_gameData.diamondCollected);
}

TEST_F(CompleteTest, AWinPaidOnTheResultScreenSurvivesQuittingThereAndIsPaidOnlyOnce) {
    GameData before = hub_->_gameData;
    ui->OnPrepareCompleteMission(2, 10, 5, before.currentLevel);
    // The base is noted now, while the screen that holds it is still the one just filled.
    int base = screen->totalBaseValue;
    ShowScreen();
    Run(6);
    ASSERT_TRUE(ButtonsShown());
    // The game is killed here, without its quit hook.
    ASSERT_NO_FATAL_FAILURE(NextRun());
    EXPECT_EQ(hub_->_gameData.currentLevel, before.currentLevel + 1);
    EXPECT_EQ(hub_->_gameData.goldCollected, before.goldCollected + base);
    // A level counts as 100 here, so the sum still rises when a level-up leaves currentExp lower
    // than before, as long as the drop is under 100.
    EXPECT_GT(hub_->_gameData.playerLevel * 100 + hub_->_gameData.currentExp,
              before.playerLevel * 100 + before.currentExp);

    // Played to the end instead, Home pays nothing more.
    ASSERT_NO_FATAL_FAILURE(Build());
    // The starting gold is read again after the rebuild, because the first win is already part of
    // the record.
    int gold = hub_->_gameData.goldCollected;
    ui->OnPrepareCompleteMission(2, 10, 5, hub_->_gameData.currentLevel);
    base = screen->totalBaseValue;
    ShowScreen();
    Run(6);
    // Home is pressed twice on purpose: the total below may rise by one base, the one paid at the
    // fill, and by nothing for either press.
    screen->OnHomeClick();
    screen->OnHomeClick();
    Run(2);
    EXPECT_EQ(hub_->_gameData.goldCollected, gold + base);
    EXPECT_FALSE(gm->_isOnRace);
    EXPECT_EQ(SavedRecord().goldCollected, gold + base);
}

TEST_F(CompleteTest, X3GoldPaysTheRestOfTheMultipleOnceEvenWhenTheRewardComesTwice) {
    ui->OnPrepareCompleteMission(1, 0, 0, 5);  // every fifth level multiplies by 5
    ShowScreen();
    Run(6);
    // This amount already includes the base of 3000, made of 1000 for distance and 2000 for level
    // 5, as the fill paid it.
    int paid = hub_->_gameData.goldCollected;
    Reward(Pelko::ADTYPE::ClaimGiftBox);  // another screen's reason
    EXPECT_EQ(hub_->_gameData.goldCollected, paid);
    Reward(Pelko::ADTYPE::X3Gold);
    Reward(Pelko::ADTYPE::X3Gold);
    // With a multiplier of 5 and one share already paid, the reward adds the other four, 12000 in
    // all. The second X3Gold adds nothing.
    EXPECT_EQ(hub_->_gameData.goldCollected, paid + 4 * 3000);
    EXPECT_EQ(SavedRecord().goldCollected, paid + 4 * 3000);
    EXPECT_FALSE(gm->_isOnRace);  // and left for the garage
    Run(2);
    Reward(Pelko::ADTYPE::X3Gold);  // the screen is gone
    EXPECT_EQ(hub_->_gameData.goldCollected, paid + 4 * 3000);
}

// The run times add up, so the checks happen at about 1, 3.5 and 5.5 seconds after the screen is
// shown.
TEST_F(CompleteTest, TheGiftBoxRunsFirstThenTheLinesCountUpAndTheButtonsCome) {
    SetProgress(0);
    ui->OnPrepareCompleteMission(2.346f, 12.9f, 35.5f, 7);
    ShowScreen();
    Run(1.0f);
    EXPECT_TRUE(Shown(Gift()));
    // The result lines wait behind the box, so their parent must stay inactive while it is
    // showing.
    EXPECT_FALSE(screen->content->activeInHierarchy());
    Run(2.5f);  // the box has hidden itself
    EXPECT_FALSE(Shown(Gift()));
    // This win moved the box's progress from 0 to 20.
    EXPECT_EQ(Progress(), 20);
    EXPECT_TRUE(screen->content->activeInHierarchy());
    // The content is visible by now, but the buttons come only once the count has moved on.
    EXPECT_FALSE(ButtonsShown());
    Run(2.0f);
    // The fill leaves this text at "0", so reaching the full base shows that the count ran to its
    // end. The four lines below add up to it: 3000, 2350, 1200 and 3500.
    EXPECT_EQ(TextOf(screen->toltalGold), "10050");
    EXPECT_EQ(TextOf(screen->missionGold), "3000");
    EXPECT_EQ(TextOf(screen->distanceGoldText), "2350");
    EXPECT_EQ(TextOf(screen->timeGold), "1200");
    EXPECT_EQ(TextOf(screen->pointGold), "3500");
    EXPECT_TRUE(Shown(screen->titleTextAnim.get()));
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(CompleteTest, MissingPartsNeitherStallTheSequenceNorCrash) {
    struct Case {
        const char* name;
        std::function<void()> remove;
    };
    // Each lambda looks up its object when it is called, not when the table is built. It therefore
    // removes the part from the scene built for its own row.
    const Case cases[] = {
        {"no title pop-in", [&] { Destroy(screen->animTransform.get()); }},
        {"no gift box", [&] { Destroy(Gift()->gameObject()); }},
        {"no level panel", [&] { Destroy(screen->popupLevelUp->gameObject()); }},
        {"no total", [&] { Destroy(screen->toltalGold->gameObject()); }},
        {"no ads hub", [&] { Destroy(ads->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A destroyed part would still be gone in the next row, so each row starts from a new run
        // and a newly built scene.
        ASSERT_NO_FATAL_FAILURE(NextRun());
        ASSERT_NO_FATAL_FAILURE(Build());
        hub_->_gameData.playerLevel = 20;  // far from any unlock, so Next races again
        c.remove();
        // The scene runs briefly after the removal, so the fill and the show sequence meet it with
        // the part already gone.
        Run(0.1f);
        ui->OnPrepareCompleteMission(1, 5, 5, 1);
        ShowScreen();
        Run(8);
        EXPECT_TRUE(ButtonsShown());
        screen->OnWatchAds();  // without an ads hub it does nothing
        // Next has to work in each row, since a missing part must not leave the player stuck on
        // the result.
        screen->OnNextClick();
        EXPECT_TRUE(gm->_isOnRace);  // the next race is on its way
    }
}

// The last argument marks the crash. With the box skipped, the content is up by 0.6 seconds,
// whereas a win with the box still hides it after a full second.
TEST_F(CompleteTest, ADuelLostByACrashSkipsTheGiftBox) {
    SetProgress(40);
    ui->OnPrepareCompleteDual(false, 3, 1, 1, true);
    ShowScreen();
    Run(0.6f);
    EXPECT_FALSE(Shown(Gift()));
    EXPECT_TRUE(screen->content->activeInHierarchy());
    Run(3);
    EXPECT_TRUE(ButtonsShown());
    // Skipping the box also leaves its progress alone, so 40 does not grow.
    EXPECT_EQ(Progress(), 40);
}

TEST_F(CompleteTest, NextIntroducesAFeatureUnlockedByThisRaceInTheGarage) {
    struct Case {
        const char* name;
        int level;
        bool tutorialDone;
        bool toGarage;
    };
    // The unlock levels come from the game's config, so the rows follow it when the values change.
    const int endless = hub_->_gameConfig.levelUnlockEndless;
    const int dual = hub_->_gameConfig.levelUnlockDual;
    // Going to the garage needs both a level equal to an unlock and a tutorial not yet done. The
    // last row relies on the level after the endless unlock not being the dual unlock.
    const Case cases[] = {
        {"reaches the endless unlock", endless, false, true},
        {"reaches the dual unlock", dual, false, true},
        {"endless already introduced", endless, true, false},
        {"no unlock", endless + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(NextRun());
        ASSERT_NO_FATAL_FAILURE(Build());
        // The level is set directly and the experience cleared before the fill, so the level under
        // test is still the current one when Next is pressed.
        hub_->_gameData.playerLevel = c.level;
        hub_->_gameData.currentExp = 0;
        if (c.tutorialDone) {
            hub_->SetTutorialDone(TutorialID::UnlockEndless);
            hub_->SetTutorialDone(TutorialID::UnlockDual);
        }
        // The capture starts after the build, so the start event searched for below can only come
        // from the result screen or from Next.
        LogCapture log;
        ui->OnPrepareCompleteEndless(0.1f, 0, 0, 0);  // no experience from the screen itself
        ShowScreen();
        Run(6);
        screen->OnNextClick();
        Run(1);
        EXPECT_EQ(gm->_isOnRace, !c.toGarage);
        // The start event must be logged exactly when Next leads to a race, and stay absent on the
        // way to the garage.
        EXPECT_EQ(log.Contains("[FirebaseLogger] Level_all_start"), !c.toGarage);
    }
}

TEST_F(CompleteTest, TheLevelPanelFillsOnceAndShowsTheFinalLevelAfterALevelUp) {
    PopupLevelUp* level = screen->popupLevelUp.get();
    ASSERT_NE(level, nullptr);
    int start = hub_->_gameData.playerLevel;
    // These two fields are where the panel's animation begins. They keep the old level while the
    // record below jumps ahead by two.
    level->lastLevel = start;
    level->lastExp = 0;
    // Two levels at once.
    hub_->_gameData.playerLevel = start + 2;
    // The new level is in place before targetExp() is asked, so half of the hub's current target
    // is what the bars should end on.
    hub_->_gameData.currentExp = 0.5f * hub_->targetExp();
    ui->OnPrepareCompleteEndless(0, 0, 0, 0);
    // The fill must still show the old level, although the record is already two levels ahead.
    EXPECT_EQ(TextOf(level->levelText), std::to_string(start));
    ShowScreen();
    Run(6.3f);  // through the box and the count; the bars are moving
    ASSERT_TRUE(ButtonsShown());
    // The panel takes over the final level before its bars come to rest, so a repeated fill would
    // have no levels left to climb.
    EXPECT_EQ(level->lastLevel, start + 2);
    Run(3);
    // Both bars have to stop at the same half-full position, within a small tolerance because the
    // values are floats.
    EXPECT_NEAR(level->levelProcess->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(level->levelProcess2->value(), 0.5f, 1e-3f);
    EXPECT_TRUE(Shown(level->levelAnim.get()));
    EXPECT_EQ(TextOf(level->levelTextAnim), std::to_string(start + 2));
    EXPECT_EQ(TextOf(level->levelText), std::to_string(start + 2));
}

} // namespace
