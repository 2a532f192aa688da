#pragma once
// The daily, wheel and first-run popups as the main scene builds them, over a loaded
// data hub on the shipped catalogue, in a data folder of the test's own; the UTC clock
// is fixed by the test.
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/app/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "scenes/DailyScreenBuilder.h"
#include "scenes/FirstRunScreenBuilder.h"
#include "scenes/UiFactory.h"
#include "sdk/localization/Localization.h"
#include "tests/foundation/HubFixture.h"

namespace popupfixture {

// The app-flow manager without its start-up sequence: the tests drive its checks.
struct QuietGameManager : GameManager {
    void Start() override {}
};

inline engine::DateTime Utc(int y, int mo, int d, int h = 12, int mi = 0) {
    engine::DateTime out;
    EXPECT_TRUE(engine::DateTime::TryCreate(y, mo, d, h, mi, 0, engine::DateTimeKind::Utc, out));
    return out;
}

class PopupTest : public hubfixture::HubTest {
protected:
    void SetUp() override {
        engine::Clock::SetUtcNowOverride(Utc(2026, 3, 10));
        HubTest::SetUp();
        sdk::Localization::Instance().Reload();
        engine::Canvas::SetScreenSizeOverride({1920, 1080});
        ASSERT_NO_FATAL_FAILURE(Load());
        engine::Transform* canvas = UiFactory::MakeCanvas("Canvas", 0)->transform();
        engine::GameObject* manager = engine::GameObject::Create("UIManager");
        manager->transform()->SetParent(canvas, false);
        ui = manager->AddComponent<UIManager>();
        DailyScreenBuilder::Build(ui, canvas);
        FirstRunScreenBuilder::Build(ui, canvas);
        FirstRunScreenBuilder::BuildRate(ui, canvas);
        gm = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        gm->dataManager = hub_;
        gm->_uiManager = ui;
    }
    void TearDown() override {
        engine::Canvas::SetScreenSizeOverride({0, 0});
        engine::Clock::ResetOverrides();
        HubTest::TearDown();
        sdk::Localization::Instance().Reload();
    }
    // `seconds` of frames at 60 fps.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine_->RunFrame(1.0f / 60.0f);
    }

    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

} // namespace popupfixture
