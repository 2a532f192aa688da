// The weekly event screen on the shipped ladder: rung faces by status and position, the
// window by the clock, claims that survive a crash, the loss lock and its skip, and the
// race path in and out of the car picker.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "screens/SelectCarEvent.h"
#include "screens/UIEventInfor.h"
#include "screens/UIEventItem.h"
#include "screens/UILoseEventListener.h"
#include "tests/screens/EventFixture.h"

using namespace engine;
using eventfixture::At;

namespace {

// FaceFor is called without a hub or a screen, so the rule is pinned apart from any layout. A rung
// below the current one has been won and shows its claim flag both during the event and after it;
// the current rung opens only while the event runs, and before the start even a rung below the
// current one is locked.
TEST(EventRungFace, ByStatusAndPositionOnTheLadder) {
    using S = EventStatus;
    using F = ItemStatus;
    struct Case {
        S status;
        int index, current;
        bool claimed, hasFlag;
        F face;
    } cases[] = {
        {S::Coming, 1, 3, false, true, F::LOCK},       {S::Coming, 3, 3, false, true, F::LOCK},
        {S::Happenning, 1, 3, false, true, F::CANCLAIM}, {S::Happenning, 2, 3, true, true, F::CLAIMED},
        {S::Happenning, 3, 3, false, true, F::ACTIVE},  {S::Happenning, 4, 3, false, true, F::LOCK},
        {S::Ended, 2, 3, false, true, F::CANCLAIM},     {S::Ended, 2, 3, true, true, F::CLAIMED},
        {S::Ended, 3, 3, false, true, F::LOCK},         {S::Ended, 5, 3, false, true, F::LOCK},
        // A rung past the claim flags never opens, not even as the one to race.
        {S::Happenning, 33, 40, false, false, F::LOCK}, {S::Happenning, 33, 33, false, false, F::LOCK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIEventItem::FaceFor(c.status, c.index, c.current, c.claimed, c.hasFlag), c.face)
            << ToString(c.status) << " rung " << c.index << " at " << c.current;
}

using EventLadder = eventfixture::EventTest;

// The wall clock moves only through SetNow, so the countdown can be compared to the exact second
// however many frames ShowPopup runs.
TEST_F(EventLadder, TheWindowByTheClockRefillsTheLadderAtEachChange) {
    Start();
    hub_->_gameData.currentLevelEvent = 2;
    // Window subtracts its first span from now, so a negative one puts the start ahead: at
    // 12:00:00 the start becomes 12:01:00 and the end 12:03:00, which gives the countdown of one
    // minute below.
    Window(-TimeSpan::FromMinutes(1), TimeSpan::FromMinutes(3), EventStatus::Coming);
    ShowPopup();
    UIEventInfor* info = popup->eventInfor.get();
    EXPECT_EQ(info->timeString->text(), "It's coming!");
    EXPECT_EQ(info->eventName->text(), "Weekly Cup");
    EXPECT_EQ(info->totalGold->text(), "33000");
    EXPECT_EQ(info->totalCar->text(), "1");
    EXPECT_EQ(info->eventCountText->text(), "00:01:00");
    for (auto& rung : popup->uiList) EXPECT_EQ(rung->itemStatus, ItemStatus::LOCK);

    SetNow(At(2026, 3, 10, 12, 1, 1));  // the start passes
    // Nothing is refilled by hand here. The game manager moves the status during these frames, and
    // the open popup has to follow with new faces, texts and current rung.
    Frames(2);
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Happenning);
    EXPECT_EQ(info->timeString->text(), "Remaining:");
    EXPECT_EQ(Rung(1)->itemStatus, ItemStatus::CANCLAIM);
    EXPECT_EQ(Rung(2)->itemStatus, ItemStatus::ACTIVE);
    EXPECT_EQ(Rung(2)->claimText->text(), "LET RACE!");
    EXPECT_EQ(Rung(3)->claimText->text(), "Event 3");
    EXPECT_EQ(popup->currentItem.get(), Rung(2));
    EXPECT_TRUE(info->customForEvent.at(0)->activeSelf());

    // The clock lands exactly on the end, so this step also fixes the boundary: 12:03:00 itself
    // already counts as ended.
    SetNow(At(2026, 3, 10, 12, 3));  // the end passes
    Frames(2);
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Ended);
    EXPECT_EQ(info->eventCountText->text(), "Event ended!");
    EXPECT_EQ(Rung(2)->itemStatus, ItemStatus::LOCK) << "the rung that was to be raced closes";
    EXPECT_EQ(Rung(1)->itemStatus, ItemStatus::CANCLAIM) << "a won rung can still be claimed";
    EXPECT_FALSE(info->customForEvent.at(0)->activeSelf());

