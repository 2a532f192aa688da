#include "scenes/WidgetBuilders.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/DebugManager.h"
#include "foundation/app/HideUI.h"
#include "foundation/app/QualityManager.h"
#include "foundation/app/VersionInfo.h"
#include "foundation/data/DataManager.h"
#include "engine/ui/CanvasScale.h"
#include "foundation/ui/UIAnimBase.h"
#include "foundation/ui/UIButtonAds.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIToast.h"
#include "foundation/ui/UIToolTip.h"
#include "garage/pupGarage.h"
#include "race/core/UIIngameController.h"
#include "scenes/UiFactory.h"
#include "screens/pupSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kCard(0.07f, 0.08f, 0.12f, 0.88f);
const Color kMuted(0.75f, 0.78f, 0.85f, 1);

constexpr int kBackgroundW = 480, kBackgroundH = 270;

// The pixels of a loading background: a night-sky gradient with a road's speed lines
// running to the horizon.
std::vector<uint8_t> PaintBackground(Color top, Color bottom, Color lines) {
    constexpr int w = kBackgroundW, h = kBackgroundH;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / (h - 1);  // 0 at the top row
        for (int x = 0; x < w; ++x) {
            Color c = Color::Lerp(top, bottom, t);
            // Lines fan out from the vanishing point in the middle of the lower half.
            if (t > 0.55f) {
                float depth = (t - 0.55f) / 0.45f;
                float u = (static_cast<float>(x) / (w - 1) - 0.5f) / std::max(depth, 0.05f);
                // Six lane lines, the road's edges included; none beyond them.
                float stripe = std::fabs(std::fmod(std::fabs(u) * 4.0f, 1.0f) - 0.5f);
                if (std::fabs(u) < 1.4f && stripe < 0.04f + 0.03f * depth) c = Color::Lerp(c, lines, 0.6f);
            }
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    }
    return px;
}

// A loading background; `top` and `bottom` tint it so that each reads differently. Each
// is painted once a process (pixel by pixel it is a noticeable part of the boot) and its
// pixels kept for the next main scene.
SpritePtr MakeBackground(const std::string& name, Color top, Color bottom, Color lines) {
    static std::map<std::tuple<std::string, float, float, float, float, float, float, float, float, float>,
                    std::vector<uint8_t>>
        painted;
    auto key = std::tuple{name, top.r, top.g, top.b, bottom.r, bottom.g, bottom.b, lines.r, lines.g, lines.b};
    auto it = painted.find(key);
    if (it == painted.end()) it = painted.emplace(key, PaintBackground(top, bottom, lines)).first;
    TexturePtr tex = Texture::FromPixels(kBackgroundW, kBackgroundH, it->second);
    if (!tex) return nullptr;
    SpritePtr s = Sprite::Create(tex);
    s->name = name;
    return s;
}

GameObject* MakeGroup(const std::string& name, Transform* parent, Vector2 size, Vector2 position) {
    return UiFactory::MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position)->gameObject();
}

// One side of the versus layout: the car picture, the name with its flag and the record
// panel. Returns the card; the parts go into the out-parameters.
struct VersusSide {
    GameObject* card = nullptr;
    Image* car = nullptr;
    Text* name = nullptr;
    Image* flag = nullptr;
    GameObject* infor = nullptr;
    Text* winLose = nullptr;
    Text* bet = nullptr;
};

VersusSide MakeSide(const std::string& name, Transform* parent, float x, Color carColor) {
    VersusSide s;
    Image* card = UiFactory::MakePanel(name, parent, kCard, {620, 500}, {x, -20});
    s.card = card->gameObject();
    s.car = UiFactory::MakePanel("CarImage", card->transform(), carColor, {520, 220}, {0, 110});
    s.car->preserveAspect = true;
    s.flag = UiFactory::MakePanel("Flag", card->transform(), Color(0.85f, 0.85f, 0.9f, 1), {72, 48}, {-220, -40});
    s.name = UiFactory::MakeLabel("Name", card->transform(), "", 48, {440, 70}, {30, -40});
    s.infor = MakeGroup("Record", card->transform(), {560, 150}, {0, -160});
    s.winLose = UiFactory::MakeLabel("WinLose", s.infor->transform(), "", 38, {560, 60}, {0, 35}, kMuted);
    UiFactory::MakeLabel("StakeCaption", s.infor->transform(), "STAKE", 30, {200, 50}, {-120, -35}, kMuted);
    s.bet = UiFactory::MakeLabel("Bet", s.infor->transform(), "", 44, {260, 60}, {90, -35}, kAccent);
    return s;
}

