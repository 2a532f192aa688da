// The level car's gift in the garage at the level that also opens a mode: the mode's
// set-up waits for the gift, and the gift never stays up over the race it leads to.
#include "tests/app/SetupRun.h"

namespace {

class LevelGift : public setuprun::SetupRun {
protected:
    PopupGift* Gift() { return ui->popupGift.get(); }
    bool GiftUp() { return Gift() && Gift()->isShow; }
};

TEST_F(LevelGift, RacingWithTheNewCarLeavesNoGiftOverTheRace) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    ASSERT_TRUE(RunUntil([&] { return GiftUp(); }, 5)) << "the level car's gift";
    Run(1.0f);
    EXPECT_FALSE(modes()->isShow) << "no set-up screen under the gift";
    Gift()->OnMainAction();  // race with it now
    ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Ingame; }, 20));
    Run(2.0f);
    EXPECT_FALSE(GiftUp());
    EXPECT_FALSE(Gift()->gameObject()->activeInHierarchy()) << "the gift over the race";
    EXPECT_FALSE(modes()->isShow);
}

TEST_F(LevelGift, ClosingTheGiftLetsTheLevelOpenItsMode) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    ASSERT_TRUE(RunUntil([&] { return GiftUp(); }, 5)) << "the level car's gift";
    Gift()->OnCloseAction();
    EXPECT_TRUE(RunUntil([&] { return modes()->isShow; }, 3)) << "the unlocked mode's set-up after the gift";
    EXPECT_FALSE(GiftUp());
}

TEST_F(LevelGift, ARaceStartedPastTheGiftTakesTheGiftAway) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    ASSERT_TRUE(RunUntil([&] { return GiftUp(); }, 5)) << "the level car's gift";
    gm->OnRace();
    ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Ingame; }, 20));
    Run(1.0f);
    EXPECT_FALSE(GiftUp());
    EXPECT_FALSE(Gift()->gameObject()->activeInHierarchy()) << "the gift over the race";
}

} // namespace
