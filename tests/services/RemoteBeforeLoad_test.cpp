// The remote values may be applied before the data hub has loaded: the load then keeps
// the event status and starts the remote week's event.
#include "tests/foundation/HubFixture.h"

namespace {

using RemoteBeforeLoad = hubfixture::HubTest;

TEST_F(RemoteBeforeLoad, TheLoadKeepsTheStatusAndStartsTheRemoteWeek) {
    hub_->currentEventStatus = EventStatus::Happenning;  // as the apply step leaves it
    hub_->_currentEventRemote = 3;
    hub_->firebaseRemoteLoaded = true;
    Load();
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Happenning);
    EXPECT_EQ(hub_->_gameData.currentEventCount, 3);
}

TEST_F(RemoteBeforeLoad, WithoutRemoteValuesTheLoadEndsTheEvent) {
    hub_->currentEventStatus = EventStatus::Happenning;
    Load();
    EXPECT_EQ(hub_->currentEventStatus, EventStatus::Ended);
}

} // namespace