void BuildVersusLayout(UILoading* loading, Transform* parent) {
    GameObject* root = UiFactory::MakeFull("EventLoading", parent)->gameObject();
    loading->eventLoadingObject = root;
    Transform* r = root->transform();
    // In the tip line's place, which the versus layout hides.
    loading->distanceText = UiFactory::MakeLabel("Distance", r, "", 52, {1200, 80}, {0, -330}, Color::white);
    UiFactory::MakeLabel("Versus", r, "VS", 140, {300, 200}, {0, -20}, kAccent);

    VersusSide player = MakeSide("Player", r, -520, Color(0.20f, 0.45f, 0.95f, 1));
    loading->playerImage = player.car;
    loading->playerName = player.name;
    loading->playerFlag = player.flag;
    loading->playerInfor = player.infor;
    loading->playerWinLose = player.winLose;
    loading->playerBet = player.bet;

    VersusSide ai = MakeSide("Opponent", r, 520, Color(0.90f, 0.20f, 0.15f, 1));
    loading->aiObject = ai.card;
    loading->aIplayerImage = ai.car;
    loading->aIplayerName = ai.name;
    loading->aIplayerFlag = ai.flag;
    loading->aiInfor = ai.infor;
    loading->aiWinLose = ai.winLose;
    loading->aiBet = ai.bet;

    // The opponent search in the opponent's place: a ring with a gap, turning.
    GameObject* search = MakeGroup("FakeLoading", r, {620, 500}, {520, -20});
    loading->fakeLoading = search;
    Image* ring = UiFactory::MakePanel("Spinner", search->transform(), kAccent, {160, 160}, {0, 60});
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->SetFillAmount(0.8f);
    loading->roteObj = ring->transform();
    UiFactory::MakeLabel("Searching", search->transform(), "FINDING OPPONENT...", 40, {600, 70}, {0, -110}, kMuted);
    root->SetActive(false);
}

} // namespace

