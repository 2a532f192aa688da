#pragma once
// The event screens on a loaded data hub: the shipped catalogue, ladder and tables, the
// screens built by the game's own builder on a 1920x1080 canvas, a game manager that
// advances the event window each frame (without its start-up sequence), the ads hub,
// the toast, and the wall clock held by the test.
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "foundation/app/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "scenes/EventScreenBuilder.h"
#include "scenes/UiFactory.h"
#include "screens/UIEventItem.h"
#include "screens/UIPopupEvent.h"
#include "screens/UIPopupResultEvent.h"
#include "services/ads/AdsController.h"
#include "tests/foundation/HubFixture.h"

namespace eventfixture {

struct QuietGameManager : GameManager {
    void Start() override {}
};

inline engine::DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    engine::DateTime out;
    EXPECT_TRUE(engine::DateTime::TryCreate(y, mo, d, h, mi, s, engine::DateTimeKind::Utc, out));
    return out;
}

class EventTest : public hubfixture::HubTest {
protected:
    void SetUp() override {
        engine::Clock::SetLocalOffsetOverride(engine::TimeSpan::Zero);
        SetNow(At(2026, 3, 10));
        HubTest::SetUp();
    }
    void TearDown() override {
        engine::Canvas::SetScreenSizeOverride({0, 0});
        HubTest::TearDown();
        engine::Clock::ResetOverrides();
    }

    void SetNow(engine::DateTime utc) { engine::Clock::SetUtcNowOverride(utc); }
    static engine::DateTime Now() { return engine::DateTime::Now(); }

    // Loads the hub, then builds the screens and the managers around it.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(Load());
        engine::Canvas::SetScreenSizeOverride({1920, 1080});
        engine::Canvas* canvas = UiFactory::MakeCanvas("UICanvas", 0);
        ui = canvas->gameObject()->AddComponent<UIManager>();
        engine::GameObject::Create("Toast")->AddComponent<UIToast>();
        engine::GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
        gm = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        gm->dataManager = hub_;
        gm->_uiManager = ui;
        EventScreenBuilder::Build(ui, canvas->transform());
        popup = ui->popupEvent.get();
        result = ui->uIeventResult.get();
        popup->OnInit(ui, hub_);
    }

    // The week's window around now, as remote configuration sets it.
    void Window(engine::TimeSpan fromStart, engine::TimeSpan toEnd, EventStatus status) {
        hub_->_gameConfig.startEventTimer = Now() - fromStart;
        hub_->_gameConfig.eventEndTimer = Now() + toEnd;
        hub_->currentEventStatus = status;
    }
    void Running() { Window(engine::TimeSpan::FromHours(1), engine::TimeSpan::FromDays(2), EventStatus::Happenning); }

    void ShowPopup() {
        popup->OnStartShow();
        popup->Show();
        Frames(40);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(1.0f / 60.0f);
    }
    UIEventItem* Rung(int index) { return popup->uiList.at(static_cast<size_t>(index - 1)).get(); }

    UIManager* ui = nullptr;
    QuietGameManager* gm = nullptr;
    UIPopupEvent* popup = nullptr;
    UIPopupResultEvent* result = nullptr;
};

} // namespace eventfixture
