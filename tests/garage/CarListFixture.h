#pragma once
// A run of the game on the shipped catalogue with the garage screen, the screens around
// it (gift, event popup), the toast and the ads hub, shown as the start-up shows it; each
// run has a data folder of its own, so NextRun reads back what the last one saved.
#include "tests/foundation/HubFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "garage/CarGarage.h"
#include "garage/CarInfor.h"
#include "garage/UISelectCar.h"
#include "garage/pupGarage.h"
#include "scenes/GarageScreenBuilder.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/UiFactory.h"
#include "scenes/WidgetBuilders.h"
#include "services/ads/AdsController.h"

namespace carlisttest {

// The shipped cars used here, by id.
enum Car { Sparrow = 1, Marlin = 2, Cinder = 3, Aurora = 5, Bolt = 6, Zephyr = 7, Tempest = 8, Onyx = 11 };

class CarListTest : public hubfixture::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load());
        BuildGarage();
    }
    void TearDown() override {
        pupGarage::checkIngame = false;
        HubTest::TearDown();
    }

    void BuildGarage() {
        using engine::GameObject;
        ads = GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
        // For the purchase handler only: its start-up flow stays off (the test runs it).
        GameObject::Create("GameManager")->AddComponent<GameManager>()->SetEnabled(false);
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        engine::Canvas* canvas = UiFactory::MakeCanvas("UICanvas", 0);
        ScreenBuilders::BuildScreens(ui, canvas->transform());
        toast = WidgetBuilders::BuildToast(canvas->transform());
        garage = GarageScreenBuilder::Build(canvas->transform());
        ui->gameStatesUI[UIGameState::Garage] = garage;
        garage->StartGame();
        ui->SetUIActive(UIGameState::Garage);
        Run(1.0f);  // slid in; the list has selected the player's car
        list = garage->carGarage.get();
        ASSERT_NE(list, nullptr);
    }

    void Run(float seconds) { engine_->RunSeconds(seconds); }
    CarModel* car(int id) { return &hub_->carDatas.listCars[static_cast<size_t>(id - 1)]; }
    UISelectCar* cell(int id) { return list->cells()[static_cast<size_t>(id - 1)].get(); }
    void Tap(int id) {
        cell(id)->selectCarBtn->onClick.Invoke();
        Run(0.1f);
    }
    void Reward(Pelko::ADTYPE type = Pelko::ADTYPE::ClaimCarGara) { ads->OnRewardComplete.Invoke(type); }
    std::string Toast() const { return toast->gameObject()->activeSelf() ? toast->message->text() : ""; }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

    Pelko::AdsController* ads = nullptr;
    UIManager* ui = nullptr;
    UIToast* toast = nullptr;
    pupGarage* garage = nullptr;
    CarGarage* list = nullptr;
};

} // namespace carlisttest