    // A new week starts the ladder again: rung 1 to race, nothing claimed.
    hub_->eventClaimSaveDatas[0] = true;
    // A remote event number one above the saved count is what CheckNewEvent takes for a new week.
    // The level was 2 and rung 1 was flagged as claimed, so rung 1 can turn ACTIVE only if the
    // level went back to 1.
    hub_->_currentEventRemote = hub_->_gameData.currentEventCount + 1;
    hub_->CheckNewEvent();
    Running();
    popup->FillData();
    EXPECT_EQ(Rung(1)->itemStatus, ItemStatus::ACTIVE);
    EXPECT_EQ(Rung(2)->itemStatus, ItemStatus::LOCK);
}

// The cases are runs over one save: each StartRun and Start loads what the earlier claims wrote.
// Start also replaces the popup and manager pointers, so nothing taken from them before a restart
// may be used after it.
TEST_F(EventLadder, EachRungTypeIsPaidOnceAndStaysClaimedAfterACrash) {
    // Shipped ladder: 1 GOLD 1000, 3 SPIN 1, 4 DIMOND 10, 20 CAR (car 11).
    struct Case {
        int rung;
        std::function<int(const GameData&)> paid;
        int amount;
    } cases[] = {{1, [](const GameData& g) { return g.goldCollected; }, 1000},
                 {3, [](const GameData& g) { return g.freeSpin; }, 1},
                 {4, [](const GameData& g) { return g.diamondCollected; }, 10}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("rung " + std::to_string(c.rung));
        StartRun();
        Start();
        // The level is set in memory after each load. At 21, rungs 1 to 20 all lie below it and
        // count as won, so only their claim flags decide between CANCLAIM and CLAIMED.
        hub_->_gameData.currentLevelEvent = 21;  // every rung raced
        Running();
        ShowPopup();
        const int before = c.paid(hub_->_gameData);
        ASSERT_EQ(Rung(c.rung)->itemStatus, ItemStatus::CANCLAIM);
        Rung(c.rung)->OnClamClick();
        EXPECT_EQ(c.paid(hub_->_gameData), before + c.amount);
        EXPECT_EQ(Rung(c.rung)->itemStatus, ItemStatus::CLAIMED);
        // The claim flag is the only guard against paying twice, since the rung stays below the
        // current level. The amount is compared again because a face that looks right would not
        // show a second grant.
        Rung(c.rung)->OnClamClick();
        EXPECT_EQ(c.paid(hub_->_gameData), before + c.amount) << "a second tap finds the claimed face";

        // The run dies right after the claim: the file holds the grant and the flag.
        GameData saved = SavedRecord();
        // No frame runs between the tap and this read, so the claim itself must have written the
        // file. Rung n uses bit n - 1: rung 3 is checked with 1 << 2, which is 4.
        EXPECT_EQ(c.paid(saved), before + c.amount);
        EXPECT_TRUE(saved.eventClaimSaveData & (1 << (c.rung - 1)));
    }

    // The car, whose grant does not save by itself.
    StartRun();
    Start();
    hub_->_gameData.currentLevelEvent = 21;
    Running();
    ShowPopup();
    // Car numbers on the ladder count from 1 and the list from 0, so car 11 is entry 10.
    CarModel& onyx = hub_->carDatas.listCars.at(10);
    ASSERT_EQ(onyx.unlockType, UnlockType::Events);
    ASSERT_FALSE(onyx.isOwner);
    EXPECT_EQ(Rung(20)->rewardText->text(), onyx.name);
    Rung(20)->OnClamClick();
    EXPECT_TRUE(onyx.isOwner);
    EXPECT_EQ(hub_->CurrentCar(), &onyx);
    StartRun();
    Start();
    hub_->_gameData.currentLevelEvent = 21;
    Running();
    ShowPopup();
    // The car is looked up afresh because onyx refers to the list as it was before StartRun.
    EXPECT_TRUE(hub_->carDatas.listCars.at(10).isOwner);
    EXPECT_EQ(Rung(20)->itemStatus, ItemStatus::CLAIMED);
    // Rung 1 was claimed in the first case of the loop, several runs ago. Its face shows that
    // later claims and saves added their bits without dropping the older ones.
    EXPECT_EQ(Rung(1)->itemStatus, ItemStatus::CLAIMED);
}

