/*
 * Builds the game's UI in code: the menu screens, which are mostly delegated to their own
 * builders, and the in-race HUD, which is laid out here. BuildIngame makes one inactive root, puts
 * the input manager, the screen and the HUD controller on it, then runs the helpers that add
 * widgets under that root and store pointers to them in the controller's fields. The race buttons
 * write straight to the input manager. Handlers that reach the input manager or the controller
 * hold a Ref and check it at each call, so they do nothing once the target is gone.
 */
#include "scenes/ScreenBuilders.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UICurrency.h"
#include "foundation/ui/UIManager.h"
#include "race/core/ChallengeInfor.h"
#include "race/core/SelectControl.h"
#include "race/core/UICombo.h"
#include "race/core/UIIngameController.h"
#include "race/core/pupIngame.h"
#include "scenes/CompleteScreenBuilder.h"
#include "scenes/EventScreenBuilder.h"
#include "scenes/FirstRunScreenBuilder.h"
#include "scenes/GiftPopupsBuilder.h"
#include "scenes/LoseScreenBuilder.h"
#include "scenes/SelectLevelScreenBuilder.h"
#include "scenes/SettingScreenBuilder.h"
#include "scenes/ScreenKit.h"
#include "scenes/TutorialOverlayBuilder.h"
#include "scenes/UiFactory.h"
#include "screens/UISelectLevel.h"
#include "screens/pupFail.h"
#include "screens/pupSetting.h"
#include "vehicle/physics/InputManager.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace ScreenBuilders {
namespace {

using ScreenKit::kAccent;
using ScreenKit::kBig;
using ScreenKit::kDim;
using ScreenKit::kPanel;
using ScreenKit::kSmall;
const Color kGlass(0.05f, 0.06f, 0.09f, 0.55f);
const Color kSecondary = ScreenKit::kBlue;

Text* Line(Transform* parent, const char* name, const std::string& text, int size, Vector2 at,
           Color color = Color::white, Vector2 box = {1600, 90}) {
    // The position is that of the box, not of the first letter, so the box width decides where
    // left-aligned text starts.
    return UiFactory::MakeLabel(name, parent, text, size, box, at, color);
}

// A rect at a corner or edge of its parent (anchor and pivot at `corner`), offset by `at`.
RectTransform* Corner(const char* name, Transform* parent, Vector2 corner, Vector2 size, Vector2 at) {
    RectTransform* rt = UiFactory::MakeRect(name, parent, corner, corner, size, at);
    // With the pivot on the same corner as the anchor, the rect grows inward from that corner and
    // `at` reads as a margin. The 300 by 120 TopRight group at {-30, -30} keeps 30 units free at
    // the top and at the right, whatever the screen size.
    rt->SetPivot(corner);
    return rt;
}

// A button's caption at `size` points, for captions longer than the height allows.
void CaptionSize(Button* button, int size) {
    // The caption is looked up by its child name, "Caption". A button without such a child, or
    // without a Text on it, is left as it is.
    if (Transform* t = button->transform()->Find("Caption"))
        if (Text* caption = t->GetComponent<Text>()) caption->fontSize = size;
}

// A slider drawn as a track with a filled part; the value runs 0..1.
Slider* Bar(const char* name, Transform* parent, Vector2 size, Vector2 at, Color fill) {
    return UiFactory::MakeSlider(name, parent, size, at, fill);
}

// A held race button driving one input of the race buttons.
// `keys` names the keyboard keys that do the same, shown small under the caption.
HoldButton* RaceButton(const char* name, Transform* parent, Vector2 at, const char* caption, const char* keys,
                       KRT::InputManager* input, void (KRT::InputManager::*setter)(float), float pressed) {
    // The glass panel is both the picture and the touch area: HoldButton sits on the same object
    // and takes the panel as its target graphic.
    Image* face = UiFactory::MakePanel(name, parent, kGlass, {200, 160}, at);
    UiFactory::MakeLabel("Caption", face->transform(), caption, 52, {200, 100}, {0, 18});
    UiFactory::MakeLabel("Keys", face->transform(), keys, 28, {200, 44}, {0, -48}, kDim);
    auto* hold = face->gameObject()->AddComponent<HoldButton>();
    hold->targetGraphic = face;
    Ref<KRT::InputManager> target(input);
    // The setter is a member pointer, so one function serves steering, gas and brake; `pressed` is
    // the value sent while held, for example -1 for SteerLeft and 1 for SteerRight. The captures
    // are copies because the listener outlives this call.
    hold->onPress.AddPersistentListener([target, setter, pressed] {
        if (KRT::InputManager* m = target.get()) (m->*setter)(pressed);
    });
    // Release writes 0, the neutral value of all three inputs. Without it the input manager would
    // keep the last pressed value after the finger is lifted.
    hold->onRelease.AddPersistentListener([target, setter] {
        if (KRT::InputManager* m = target.get()) (m->*setter)(0);
    });
    return hold;
}

void BuildPopups(UIManager* ui, Transform* canvas) {
    FirstRunScreenBuilder::BuildRate(ui, canvas);

    GiftPopupsBuilder::Build(ui, canvas);
}

// ---- the in-race screen -----------------------------------------------------------------

// The steering, gas and brake groups with the two anchors each may be placed at.
void BuildRaceControls(UIIngameController* hud, Transform* screen, KRT::InputManager* input) {
    // One full-screen parent holds both control groups and their anchors, so a single SetActive on
    // it shows or hides all the race buttons.
    RectTransform* pannel = UiFactory::MakeFull("InputPannel", screen);
    hud->inputPannel = pannel->gameObject();
    const Vector2 bottomLeft{0, 0}, bottomRight{1, 0};
    // Index 0 is the right corner and index 1 the left, in this list and in DirectControlPos. The
    // two lists have the same coordinates, so the groups must be given different indices or they
    // land on top of each other. Keep the order the same in both when changing either.
    hud->ControlPos = {Corner("ControlPosRight", pannel, bottomRight, {0, 0}, {-330, 150}),
                       Corner("ControlPosLeft", pannel, bottomLeft, {0, 0}, {330, 150})};
    hud->DirectControlPos = {Corner("DirectPosRight", pannel, bottomRight, {0, 0}, {-330, 150}),
                             Corner("DirectPosLeft", pannel, bottomLeft, {0, 0}, {330, 150})};

    // Both groups start in the middle of the panel, one over the other, which is not a playable
    // layout; they have to be moved to an anchor before the panel is shown. The buttons are 200
    // wide at -115 and 115, which leaves a gap of 30 between them.
    RectTransform* steer = UiFactory::MakeRect("Control", pannel, {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 180});
    HoldButton* left = RaceButton("SteerLeft", steer, {-115, 0}, "<", "A / Left", input, &KRT::InputManager::SetSteerMobile, -1);
    HoldButton* right = RaceButton("SteerRight", steer, {115, 0}, ">", "D / Right", input, &KRT::InputManager::SetSteerMobile, 1);
    hud->Control = steer;
    // Left first, then right. The same two buttons are also stored as RectTransforms below, so
    // replacing a button means updating both places.
    hud->btnPos = {left->transform(), right->transform()};
    hud->leftSteerBtn = RectTransform::Of(left->transform());
    hud->rightSteerBtn = RectTransform::Of(right->transform());

    RectTransform* direct = UiFactory::MakeRect("DirectControl", pannel, {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 180});
    RaceButton("Brake", direct, {-115, 0}, "BRAKE", "S / Down", input, &KRT::InputManager::SetBrakeMobile, 1);
    // Of this pair just the gas button is kept, because the HUD has a field for it; the brake
    // works through its listeners alone.
    HoldButton* gas = RaceButton("Gas", direct, {115, 0}, "GAS", "W / Up", input, &KRT::InputManager::SetAccelMobile, 1);
    hud->DirectControl = direct;
    hud->thothtleBtn = RectTransform::Of(gas->transform());
    // The countdown's end places the groups at their anchors for the saved control.
    pannel->gameObject()->SetActive(false);
}

// Level and score on the left, the clock and progress in the middle, pause and camera on
// the right, speed at the bottom centre, nitro above the gas pedal.
void BuildTopAndSpeed(UIIngameController* hud, Transform* screen, KRT::InputManager* input) {
    const Vector2 topLeft{0, 1}, top{0.5f, 1}, topRight{1, 1}, bottom{0.5f, 0}, bottomRight{1, 0};
    // The group is 560 wide. Level has a 520 box centred at 0 and Points a 360 box centred at -80,
    // so both boxes begin at -260 and the left-aligned texts line up. Changing a box width means
    // moving its centre by half the difference.
    RectTransform* left = Corner("TopLeft", screen, topLeft, {560, 260}, {40, -30});
    hud->levelText = Line(left, "Level", "", 52, {0, 85}, Color::white, {520, 70});
    hud->levelText->alignment = TextAnchor::MiddleLeft;
    auto* combo = left->gameObject()->AddComponent<UICombo>();
    combo->pointText = Line(left, "Points", "0", 64, {-80, 10}, kAccent, {360, 80});
    combo->pointText->alignment = TextAnchor::MiddleLeft;
    combo->targetText = Line(left, "Target", "", 52, {170, 10}, kDim, {200, 80});
    // Hidden at the start, so a race without a target score shows the points alone.
    combo->targetText->gameObject()->SetActive(false);
    hud->uiCombo = combo;
    // Endless and Special races count what they collect instead of showing the level.
    RectTransform* purse = UiFactory::MakeRect("Currency", left, {0, 1}, {0, 1}, {520, 60}, {260, -215});
    auto* currency = purse->gameObject()->AddComponent<UICurrency>();
    currency->goldValueText = Line(purse, "Gold", "0", 44, {-130, 0}, Color(1, 0.84f, 0.2f, 1), {240, 60});
    currency->diaMondVaueText = Line(purse, "Diamonds", "0", 44, {130, 0}, Color(0.5f, 0.85f, 1, 1), {240, 60});
    Line(purse, "GoldIcon", "G", 36, {-230, 0}, Color(1, 0.84f, 0.2f, 1), {40, 60});
    Line(purse, "DiamondIcon", "D", 36, {30, 0}, Color(0.5f, 0.85f, 1, 1), {40, 60});
    // The purse starts hidden. It is anchored to the group's top left, and at -215 with a height
    // of 60 it covers 185 to 245 units below the top, just inside the group's 260.
    purse->gameObject()->SetActive(false);
    hud->currency = currency;

    RectTransform* clock = Corner("Clock", screen, top, {620, 120}, {0, -24});
    clock->gameObject()->AddComponent<Image>()->color = kGlass;
    hud->clockImage = UiFactory::MakePanel("ClockIcon", clock, Color::white, {44, 44}, {-230, 0});
    hud->timerText = Line(clock, "Timer", "00:00.00", 76, {30, 0}, Color::white, {460, 110});
    // The low-time warning: the clock pulses and ticks.
    auto* pulse = clock->gameObject()->AddComponent<Animator>();
    // The animation states are stored in the Animator, so they reach the clock through a checked
    // Ref rather than a raw pointer.
    Ref<Transform> clockRef(clock);
    pulse->AddState("Default", [clockRef](Animator&, float) {
        // Every frame while the clock is calm: a write of the same scale would still count
        // as a change and have the HUD drawn anew.
        if (Transform* t = clockRef.get(); t && t->localScale() != Vector3(1.0f)) t->SetLocalScale(Vector3(1.0f));
    });
    pulse->AddState("Warning", [clockRef](Animator&, float time) {
        // The sine completes a swing every 0.5 of `time`, and the scale moves between 0.94 and
        // 1.06: it is 1.06 at 0.125, 1 at 0.25 and 0.94 at 0.375. The Default state is what brings
        // the scale back to exactly 1 afterwards.
        if (Transform* t = clockRef.get()) t->SetLocalScale(Vector3(1.0f + 0.06f * std::sin(time * 2 * Mathf::PI * 2)));
    });
    pulse->defaultState = "Default";
    hud->timerAnim = pulse;
    auto* tick = clock->gameObject()->AddComponent<AudioSource>();
    tick->SetClip(AudioClip::Load("Sounds/sfx_tick_loop"));
    tick->SetLoop(true);
    // The clip loops, so with playOnAwake left on the ticking would begin with the HUD instead of
    // waiting for the low-time warning.
    tick->playOnAwake = false;
    hud->_tiktak = tick;

    // The rows are stacked by hand from the top edge: the clock covers 24 to 144, this group 156
    // to 286, and the lent-car card in BuildOffers starts at 300. A taller row means moving the
    // ones below it.
    RectTransform* distance = Corner("Distance", screen, top, {760, 130}, {0, -156});
    hud->Distance = distance;
    hud->distanceProgress = distance->gameObject();
    hud->distanceText = Line(distance, "DistanceText", "", 40, {0, 38}, kDim, {700, 50});
    hud->progressSlider = Bar("Progress", distance, {720, 22}, {0, -6}, kAccent);
    hud->aiProgressSlider = Bar("Rival", distance, {720, 14}, {0, -36}, Color(0.9f, 0.2f, 0.2f, 1));
    // These are zero-sized markers, both at -221, which is the vertical middle of the Distance
    // group (156 plus half of 130). Since they coincide, choosing either one gives the same place.
    hud->DistancePos = {Corner("DistancePosA", screen, top, {0, 0}, {0, -221}),
                        Corner("DistancePosB", screen, top, {0, 0}, {0, -221})};

    RectTransform* buttons = Corner("TopRight", screen, topRight, {300, 120}, {-30, -30});
    // Pause and camera get no click handler here; the HUD receives the buttons themselves.
    hud->pauseBtn = UiFactory::MakeButton("Pause", buttons, "II", {120, 110}, {80, 0}, nullptr, kGlass);
    hud->switchCameraBtn = UiFactory::MakeButton("Camera", buttons, "CAM", {150, 110}, {-70, 0}, nullptr, kGlass);

    RectTransform* speed = Corner("Speed", screen, bottom, {360, 170}, {0, 30});
    speed->gameObject()->AddComponent<Image>()->color = kGlass;
    hud->speedText = Line(speed, "SpeedText", "000", 92, {0, 22}, Color::white, {340, 110});
    Image* gauge = UiFactory::MakeBar("Gauge", speed, {300, 18}, {0, -55}, kAccent);
    // The first fill is read from the controller's own minimum instead of a literal, so the gauge
    // at rest agrees with that field if its default changes.
    gauge->SetFillAmount(hud->gearRatioAngleMin);
    hud->speedSlider = gauge;

    // Its bottom edge is 300 above the screen's. A 180-high control group centred on an anchor at
    // 150 reaches 240, so 60 units stay free between the two.
    RectTransform* nitro = Corner("Nitro", screen, bottomRight, {260, 150}, {-200, 300});
    hud->nitroObject = nitro->gameObject();
    Ref<KRT::InputManager> target(input);
    // An ordinary click, unlike the held pedals: it sends true and has no release handler that
    // sends false.
    hud->nitroBtn = UiFactory::MakeButton("NitroButton", nitro, "NITRO", {240, 110}, {0, 14}, [target] {
        if (KRT::InputManager* m = target.get()) m->SetBoostMobile(true);
    }, Color(0.1f, 0.55f, 0.95f, 1));
    // The count is a child of the button, so it disappears together with it.
    hud->nitroCountText = Line(hud->nitroBtn->transform(), "Count", "0", 40, {95, 35}, Color::white, {60, 50});
    hud->nitroSlider = UiFactory::MakeBar("NitroBar", nitro, {240, 14}, {0, -58}, Color(0.45f, 0.85f, 1, 1));
    Ref<UIIngameController> self(hud);
    // The ad offer has the same size and position as the nitro button, so the two are meant to
    // take turns. It starts hidden, and whoever shows one should hide the other.
    hud->nitroAdReward = UiFactory::MakeButton("NitroAd", nitro, "+2 NITRO", {240, 110}, {0, 14}, [self] {
        if (UIIngameController* h = self.get()) h->WatchAdNitro();
    }, Color(0.2f, 0.7f, 0.35f, 1));
    CaptionSize(hud->nitroAdReward.get(), 38);
    hud->nitroAdReward->gameObject()->SetActive(false);
}

// The countdown, the death flash and the banners in the middle of the screen.
void BuildCentre(UIIngameController* hud, Transform* screen) {
    // The size is zero because Stretch then fits the panel to the screen. The colour starts fully
    // transparent, so activating the object shows nothing until its alpha is raised.
    Image* death = UiFactory::MakePanel("DeathFx", screen, Color(0.55f, 0.0f, 0.0f, 0.0f), {0, 0});
    RectTransform::Of(death->transform())->Stretch();
    // A full-screen image would otherwise catch the touches meant for the buttons beneath it, even
    // while transparent.
    death->raycastTarget = false;
    death->gameObject()->SetActive(false);
    hud->onDeathFx = death;

    Image* count = UiFactory::MakePanel("CountDownPannel", screen, Color(0, 0, 0, 0.4f), {560, 280}, {0, 40});
    hud->countDownPannel = count->gameObject();
    hud->countDownText = Line(count->transform(), "CountDownText", "", 170, {0, 0}, Color::white, {540, 260});
    count->gameObject()->SetActive(false);

    Image* banner = UiFactory::MakePanel("ChallengeInfor", screen, Color(0.05f, 0.06f, 0.1f, 1), {1500, 190}, {0, 70});
    auto* info = banner->gameObject()->AddComponent<ChallengeInfor>();
    info->backGround = banner;
    // The goal text sits inside Goal, while the complete text is a direct child of the banner.
    // Switching Goal off therefore leaves the banner free to show the complete text in the same
    // spot.
    RectTransform* goal = UiFactory::MakeFull("Goal", banner->transform());
    info->challengeObject = goal->gameObject();
    info->challengeText = Line(goal, "GoalText", "", 58, {0, 0}, Color::white, {1440, 170});
    info->completeText = Line(banner->transform(), "CompleteText", "", 96, {0, 0}, kAccent, {1440, 170});
    banner->gameObject()->SetActive(false);
    hud->challengeInfor = info;
}

// The offers that stop the start: the steering choice, the level-hard offer, the lent car.
void BuildOffers(UIIngameController* hud, Transform* screen) {
    Ref<UIIngameController> self(hud);
    // Turns a controller method into a click handler. The inner lambda copies both the Ref and the
    // method pointer, because the buttons keep it long after this function has returned; capturing
    // by reference would leave it dangling.
    auto call = [self](void (UIIngameController::*fn)()) {
        return [self, fn] {
            if (UIIngameController* h = self.get()) (h->*fn)();
        };
    };

    Image* hard = UiFactory::MakePanel("LevelHard", screen, kPanel, {1300, 600}, {0, 20});
    Line(hard->transform(), "Title", "THIS LEVEL IS HARD!", 84, {0, 200}, kAccent, {1200, 110});
    Line(hard->transform(), "Hint", "Take a boost before the start?", 46, {0, 100}, kDim, {1200, 70});
    UiFactory::MakeButton("MoreTime", hard->transform(), "+30 S", kSmall, {-400, -40},
                          call(&UIIngameController::OnExtraTime), kSecondary);
    UiFactory::MakeButton("MoreNitro", hard->transform(), "+2 NITRO", kSmall, {0, -40},
                          call(&UIIngameController::OnExtraNitro), kSecondary);
    UiFactory::MakeButton("MoreSpeed", hard->transform(), "SUPER CAR", kSmall, {400, -40},
                          call(&UIIngameController::OnExtraSpeed), kSecondary);
    UiFactory::MakeButton("Continue", hard->transform(), "CONTINUE", kBig, {0, -200},
                          call(&UIIngameController::OnContinueGame));
    // The panel is built once and kept hidden; the controller shows it through levelHardObj.
    hard->gameObject()->SetActive(false);
    hud->levelHardObj = hard->gameObject();

    RectTransform* lent = Corner("SupperCarInfor", screen, {0.5f, 1}, {900, 180}, {0, -300});
    lent->gameObject()->AddComponent<Image>()->color = kPanel;
    Line(lent, "Title", "SUPER CAR TRIAL", 54, {0, 40}, kAccent, {860, 70});
    hud->supperCarName = Line(lent, "Name", "", 48, {0, -35}, Color::white, {860, 70});
    auto* lentPopup = lent->gameObject()->AddComponent<popupBase>();
    // Start and exit are both set to the top edge, so the card comes in from above and leaves the
    // same way.
    lentPopup->positionStart = MoveDirection::TopScreenEdge;
    lentPopup->positionOut = MoveDirection::TopScreenEdge;
    lentPopup->timeAnimationOut = 0.4f;
    lent->gameObject()->SetActive(false);
    hud->supperCarInfor = lentPopup;

    // The tint is on the root and the title and buttons are under Content, so SelectControl can
    // treat the background and the content separately.
    RectTransform* choose = UiFactory::MakeFull("SelectControl", screen);
    auto* bg = choose->gameObject()->AddComponent<Image>();
    bg->color = Color(0.02f, 0.03f, 0.05f, 0.8f);
    RectTransform* choice = UiFactory::MakeFull("Content", choose);
    Line(choice, "Title", "HOW DO YOU WANT TO STEER?", 84, {0, 250}, kAccent, {1600, 120});
    // The handlers are left empty because SelectControl is given both buttons along with their
    // ticks.
    Button* buttons = UiFactory::MakeButton("Buttons", choice, "BUTTONS", {520, 200}, {-320, -20}, nullptr);
    Button* tilt = UiFactory::MakeButton("Tilt", choice, "TILT", {520, 200}, {320, -20}, nullptr);
    // What each choice means at a desktop keyboard, on two lines where one is too short.
    Line(choice, "ButtonsKeys", "On-screen buttons, or A/D and the arrow keys", 36, {-320, -190}, kDim, {600, 100});
    Line(choice, "TiltKeys", "Tilt with J and L, or a gamepad stick", 36, {320, -190}, kDim, {600, 100});
    // Adds a hidden "OK" mark to a button and returns its object, so the selected choice can be
    // marked with SetActive alone.
    auto tick = [](Button* b) {
        Text* t = Line(b->transform(), "Tick", "OK", 48, {190, 70}, Color::white, {90, 60});
        t->gameObject()->SetActive(false);
        return t->gameObject();
    };
    auto* select = choose->gameObject()->AddComponent<SelectControl>();
    select->backGround = bg;
    select->content = choice->gameObject();
    select->btnControl = buttons;
    select->btnTilt = tilt;
    select->btnTick = tick(buttons);
    select->tiltTick = tick(tilt);
    // The link back to the HUD lets the choice reach the controller; selectControlUI below is the
    // same link in the other direction.
    select->iIngameController = hud;
    choose->gameObject()->SetActive(false);
    hud->selectControlUI = select;
}

} // namespace

