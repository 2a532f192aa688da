/*
 * Builds a screen showing the shared widgets and plays one scripted pass over them.
 * BuildWidgetsDemoScene makes the camera, two canvases, the widgets and some sample game data,
 * then hands three widgets to a WidgetsDemo component. From Start that component runs a coroutine
 * which calls one widget after another and sleeps in between, so its waits alone set the pace. The
 * loading screen gets its data hub and game manager during the build, ahead of the versus stage
 * that needs them.
 */
#include "drivers/WidgetsDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UICurrency.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "scenes/UiFactory.h"
#include "scenes/WidgetBuilders.h"

using namespace engine;

namespace {

const Color kAccent(1.0f, 0.62f, 0.12f, 1);

// Plays the stages one after the other.
class WidgetsDemo : public Component {
public:
    Ref<UILoading> loading;
    Ref<UIToast> toast;
    Ref<UICurrency> currency;

    void Start() override { StartSequence(Run()); }

private:
    // A widget is fetched from its Ref again after each wait instead of keeping a pointer across
    // the suspension, so one that has gone by then is skipped. The waits run regardless and add up
    // to 5.5 + 0.5 + 3 * 1.5 + 6 * 0.35 + 3 + 3 = 18.6 s.
    Sequence Run() {
        Log::Info("[WidgetsDemo] loading");
        if (UILoading* l = loading.get()) l->ShowLoading(nullptr, 5, 1, "", false);
        co_await Wait(5.5f);
        if (UILoading* l = loading.get()) l->HideLoading();
        co_await Wait(0.5f);
        Log::Info("[WidgetsDemo] toasts");
        if (UIToast* t = toast.get()) t->Toast("Nitro refilled!", true, ToastType::Notice, false, true, 1.2f);
        co_await Wait(1.5f);
        if (UIToast* t = toast.get()) t->Toast("NOT ENOUGH GOLD!", false, ToastType::Error, false, true, 1.2f);
        co_await Wait(1.5f);
        if (UIToast* t = toast.get()) t->Toast("Reach level 5 to unlock", true, ToastType::MuteSound, false, true, 1.2f);
        co_await Wait(1.5f);
        Log::Info("[WidgetsDemo] currency");
        // Rewards arriving one after the other, so the counters are seen counting.
        for (int i = 1; i <= 6; ++i) {
            if (UICurrency* c = currency.get()) {
                // Each step passes a larger total, not an increment: gold goes 25000, 50000 and so
                // on to 150000, diamonds 60, 120 and so on to 360.
                c->UpdateGoldValue(i * 25000);
                c->UpdateDiamondValue(i * 60);
            }
            co_await Wait(0.35f);
        }
        Log::Info("[WidgetsDemo] versus");
        if (UILoading* l = loading.get()) {
            // The versus event is switched on before ShowLoading, and switched off again only
            // after the closing HideLoading.
            l->UseLoadingEvent(true, ModeOption::Dual);
            l->ShowLoading(nullptr, 10, 0.8f, "", false);
        }
        co_await Wait(3.0f);
        if (UILoading* l = loading.get()) {
            l->FakePvp();
            l->SetProcess(nullptr, 2, 1, "");
        }
        co_await Wait(3.0f);
        if (UILoading* l = loading.get()) {
            l->HideLoading();
            l->UseLoadingEvent(false, ModeOption::None);
        }
        Log::Info("[WidgetsDemo] done");
    }
};

} // namespace

void BuildWidgetsDemoScene(Scene) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    Canvas* canvas = UiFactory::MakeCanvas("DemoCanvas", 0);
    canvas->gameObject()->AddComponent<UIManager>();
    RectTransform* backdrop = UiFactory::MakeFull("Backdrop", canvas->transform());
    backdrop->gameObject()->AddComponent<Image>()->color = Color(0.09f, 0.11f, 0.16f, 1);
    UiFactory::MakeLabel("Title", backdrop, "GARAGE", 96, {1600, 140}, {0, 300}, kAccent);

    // The top bar's counters.
    Image* bar = UiFactory::MakePanel("Currency", backdrop, Color(0.05f, 0.06f, 0.09f, 0.9f), {760, 100}, {520, 470});
    auto* currency = bar->gameObject()->AddComponent<UICurrency>();
    UiFactory::MakePanel("GoldIcon", bar->transform(), Color(1.0f, 0.8f, 0.2f, 1), {56, 56}, {-330, 0});
    currency->goldValueText = UiFactory::MakeLabel("Gold", bar->transform(), "0", 52, {300, 90}, {-150, 0});
    UiFactory::MakePanel("DiamondIcon", bar->transform(), Color(0.4f, 0.85f, 1.0f, 1), {56, 56}, {60, 0});
    currency->diaMondVaueText = UiFactory::MakeLabel("Diamond", bar->transform(), "0", 52, {260, 90}, {230, 0});

    // The hub and the fake opponent the versus layout reads.
    auto* dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
    dm->_gameData.eventPlayerName = "You";
    dm->_gameData.currentLevelDual = 4;
    // With either pointer null the win and loss totals are left as they are, and the rest of the
    // scene is still built.
    if (dm->levelResultDatas && dm->levelResultDatas->dualResult) {
        dm->levelResultDatas->dualResult->totalWin = 7;
        dm->levelResultDatas->dualResult->totalLose = 3;
    }
    GameObject* gmo = GameObject::Create("GameManager");
    gmo->SetActive(false);  // only its fake opponent is read here
    // Attached after the object was made inactive, so the manager never sits on an active object
    // here.
    auto* gm = gmo->AddComponent<GameManager>();
    gm->aiFakeInfor.aiPlayerName = "NightRider77";

    Canvas* top = UiFactory::MakeCanvas("LoadingCanvas", 50);
    UILoading* loading = WidgetBuilders::BuildLoadingScreen(top->transform());
    loading->dataManager = dm;
    loading->gameManager = gm;
    UIToast* toast = WidgetBuilders::BuildToast(top->transform());

    auto* demo = GameObject::Create("WidgetsDemo")->AddComponent<WidgetsDemo>();
    // These refs are filled in after AddComponent and must be set before Start runs: Run reads
    // them, and a null one silently drops its stage.
    demo->loading = loading;
    demo->toast = toast;
    demo->currency = currency;
}