TEST_F(EventLadder, ACarRungForACarWithoutACatalogueEntryGrantsNothing) {
    // The hook is set before StartRun so that the next load sees the changed row. Car 99 has no
    // entry in the catalogue, while level 2 below makes the rung a won one that can be tapped.
    authoring = [](DataManager& dm) { dm.eventDataBase.listDatas.at(0) = {"", 1, EventRewardType::CAR, 99, "", ""}; };
    StartRun();
    Start();
    hub_->_gameData.currentLevelEvent = 2;
    Running();
    ShowPopup();
    std::vector<bool> owned;
    for (auto& car : hub_->carDatas.listCars) owned.push_back(car.isOwner);
    Rung(1)->OnClamClick();
    // The rung is marked as claimed although nothing could be granted, so a bad row does not leave
    // a reward that can be tapped forever.
    EXPECT_EQ(Rung(1)->itemStatus, ItemStatus::CLAIMED);
    for (size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(hub_->carDatas.listCars[i].isOwner, owned[i]);
    EXPECT_TRUE(SavedRecord().eventClaimSaveData & 1) << "the claim is saved";
}

TEST_F(EventLadder, ALadderLongerThanTheClaimFlagsIsReportedAndItsTailStaysLocked) {
    authoring = [](DataManager& dm) {
        // The rows are copied first because push_back on the list being walked could move its
        // storage and break the loop.
        auto extra = dm.eventDataBase.listDatas;
        for (auto& rung : extra) dm.eventDataBase.listDatas.push_back(rung);  // 40 rungs on a 20-row table
        dm.eventDataBase.ForceData();
    };
    StartRun();
    // The capture has to exist before Start, because the report is made while the hub and screens
    // are set up. A count of one means it is not repeated for each of the rungs past the flags.
    LogCapture log;
    Start();
    EXPECT_EQ(log.Count("claim flags; the rungs past them stay locked"), 1u);
    // Level 25 covers both ways past the flags: rung 21 is below it and would be claimable, and
    // rung 25 equals it and would be the one to race. Rung 20 has the last flag and still opens.
    hub_->_gameData.currentLevelEvent = 25;
    Running();
    ShowPopup();
    ASSERT_EQ(popup->uiList.size(), 40u);
    EXPECT_EQ(Rung(20)->itemStatus, ItemStatus::CANCLAIM);
    EXPECT_EQ(Rung(21)->itemStatus, ItemStatus::LOCK);
    EXPECT_EQ(Rung(25)->itemStatus, ItemStatus::LOCK);
    Rung(22)->OnClamClick();  // nothing to claim, nothing to index
    EXPECT_EQ(Rung(22)->itemStatus, ItemStatus::LOCK);
}

// The lock is held by two values: lastLoseEvent, which here stores the moment the lock ends, and
// canPlayEvent, which follows it when frames run.
TEST_F(EventLadder, TheLossLockCountsDownOnTheActiveRungAndASkipAdLiftsIt) {
    Start();
    hub_->_gameData.currentLevelEvent = 3;
    Running();
    hub_->canPlayEvent = false;
    hub_->_gameData.lastLoseEvent = Now().AddMinutes(3);
    ShowPopup();
    UILoseEventListener* lock = popup->loseEventListener.get();
    // At 12:00:00.400 the lock, due to end at 12:03:00, has 2 minutes 59.6 seconds left. The text
    // must read 00:02:59, so fractions are cut off and not rounded up to 00:03:00.
    SetNow(At(2026, 3, 10, 12, 0, 0) + TimeSpan::FromMilliseconds(400));
    Frames(1);
    EXPECT_EQ(Rung(3)->claimText->text(), "00:02:59");
    EXPECT_EQ(lock->eventCountText->text(), "00:02:59");
    EXPECT_TRUE(lock->deActiveObject->activeSelf());
    EXPECT_FALSE(lock->activeObject->activeSelf());

    Rung(3)->OnClamClick();
    EXPECT_EQ(popup->currentState, UIEventState::Home) << "the locked rung does not race";

    // Another screen's reward leaves the lock alone.
    Pelko::AdsController::instance()->OnRewardComplete.Invoke(Pelko::ADTYPE::SkipEventTimerOnLose);
    EXPECT_NE(hub_->_gameData.lastLoseEvent, DateTime::MinValue);
    // Every listener on the ads hub hears each reward and must check its type. This type belongs
    // to the ladder screen; the one before it belongs to the result screen.
    Pelko::AdsController::instance()->OnRewardComplete.Invoke(Pelko::ADTYPE::SkipEventTimerGara);
    EXPECT_EQ(hub_->_gameData.lastLoseEvent, DateTime::MinValue);
    EXPECT_EQ(SavedRecord().lastLoseEvent, DateTime::MinValue) << "the ad's effect is saved at once";
    EXPECT_EQ(popup->currentState, UIEventState::Selectcar) << "and the race path goes on";
    // The reward only clears the time. The countdown needs a frame to notice that, set
    // canPlayEvent again and swap the buttons back.
    Frames(1);
    EXPECT_TRUE(hub_->canPlayEvent);
    EXPECT_EQ(Rung(3)->claimText->text(), "LET RACE!");
    EXPECT_TRUE(lock->activeObject->activeSelf());
    EXPECT_FALSE(lock->deActiveObject->activeSelf());
}

TEST_F(EventLadder, ALockTickWithNoRungToRaceChangesNothing) {
    Start();
    Window(-TimeSpan::FromHours(1), TimeSpan::FromDays(1), EventStatus::Coming);
    ShowPopup();
    ASSERT_FALSE(popup->currentItem);
    // The handler is called directly, with two minutes left, because it normally writes the
    // countdown on the current rung. Before the event there is none, so it must cope with an empty
    // currentItem and leave every label as it was.
    popup->loseEventListener->OnUpdateEventTimer(false, TimeSpan::FromMinutes(2));
    for (auto& rung : popup->uiList) EXPECT_EQ(rung->claimText->text(), "Event " + std::to_string(rung->data.index));
}

TEST_F(EventLadder, RacePathGoesThroughThePickerAndOnlyIntoARunningEvent) {
    Start();
    hub_->_gameData.currentLevelEvent = 2;
    Running();
    ShowPopup();
    SelectCarEvent* picker = popup->selectCarEvent.get();

    // OnRaceClick has two steps chosen by currentState: from Home it opens the picker, and from
    // Selectcar it starts the race.
    popup->OnRaceClick();
    Frames(30);
    EXPECT_EQ(popup->currentState, UIEventState::Selectcar);
    EXPECT_FALSE(popup->eventInfor->gameObject()->activeSelf());
    ASSERT_TRUE(picker->gameObject()->activeSelf());
    ASSERT_TRUE(picker->_currentCar) << "showing the picker chooses its first car";
    EXPECT_EQ(picker->GetCurrentCarModel()->unlockType, UnlockType::Events);
    popup->OnBack();
    EXPECT_EQ(popup->currentState, UIEventState::Home);
    EXPECT_TRUE(popup->eventInfor->gameObject()->activeSelf());
    EXPECT_FALSE(picker->_currentCar) << "hiding the picker forgets its choice";
    // With no choice made, the picker falls back to the first car in its list, so a caller still
    // gets a car.
    EXPECT_EQ(picker->GetCurrentCarModel(), picker->_uISelectCarList.at(0)->carData());

    // The window closes while the picker is open: no race, the ladder shows what is left.
    popup->OnRaceClick();
    Frames(30);
    // No frame runs between this change and the press, as the game manager would work out the
    // status again from the window, which is still open.
    hub_->currentEventStatus = EventStatus::Ended;
    // The serial goes up with each race started, so comparing it tells whether a race began even
    // if the mode looks the same.
    const unsigned serial = gm->raceSerial();
    {
        LogCapture log;
        popup->OnRaceClick();
        EXPECT_TRUE(log.Contains("[UIToast] Error: Event ended!"));
    }
    EXPECT_EQ(gm->raceSerial(), serial);
    EXPECT_EQ(popup->currentState, UIEventState::Home);
    EXPECT_EQ(Rung(2)->itemStatus, ItemStatus::LOCK);

    Running();
    popup->OnRaceClick();
    Frames(30);
    popup->OnRaceClick();
    EXPECT_EQ(gm->currentMode, ModeOption::Event);
    EXPECT_EQ(gm->raceSerial(), serial + 1);
    EXPECT_EQ(hub_->currentCarEvent(), picker->GetCurrentCarModel());
}

TEST_F(EventLadder, WithoutAnEventCarThereIsNoRace) {
    authoring = [](DataManager& dm) {
        for (auto& car : dm.cars.listCars)
            if (car.unlockType == UnlockType::Events) car.unlockType = UnlockType::Gold;
    };
    StartRun();
    Start();
    Running();
    ShowPopup();
    popup->OnRaceClick();
    Frames(30);
    const unsigned serial = gm->raceSerial();
    // Capturing starts after the first press, so both messages must come from the second one,
    // which would otherwise start the race.
    LogCapture log;
    popup->OnRaceClick();
    EXPECT_TRUE(log.Contains("[UIPopupEvent] no car is won in events"));
    EXPECT_TRUE(log.Contains("[UIToast] Error: No event car to race!"));
    EXPECT_EQ(gm->raceSerial(), serial);
}

} // namespace
