/*
 * Sets up the start scene in one call: a controller told to load scene index 1, and a separate
 * canvas whose SplashLoading component is handed the message, bar and content object it works
 * with.
 */
#include "scenes/SplashSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/SplashLoading.h"
#include "foundation/app/SplashScene.h"
#include "scenes/UiFactory.h"
#include "scenes/WidgetBuilders.h"

using namespace engine;

namespace {
// Above the loading screen, which is above popups, which are above screens.
constexpr int kSplashSortingOrder = 100;
} // namespace

void BuildSplashScene(Scene) {
    GameObject* root = GameObject::Create("SplashScene");
    auto* splash = root->AddComponent<SplashScene>();
    splash->loadMode = LoadSceneMode::Single;
    splash->loadSceneIndex = 1;

    Canvas* canvas = UiFactory::MakeCanvas("SplashLoading", kSplashSortingOrder);
    // A Single load removes the objects of the scene it replaces, so without this the overlay
    // would vanish with the splash scene.
    DontDestroyOnLoad(canvas->gameObject());
    // Needs the CanvasScaler that MakeCanvas has just added; on a canvas without one this call
    // adds nothing.
    WidgetBuilders::AddCanvasScale(canvas->transform());
    auto* overlay = canvas->gameObject()->AddComponent<SplashLoading>();
    RectTransform* content = UiFactory::MakeFull("Content", canvas->transform());
    content->gameObject()->AddComponent<CanvasGroup>();
    auto* bg = content->gameObject()->AddComponent<Image>();
    bg->color = Color(0.06f, 0.07f, 0.10f, 1);
    UiFactory::MakeLabel("Title", content, "TURBOLANE", 140, {1400, 200}, {0, 160}, Color(1.0f, 0.62f, 0.12f, 1));
    overlay->message = UiFactory::MakeLabel("Message", content, "", 44, {1400, 80}, {0, -60});
    overlay->loadingImage = UiFactory::MakeBar("Progress", content, {1000, 26}, {0, -160}, Color(1.0f, 0.62f, 0.12f, 1));
    overlay->loadingObject = content->gameObject();
    // The content starts hidden while the canvas object and its SplashLoading stay active.
    content->gameObject()->SetActive(false);
}
