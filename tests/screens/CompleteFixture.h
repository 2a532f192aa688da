#pragma once
// The race-complete screen as the main scene builds it, headless on the virtual clock:
// the loaded hub, a 1920x1080 canvas with the UI manager, the toast and the screen from
// its scene factory, the ads hub (rewards are raised by hand), the scene swapper with a
// garage and race scenes, and the game manager in a race.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/SceneHelper.h"
#include "foundation/ui/UIManager.h"
#include "scenes/CompleteScreenBuilder.h"
#include "scenes/WidgetBuilders.h"
#include "screens/UIGiftBox.h"
#include "screens/pupComplete.h"
#include "services/ads/AdsController.h"
#include "tests/foundation/HubFixture.h"

#include <string>

namespace completefixture {

struct QuietGameManager : GameManager {
    void Start() override {}
};

class CompleteTest : public hubfixture::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The preferences of this test's folder, whatever an earlier test of the
        // process left them bound to.
        engine::PlayerPrefs::Load(dir_);
        ASSERT_NO_FATAL_FAILURE(Load());
        Build();
    }
    void TearDown() override {
        engine::Canvas::SetScreenSizeOverride({0, 0});
        HubTest::TearDown();
    }
    // The scene objects on the current run's engine.
    void Build() {
        using namespace engine;
        Canvas::SetScreenSizeOverride({1920, 1080});
        for (const char* n : {"gara", "city_day", "city_night", "city_sunset", "city_rain", "desert_day"})
            SceneManager::AddToBuildList(n, [](Scene s) { GameObject::Create("root of " + s.name()); });
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        ui = root->AddComponent<UIManager>();
        screen = CompleteScreenBuilder::Build(ui, root->transform());
        WidgetBuilders::BuildToast(root->transform());
        ads = GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
        GameObject::Create("SceneHelper")->AddComponent<SceneHelper>();
        gm = GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        gm->dataManager = hub_;
        gm->_uiManager = ui;
        gm->_sceneRaceList = {"city"};
        engine_->RunFrame(1.0f / 60);
        SequenceHandle start = ui->StartSequence(ui->OnStartGame(hub_, gm));
        Run(1.2f);
        ASSERT_TRUE(start.IsDone());
        gm->_isOnRace = true;
    }
    void Run(float seconds) { engine_->RunSeconds(seconds, 60); }
    void ShowScreen() { ui->SetUIActive(UIGameState::Complete); }
    void Reward(Pelko::ADTYPE type) { ads->OnRewardComplete.Invoke(type); }
    static void SetProgress(int value) { engine::PlayerPrefs::SetInt(UIGiftBox::kProcessKey, value); }
    static int Progress() { return engine::PlayerPrefs::GetInt(UIGiftBox::kProcessKey, -1); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "(none)"; }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    bool ButtonsShown() const {
        return Shown(screen->homeBtn.get()) && Shown(screen->nextBtn.get()) && Shown(screen->watchAdsBtn.get());
    }
    UIGiftBox* Gift() const { return screen->uIGiftBox.get(); }

    UIManager* ui = nullptr;
    pupComplete* screen = nullptr;
    Pelko::AdsController* ads = nullptr;
    GameManager* gm = nullptr;
};

} // namespace completefixture