void BuildScreens(UIManager* ui, Transform* canvas) {
    // Two kinds of builder are used here: those that return their screen, which must be stored in
    // the manager's field, and those that take the manager as an argument. Dropping an assignment
    // leaves that field without its screen.
    ui->selectLevel = SelectLevelScreenBuilder::Build(canvas);
    CompleteScreenBuilder::Build(ui, canvas);
    ui->Fail = LoseScreenBuilder::Build(canvas);
    EventScreenBuilder::Build(ui, canvas);
    ui->Settings = SettingScreenBuilder::Build(canvas);
    BuildPopups(ui, canvas);
}

UIIngameController* BuildIngame(UIManager* ui, Transform* canvas) {
    RectTransform* rt = UiFactory::MakeFull("pupIngame", canvas);
    GameObject* go = rt->gameObject();
    // Built inactive: the HUD's creation hook (which binds and resets the widgets) runs at
    // the first show, with every widget in place.
    go->SetActive(false);
    // The race buttons live here, with the HUD, so they outlive the race scenes.
    auto* input = go->AddComponent<KRT::InputManager>();
    // The transitions are plain fades of 0.25 with the screen staying at its parent's position, so
    // the HUD does not slide.
    auto* screen = go->AddComponent<pupIngame>();
    screen->animationIn = UIAnimType::FadeIn;
    screen->animationOut = UIAnimType::FadeOut;
    screen->positionStart = MoveDirection::ParentPosition;
    screen->timeAnimationIn = 0.25f;
    screen->timeAnimationOut = 0.25f;

    auto* hud = go->AddComponent<UIIngameController>();
    // The input manager is created before the HUD because the controller and the button helpers
    // below all need its pointer.
    hud->inputManager = input;
    BuildCentre(hud, rt);
    BuildRaceControls(hud, rt, input);
    BuildTopAndSpeed(hud, rt, input);
    BuildOffers(hud, rt);
    TutorialOverlayBuilder::BuildIngame(hud, rt);
    // The manager learns of the screen and the controller after all the helpers have run, so it
    // never holds a half-built HUD. The object is still inactive when it is returned, and showing
    // it is left to the caller or the manager.
    ui->Ingame = screen;
    ui->_ingameController = hud;
    return hud;
}

} // namespace ScreenBuilders
