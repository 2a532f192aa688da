// The race set-up screens headless, from the garage: the mode tiles' locks and lines by
// player level, the answers of locked and coming-soon tiles, the announcement of a newly
// opened mode, the order by unlock level once remote configuration is in, and the three
// choices the set-up writes before the race starts in them.
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/app/SetupRun.h"
#include "tests/support/AnalyticsCapture.h"

using namespace engine;

namespace {

// The tests set progress and configuration straight in the data hub, drive the screens through
// their own handlers, then read back what the tiles show and what the hub and game manager hold.
// The pointers used here are null until BootAt has run, so it comes first in each test. The
// helpers assert inside themselves, which only leaves the helper; the ASSERT_NO_FATAL_FAILURE
// around a call is what stops the test too.
class RaceSetup : public setuprun::SetupRun {
protected:
    bool Locked(ModeOption m) const { return Tile(m)->lockObj->activeSelf(); }
    // A switched-off line keeps its text, so the marker "(hidden)" tells it apart from one that is
    // showing.
    std::string Line(ModeOption m) const {
        Text* t = Tile(m)->unlockText.get();
        return t->gameObject()->activeSelf() ? t->text() : "(hidden)";
    }
    // The mode tiles in their order on screen.
    std::vector<ModeOption> Order() const {
        std::vector<ModeOption> out;
        Transform* content = modes()->contentPanel->transform();
        // Children without a ButtonModeSelect are passed over, so the expected orders name mode
        // tiles only.
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* b = content->GetChild(i)->GetComponent<ButtonModeSelect>()) out.push_back(b->mode);
        return out;
    }
};

TEST_F(RaceSetup, TilesAreLockedBelowTheirUnlockLevelAndShowTheirLevelOrBet) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    GameConfig& cfg = dm->_gameConfig;
    // The levels and lines in the table below rest on these defaults; a changed default stops the
    // test here instead of failing row after row.
    ASSERT_EQ(cfg.levelUnlockDual, 6);
    ASSERT_EQ(cfg.levelUnlockEndless, 9);
    ASSERT_EQ(cfg.levelUnlockChallenge, 12);
    dm->_gameData.currentLevel = 3;
    dm->_gameData.currentLevelChallenge = 2;
    struct Case {
        int level, dualLevel;
        bool dual, endless, challenge;
        const char* dualLine;
    };
    // Each row after the first sits exactly on an unlock level, so the level itself already opens
    // the mode: at 6 Dual is open while Endless still waits for 9. The Dual level moves separately
    // and sets the bet: 500 at 1, 1000 at 4, 1500 at 7.
    const Case cases[] = {
        {1, 1, false, false, false, "Unlock at level 6"},
        {6, 1, true, false, false, "Bet:  500"},
        {9, 4, true, true, false, "Bet:  1000"},
        {12, 7, true, true, true, "Bet:  1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        dm->_gameData.playerLevel = c.level;
        dm->_gameData.currentLevelDual = c.dualLevel;
        // Called directly, without opening the screen: it refreshes the tiles from the values just
        // written, so no frames need to run between rows.
        modes()->OnShowStart();
        EXPECT_FALSE(Locked(ModeOption::Mission));
        EXPECT_EQ(Line(ModeOption::Mission), "Mission 3");
        EXPECT_EQ(Locked(ModeOption::Dual), !c.dual);
        EXPECT_EQ(Line(ModeOption::Dual), c.dualLine);
        // The gold icon belongs to the bet, so it goes away while the line names an unlock level.
        EXPECT_EQ(Tile(ModeOption::Dual)->goldIcon->activeSelf(), c.dual);
        EXPECT_EQ(Locked(ModeOption::Endless), !c.endless);
        EXPECT_EQ(Line(ModeOption::Endless), c.endless ? "(hidden)" : "Unlock at level 9");
        EXPECT_EQ(Locked(ModeOption::Challenge), !c.challenge);
        EXPECT_EQ(Line(ModeOption::Challenge), c.challenge ? "Challenge 2" : "Unlock at level 12");
        EXPECT_TRUE(Locked(ModeOption::CommingSoon));
        EXPECT_EQ(Line(ModeOption::CommingSoon), "Comming soon!");
    }
}

TEST_F(RaceSetup, ALockedTileAnswersWithItsLevelAndTheChoiceStaysOnTheModes) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    LogCapture log;
    modes()->OnSelectMode(Tile(ModeOption::Dual));
    modes()->OnSelectMode(Tile(ModeOption::CommingSoon));
    modes()->OnSelectMode(setup);  // not a mode tile: ignored
    // Gives a wrongly accepted tap time to bring up the theme step before the checks that it did
    // not.
    Run(1);
    EXPECT_TRUE(log.Contains("[UIToast] Error: Reach level 6 to unlock"));
    EXPECT_TRUE(log.Contains("[UIToast] Error: Calm down, it's coming soon!"));
    EXPECT_EQ(setup->selectLevelState, SelectLevelState::ModeSelect);
    EXPECT_TRUE(modes()->isShow);
    EXPECT_FALSE(themes()->gameObject()->activeSelf());
    // The tapped tile carries the highlight, even locked; only one at a time.
    EXPECT_TRUE(Tile(ModeOption::CommingSoon)->activeImg->activeSelf());
    EXPECT_FALSE(Tile(ModeOption::Dual)->activeImg->activeSelf());
    EXPECT_FALSE(gm->_isOnRace);
}