namespace WidgetBuilders {

UILoading* BuildLoadingScreen(Transform* canvas) {
    RectTransform* rt = UiFactory::MakeFull("UILoading", canvas);
    GameObject* go = rt->gameObject();
    auto* bg = go->AddComponent<Image>();
    bg->color = Color::white;
    // Fades in place rather than sliding: it covers whatever is changing behind it.
    go->AddComponent<CanvasGroup>();
    auto* loading = go->AddComponent<UILoading>();
    loading->animationIn = UIAnimType::FadeIn;
    loading->animationOut = UIAnimType::FadeOut;
    loading->positionStart = MoveDirection::ParentPosition;
    loading->positionOut = MoveDirection::ParentPosition;
    loading->timeAnimationIn = 0.25f;
    loading->timeAnimationOut = 0.35f;
    loading->imageBackground = bg;
    for (auto [name, top, bottom, lines] :
         {std::tuple{"Dusk", Color(0.10f, 0.08f, 0.22f, 1), Color(0.55f, 0.22f, 0.30f, 1), Color(1.0f, 0.75f, 0.4f, 1)},
          std::tuple{"Night", Color(0.02f, 0.04f, 0.10f, 1), Color(0.10f, 0.20f, 0.35f, 1), Color(0.5f, 0.8f, 1.0f, 1)},
          std::tuple{"Desert", Color(0.35f, 0.55f, 0.80f, 1), Color(0.80f, 0.60f, 0.35f, 1), Color(1.0f, 0.95f, 0.8f, 1)}})
        if (SpritePtr s = MakeBackground(name, top, bottom, lines)) loading->sprites.push_back(s);
    // The first background from the first frame: the start-up shows this screen before
    // any loading request has picked one, and a bare image would read as a white screen.
    if (!loading->sprites.empty()) bg->sprite = loading->sprites.front();
    loading->eventBg = MakeBackground("Versus", Color(0.18f, 0.02f, 0.04f, 1), Color(0.05f, 0.03f, 0.12f, 1),
                                      Color(1.0f, 0.3f, 0.2f, 1));
    loading->tipTricks = {
        "Tip: near misses fill your nitro faster.",
        "Tip: nitro makes you immune to light taps for a moment.",
        "Tip: upgrade handling first if you keep clipping traffic.",
        "Tip: in a duel your rival never crashes out, so keep your line clean.",
        "Tip: every fifth mission is a special run with free nitro.",
        "Tip: gold from a duel depends on the stake shown before the race.",
    };

    UiFactory::MakeLabel("Title", rt, "TURBOLANE", 120, {1400, 170}, {0, 350}, kAccent);
    loading->status = UiFactory::MakeLabel("Status", rt, "", 42, {1600, 80}, {0, -330});
    loading->imageFill = UiFactory::MakeBar("Bar", rt, {1200, 28}, {0, -410}, kAccent);
    BuildVersusLayout(loading, rt);
    go->SetActive(false);
    return loading;
}

UIToast* BuildToast(Transform* canvas) {
    // Shown at anchored (0, 0): the anchor puts it near the top of the screen.
    RectTransform* rt = UiFactory::MakeRect("UIToast", canvas, {0.5f, 0.88f}, {0.5f, 0.88f}, {1100, 120});
    GameObject* go = rt->gameObject();
    // The touch blocker: clear, covering the whole canvas, catching pointers.
    Image* blocker = UiFactory::MakePanel("DisableTouch", rt, Color(0, 0, 0, 0), {4000, 3000}, {0, -420});
    auto* bg = go->AddComponent<Image>();
    auto* toast = go->AddComponent<UIToast>();
    toast->positionStart = MoveDirection::TopScreenEdge;
    toast->positionOut = MoveDirection::TopScreenEdge;
    toast->timeAnimationIn = 0.3f;
    toast->timeAnimationOut = 0.3f;
    toast->backGround = bg;
    toast->disableTouch = blocker->gameObject();
    toast->message = UiFactory::MakeLabel("Message", rt, "", 44, {1060, 100});
    toast->soundNotice = AudioClip::Load("Sounds/sfx_toast_notice");
    toast->soundError = AudioClip::Load("Sounds/sfx_toast_error");
    blocker->gameObject()->SetActive(false);
    go->SetActive(false);
    return toast;
}

void AddCanvasScale(Transform* canvas) {
    if (!canvas) return;
    // Created after the scaler so that its creation hook finds it.
    if (canvas->gameObject()->GetComponent<CanvasScaler>()) canvas->gameObject()->AddComponent<CanvasScale>();
}

void BuildTools(UIManager* ui, DebugManager* debug) {
    if (!ui) return;
    Transform* canvas = ui->transform()->parent();
    AddCanvasScale(canvas);
    if (UILoading* l = ui->uILoading.get()) AddCanvasScale(l->transform()->parent());
    if (canvas) canvas->gameObject()->AddComponent<HideUI>();

    popupBase* garage = nullptr;
    if (auto it = ui->gameStatesUI.find(UIGameState::Garage); it != ui->gameStatesUI.end()) garage = it->second.get();
    if (garage && debug) {
        // The menu sits under the garage's top bar; it shows only while switched on.
        RectTransform* menu =
            UiFactory::MakeRect("DebugMenu", garage->transform(), {0.5f, 1}, {0.5f, 1}, {460, 260}, {0, -260});
        menu->gameObject()->AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.85f);
        UiFactory::MakeLabel("Caption", menu, "DEBUG  (P hides the UI)", 28, {440, 40}, {0, 100}, kMuted);
        debug->unlockAll = UiFactory::MakeButton("UnlockAll", menu, "UNLOCK ALL", {400, 80}, {0, 30}, nullptr);
        debug->addGold = UiFactory::MakeButton("AddGold", menu, "ADD GOLD", {400, 80}, {0, -70}, nullptr);
        debug->homeUI = menu->gameObject();
        menu->gameObject()->SetActive(debug->IsOn());
    }
    if (garage) {
        // The version label; its taps count towards the debug menu.
        // Bottom-left corner, clear of the garage's buttons.
        Text* label = UiFactory::MakeLabel("Version", garage->transform(), "VERSION", 24, {300, 40}, {0, 0}, kMuted);
        RectTransform* rt = label->rectTransform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition({170, 28});
        label->alignment = TextAnchor::MiddleLeft;
        auto* info = label->gameObject()->AddComponent<VersionInfo>();
        auto* tap = label->gameObject()->AddComponent<Button>();
        tap->targetGraphic = label;
        tap->onClick.AddPersistentListener([] { DebugManager::SetCount(DebugManager::Count() + 1); });
        info->version = label;
        info->button = tap;
    }
    if (pupGarage* g = dynamic_cast<pupGarage*>(garage); g && g->eventBtn) {
        // "LIVE" beside the event button while the weekly event runs, popping in again and
        // again to draw the eye (above it, it would cover the top bar's settings button).
        RectTransform* holder = UiFactory::MakeRect("EventTip", g->eventBtn->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    {160, 56}, {-190, 0});
        holder->gameObject()->AddComponent<UIAnimBase>()->offsetIn = Vector2(0, -30);
        auto* tip = holder->gameObject()->AddComponent<UIToolTip>();
        Image* bubble = UiFactory::MakePanel("Bubble", holder, Color(0.85f, 0.15f, 0.2f, 1), {150, 52});
        UiFactory::MakeLabel("Text", bubble->transform(), "LIVE!", 32, {150, 52});
        tip->toolTip = bubble->gameObject();
        tip->checkWhenEnable = true;
        tip->activeEvent = ToolTipCondition("DataManager.canShowEventTip", [] {
            DataManager* dm = DataManager::Instance();
            return dm && dm->canShowEventTip();
        });
        bubble->gameObject()->SetActive(false);
    }
    if (UIIngameController* hud = ui->_ingameController.get(); hud && debug) {
        Text* tag = UiFactory::MakeLabel("DebugTag", hud->transform(), "DEBUG", 30, {200, 44}, {0, 0}, kAccent);
        tag->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        tag->rectTransform()->SetAnchoredPosition({0, -150});
        debug->ingameUI = tag->gameObject();
        tag->gameObject()->SetActive(debug->IsOn());
    }
    if (UIIngameController* hud = ui->_ingameController.get())
        if (Button* ad = hud->nitroAdReward.get()) ad->gameObject()->AddComponent<UIButtonAds>();

    // The graphics row of the settings screen and the manager that drives it.
    auto* quality = GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    if (pupSetting* settings = ui->Settings.get()) {
        RectTransform* row =
            UiFactory::MakeRect("Graphics", settings->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 110}, {0, 170});
        UiFactory::MakeLabel("Caption", row, "GRAPHICS", 40, {300, 90}, {-290, 0}, kMuted);
        quality->status = UiFactory::MakeLabel("Status", row, "", 48, {300, 90}, {140, 0});
        Button* prev = UiFactory::MakeButton("Prev", row, "<", {100, 90}, {-40, 0}, [quality] { quality->Prev(); });
        Button* next = UiFactory::MakeButton("Next", row, ">", {100, 90}, {320, 0}, [quality] { quality->Next(); });
        quality->btnPrev = prev->gameObject();
        quality->btnNext = next->gameObject();
    }
}

} // namespace WidgetBuilders
