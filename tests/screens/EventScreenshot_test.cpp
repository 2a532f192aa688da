// Under a display (Xvfb in CI): the event screen with every rung face, the locked
// screen with its skip offer, the event car picker, an event race with the rival's name
// and flag tag, and the event result with both rows. Checked loosely, by colour over
// areas of the frame and by what the widgets hold.
// TURBOLANE_SCREENS_SCREENSHOTS=DIR writes each frame there for a person to look at.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/PlayerHelper.h"
#include "screens/PlayerResultStats.h"
#include "screens/UIEventItem.h"
#include "screens/UIFakePlayer.h"
#include "screens/UIPopupEvent.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <functional>

using namespace engine;
using gamerun::Mean;
namespace fs = std::filesystem;

namespace {

bool Orange(Color c) { return c.r > 0.7f && c.r > c.b + 0.45f; }
bool Green(Color c) { return c.g > 0.5f && c.g > c.r + 0.25f && c.g > c.b + 0.2f; }

void Capture(Platform& platform, const char* name) {
    platform.Run(-1, 1.2f);
    if (const char* out = std::getenv("TURBOLANE_SCREENS_SCREENSHOTS"))
        Screenshot::WriteLastFrame(fs::path(out) / (std::string(name) + ".png"));
}

TEST(EventScreenshot, LadderPickerRaceTagAndResultRows) {
    gamerun::DataDir dir("event-shot");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 1.0f));
    UIManager* ui = UIManager::Instance();
    DataManager* dm = DataManager::Instance();
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(ui && dm && gm);
    // The week's window, as remote configuration would set it.
    dm->_gameConfig.startEventTimer = DateTime::Now().AddHours(-5);
    dm->_gameConfig.eventEndTimer = DateTime::Now().AddDays(2);
    dm->currentEventStatus = EventStatus::Happenning;
    dm->canPlayEvent = true;
    // Two rungs won this week: rung 1 claimed, rung 2 still to claim.
    dm->_gameData.currentLevelEvent = 3;
    dm->eventClaimSaveDatas.at(0) = true;

    ui->ShowEventPopup();
    Capture(*platform, "event_ladder");
    UIPopupEvent* popup = ui->popupEvent.get();
    ASSERT_TRUE(popup && popup->uiList.size() >= 4);
    const ItemStatus faces[] = {ItemStatus::CLAIMED, ItemStatus::CANCLAIM, ItemStatus::ACTIVE, ItemStatus::LOCK};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(popup->uiList[static_cast<size_t>(i)]->itemStatus, faces[i]) << "rung " << i + 1;
    EXPECT_EQ(popup->uiList[2]->claimText->text(), "LET RACE!");
    auto frame = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(Orange(Mean(*frame, 0.78f, 0.88f, 0.84f, 0.95f)));  // RACE, bottom right

    // Locked after a loss: the skip offer takes the race button's place.
    dm->canPlayEvent = false;
    dm->_gameData.lastLoseEvent = DateTime::Now().AddMinutes(3);
    ui->SetUIActive(UIGameState::Garage);
    platform->Run(-1, 1.2f);
    ui->ShowEventPopup();
    Capture(*platform, "event_locked");
    frame = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(Green(Mean(*frame, 0.78f, 0.88f, 0.84f, 0.95f)));  // the skip offer
    EXPECT_EQ(popup->uiList[2]->claimText->text().substr(0, 6), "00:02:");
    dm->_gameData.lastLoseEvent = DateTime::MinValue;
    platform->Run(-1, 0.2f);
    EXPECT_TRUE(dm->canPlayEvent);

    popup->OnRaceClick();
    Capture(*platform, "event_picker");
    EXPECT_EQ(popup->currentState, UIEventState::Selectcar);

    popup->OnRaceClick();  // into the race
    UIFakePlayer* tag = nullptr;
    for (int i = 0; i < 40 && !(tag && tag->gameObject()->activeInHierarchy()); ++i) {
        platform->Run(-1, 0.5f);
        tag = FindObjectOfType<UIFakePlayer>(true);
    }
    ASSERT_TRUE(tag && tag->gameObject()->activeInHierarchy()) << "the rival's tag shows in the race";
    platform->Run(-1, 4.0f);
    Capture(*platform, "event_race");
    EXPECT_FALSE(tag->displayName->text().empty());
    EXPECT_NE(tag->displayName->text(), "PLAYER123") << "a name from the names list";
    ASSERT_TRUE(tag->avatar);
    EXPECT_TRUE(tag->avatar->sprite) << "the rival's flag picture";

    PlayerResultStats player(1, "Pelko12345", 61.5f, PlayerHelper::playerFlag);
    PlayerResultStats rival(2, gm->aiFakeInfor.aiPlayerName, 64.25f, gm->aiFakeInfor.aiPlayerFlag);
    ui->OnPrepareCompleteEvent(true, player, rival, 3);
    ui->SetUIActive(UIGameState::EventResult);
    Capture(*platform, "event_result");
    frame = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    // The winner's row is highlighted, the rival's plain; both carry their names.
    EXPECT_TRUE(Orange(Mean(*frame, 0.55f, 0.47f, 0.65f, 0.53f)));
    EXPECT_FALSE(Orange(Mean(*frame, 0.55f, 0.6f, 0.65f, 0.66f)));
    platform->Shutdown();
}

} // namespace
