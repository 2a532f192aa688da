#include "scenes/MainSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/DebugManager.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/SceneHelper.h"
#include "foundation/data/Catalogue.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIToast.h"
#include "foundation/ui/BackKey.h"
#include "foundation/ui/UIManager.h"
#include "garage/pupGarage.h"
#include "race/camera/CurvedWorld.h"
#include "race/world/AIGameLevel.h"
#include "scenes/AdsSceneData.h"
#include "scenes/DailyScreenBuilder.h"
#include "scenes/FirstRunScreenBuilder.h"
#include "scenes/GarageScreenBuilder.h"
#include "scenes/ScreenBuilders.h"
#include "race/core/TutorialManager.h"
#include "scenes/TutorialOverlayBuilder.h"
#include "scenes/UiFactory.h"
#include "scenes/WidgetBuilders.h"
#include "sdk/localization/Localization.h"
#include "screens/PlayerHelper.h"
#include "services/ads/AdsController.h"
#include "services/analytics/FirebaseLogger.h"
#include "services/analytics/Tracking.h"
#include "services/consent/ATTHelper.h"
#include "services/consent/UMP.h"
#include "vehicle/audio/AudioListenerTarget.h"
#include "vehicle/audio/MusicManager.h"
#include "vehicle/audio/SoundServices.h"

using namespace engine;

namespace {

constexpr int kScreensSortingOrder = 0;
constexpr int kLoadingSortingOrder = 50;

template <typename T>
T* Manager(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

void BuildUi(UIManager* ui) {
    // Pointer and keyboard events for every canvas of the run.
    Manager<EventSystem>("EventSystem");
    Canvas* canvas = UiFactory::MakeCanvas("UICanvas", kScreensSortingOrder);
    ui->transform()->SetParent(canvas->transform(), false);
    Transform* c = canvas->transform();

    pupGarage* garage = GarageScreenBuilder::Build(c);
    ui->gameStatesUI[UIGameState::Garage] = garage;
    // The walkthroughs dim the garage; the popups that come with them stay above.
    ui->tutorialManager = TutorialOverlayBuilder::BuildGarage(c);

    FirstRunScreenBuilder::Build(ui, c);
    DailyScreenBuilder::Build(ui, c);

    // The race loop's screens and the HUD, then the popups drawn over them.
    ScreenBuilders::BuildIngame(ui, c);
    ScreenBuilders::BuildScreens(ui, c);

    Canvas* loadingCanvas = UiFactory::MakeCanvas("LoadingCanvas", kLoadingSortingOrder);
    ui->uILoading = WidgetBuilders::BuildLoadingScreen(loadingCanvas->transform());
    ui->uIToast = WidgetBuilders::BuildToast(loadingCanvas->transform());
}

} // namespace

void BuildMainScene(Scene) {
    // The text language of this run is the one kept in this data folder's preferences.
    sdk::Localization::Instance().Reload();
    auto* gm = Manager<GameManager>("GameManager");
    gm->garaScene = "gara";
    gm->defaultScene = "city";
    gm->sceneList = {"desert", "coast"};
    gm->eventSceneList = {"event_day"};
    // The opponents' flags: every country the player's own can be, and a few more.
    for (const std::string& code : PlayerHelper::TableCodes()) gm->aiFakeFlag.push_back("Flags/" + code);
    for (const char* code : {"GB", "BR", "CA", "MX", "IN", "AU", "NL", "AT", "CH", "IE"})
        gm->aiFakeFlag.push_back(std::string("Flags/") + code);
    gm->aiFakeSprite = "Flags/US";
    auto* data = Manager<DataManager>("DataManager");
    // The rival speed entries are scene data of the rival's level object; they also size
    // the hub's two draw-flag lists, so they are in place before the hub loads.
    auto* rivalLevel = Manager<AIGameLevel>("AIGameLevel");
    Catalogue authored;
    if (authored.Load()) rivalLevel->aiDiffRandomList = authored.aiDiffRandomList;
    rivalLevel->UseAuthoredCurves();
    Manager<SceneHelper>("SceneHelper");
    SoundServices::Build(Manager<MusicManager>("MusicManager"));
    Manager<AudioListenerTarget>("AudioListenerTarget");
    Manager<CurvedWorld>("CurvedWorld");
    auto* debug = Manager<DebugManager>("DebugManager");
    AdsSceneData::Author(*Manager<Pelko::AdsController>("AdsController"), data);
    Manager<Pelko::UMP>("UMP");
    Manager<ATTHelper>("ATTHelper");
    Manager<Tracking>("Tracking");
    Manager<FirebaseLogger>("FirebaseLogger");
    auto* ui = Manager<UIManager>("UIManager");
    ui->gameObject()->AddComponent<BackKey>();
    BuildUi(ui);
    WidgetBuilders::BuildTools(ui, debug);
}