TEST_F(RaceSetup, EachNewlyOpenedModeIsAnnouncedOnceOneShowAtATime) {
    ASSERT_NO_FATAL_FAILURE(BootAt(9));  // Dual and Endless are open, neither announced yet
    // The capture starts before the set-up opens, because opening is what makes the announcement.
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    EXPECT_EQ(log.Count("Unlock Endless mode!"), 1u);
    // Matches the announcement of either mode; a total of 1 beside the Endless line means that
    // Dual was not announced in the same show.
    EXPECT_EQ(log.Count("mode!"), 1u);
    EXPECT_TRUE(dm->GetTutorialStatus(TutorialID::UnlockEndless));
    // Dual's status stays unset, which leaves it for the next opening.
    EXPECT_FALSE(dm->GetTutorialStatus(TutorialID::UnlockDual));
    Run(1);
    EXPECT_FLOAT_EQ(Tile(ModeOption::Endless)->transform()->localScale().x, 1.0f);  // bounced back in

    setup->OnBack();
    Run(1.5f);
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    EXPECT_EQ(log.Count("Unlock Dual mode!"), 1u);
    setup->OnBack();
    Run(1.5f);
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    // The third opening adds nothing: the total stays at Endless plus Dual.
    EXPECT_EQ(log.Count("mode!"), 2u);
}

TEST_F(RaceSetup, ModesAreOrderedByUnlockLevelOnceRemoteConfigurationHasArrived) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1));
    using M = ModeOption;
    // Without remote configuration the levels must not move the tiles. Endless 2, Dual 6 and
    // Challenge 12 would sort Dual before Challenge, yet Challenge is expected in front of it.
    dm->firebaseRemoteLoaded = false;
    dm->_gameConfig.levelUnlockEndless = 2;
    modes()->OnShowStart();
    EXPECT_EQ(Order(), (std::vector<M>{M::Mission, M::Endless, M::Challenge, M::Dual, M::CommingSoon}));

    struct Case {
        int challenge, endless, dual;
        std::vector<M> order;
    };
    // Mission stays first and CommingSoon last whatever the levels; only the three between them
    // move. In the second row Endless 2, Dual 4 and Challenge 9 give that order.
    const Case cases[] = {
        {3, 5, 8, {M::Mission, M::Challenge, M::Endless, M::Dual, M::CommingSoon}},
        {9, 2, 4, {M::Mission, M::Endless, M::Dual, M::Challenge, M::CommingSoon}},
        // Equal levels share a place; the last placed, Challenge, ends in front.
        {5, 5, 5, {M::Mission, M::Challenge, M::Endless, M::Dual, M::CommingSoon}},
    };
    dm->firebaseRemoteLoaded = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        dm->_gameConfig.levelUnlockChallenge = c.challenge;
        dm->_gameConfig.levelUnlockEndless = c.endless;
        dm->_gameConfig.levelUnlockDual = c.dual;
        // The sort is done once and then held by this flag, so each row has to clear it to be
        // sorted afresh.
        modes()->isReArrangeDone = false;
        modes()->OnShowStart();
        EXPECT_EQ(Order(), c.order);
    }
    // Once per run: later configuration leaves the order alone.
    dm->_gameConfig.levelUnlockDual = 1;
    // The flag is still set from the last row. A new sort would bring Dual, now at 1, in front of
    // Challenge and Endless at 5.
    modes()->OnShowStart();
    EXPECT_EQ(Order(), cases[2].order);
}

TEST_F(RaceSetup, TheSetUpWritesModeThemeAndWayThenTheRaceStartsInThem) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    // Set before the set-up opens, so that the preselected tile can be told from the one tapped
    // later.
    gm->currentTheme = ThemeOption::Sunset;
    ASSERT_NO_FATAL_FAILURE(OpenSetup());
    modes()->OnSelectMode(Tile(ModeOption::Challenge));
    EXPECT_EQ(gm->currentMode, ModeOption::Challenge);
    EXPECT_EQ(setup->selectLevelState, SelectLevelState::ThemeSelect);
    ASSERT_TRUE(RunUntil([&] { return themes()->isShow; }, 3));
    Run(0.5f);
    // The current theme comes preselected.
    EXPECT_TRUE(ThemeTile(ThemeOption::Sunset)->activeImg->activeSelf());
    themes()->OnSelectTheme(ThemeTile(ThemeOption::Night));
    EXPECT_FALSE(ThemeTile(ThemeOption::Sunset)->activeImg->activeSelf());
    EXPECT_EQ(gm->currentTheme, ThemeOption::Night);
    // Choosing a theme only records it; the race starts with the choice of way.
    EXPECT_FALSE(gm->_isOnRace);

    // Both captures must be in place before the way is tapped, since the ignored second start and
    // the start event follow from those taps.
    LogCapture log;
    AnalyticsCapture analytics;
    themes()->OnSelectWay(true);
    themes()->OnSelectWay(true);  // a second tap reaches the race start, which ignores it
    EXPECT_TRUE(gm->isOneWay);
    EXPECT_TRUE(themes()->isOneWay());
    // One icon serves both ways: it is moved under the button of the chosen one.
    EXPECT_EQ(themes()->selectWayIcon->transform()->parent(), themes()->oneWayBtn->transform());
    EXPECT_TRUE(gm->_isOnRace);
    ASSERT_NO_FATAL_FAILURE(RunToLive());
    EXPECT_EQ(log.Count("OnRace while a race is being started; ignored"), 1u);
    EXPECT_EQ(race()->currentMode, ModeOption::Challenge);
    std::string scene = SceneManager::GetActiveScene().name();
    // The loaded scene's name shows that Night, not the earlier Sunset, reached the race.
    EXPECT_TRUE(scene.ends_with("_night")) << scene;
    // Fatal because the next line reads the first event; exactly one also shows that the second
    // tap reported no start of its own.
    ASSERT_EQ(analytics.Count("Level_all_start"), 1u);
    EXPECT_TRUE(analytics.Named("Level_all_start")[0].Get("level_id").ends_with("_Challenge"));
}

} // namespace
