/*
 * Builds one screen that shows the UI toolkit: three cards side by side with fills, widgets and
 * lists, plus a popup and a status line. BuildUiDemoScene creates the camera, event system and
 * canvas, adds the controller to the canvas and passes it to the builders that need it; those
 * store the slider and the popup in it and wire buttons to it. From then on tweens and listeners
 * run by themselves, while the controller polls the keys each frame and rewrites the status line.
 * The sprites shared by the cards are computed pixel by pixel.
 */
#include "drivers/UiDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "scenes/UiFactory.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace UiFactory;

namespace {

const Color kPanel(0.13f, 0.15f, 0.20f, 0.95f);
const Color kAccent(0.95f, 0.55f, 0.1f, 1);
const Color kBlue(0.2f, 0.55f, 0.95f, 1);

// ---- pictures drawn in code --------------------------------------------------------------

// White rounded square with soft edges; its border makes it a nine-slice panel.
SpritePtr RoundedSprite() {
    constexpr int n = 64, r = 16;
    auto tex = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The nearest point of the inner square from 16 to 48. Along a side only one
            // coordinate is clamped, which gives a straight edge; in a corner both are, which
            // gives a round one.
            float cx = std::clamp(x + 0.5f, float(r), float(n - r)), cy = std::clamp(y + 0.5f, float(r), float(n - r));
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Alpha drops from 1 to 0 over the last pixel before the radius. Pixel (0, 32) has d =
            // 15.5 and gets 0.5; corner pixel (0, 0) has d of about 21.9 and gets 0.
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)));
        }
    tex->name = "rounded";
    auto s = Sprite::Create(tex);
    // The border equals the corner radius, so the curves stay in the unstretched corners and only
    // the straight 32 pixels between them stretch.
    s->border = Vector4(r, r, r, r);
    return s;
}

// Draws a white ring with a hole half its width; being white, it takes the colour of the Image
// that shows it.
SpritePtr DiscSprite() {
    constexpr int n = 128;
    auto tex = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            // The product of an outer ramp ending at radius 64 and an inner one starting at 32: d
            // = 48 gives 1, while d = 20 and d = 70 give 0.
            float ring = std::clamp(n / 2.0f - d, 0.0f, 1.0f) * std::clamp(d - n / 4.0f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, ring));
        }
    return Sprite::Create(tex);
}

// Red fades to blue from left to right and green rises with y. Every other 16-pixel square is
// darkened to 85%, which makes any stretching of the picture easy to see.
SpritePtr GradientSprite() {
    constexpr int w = 128, h = 64;
    auto tex = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = x / float(w - 1), v = y / float(h - 1);
            bool check = ((x / 16) + (y / 16)) % 2 == 0;
            float k = check ? 1.0f : 0.85f;
            tex->SetPixel(x, y, Color((1 - u) * k, (0.3f + 0.5f * v) * k, u * k, 1));
        }
    return Sprite::Create(tex);
}

Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at,
            TextAnchor align = TextAnchor::MiddleLeft, Color c = Color::white) {
    Text* t = MakeLabel("Label", parent, text, size, box, at, c);
    t->alignment = align;
    return t;
}

// Positions count from the card's centre. The title sits 32 below the top edge with 20 free at
// each side: on a 900 high card its y is 450 - 32 = 418.
Image* Card(Transform* parent, const SpritePtr& rounded, const std::string& title, Vector2 size, Vector2 at) {
    Image* card = MakePanel(title, parent, kPanel, size, at);
    card->sprite = rounded;
    card->type = ImageType::Sliced;
    Label(card->transform(), "<b>" + title + "</b>", 30, {size.x - 40, 40}, {0, size.y / 2 - 32}, TextAnchor::MiddleLeft,
          Color(1, 0.85f, 0.6f, 1));
    return card;
}

// ---- the demo's own behaviour ------------------------------------------------------------

class UiDemoController : public Component {
public:
    // Filled in by the builders after the component has been added, so Update tests the slider and
    // the status before using them.
    Ref<Slider> slider;
    Ref<RectTransform> popup;
    Ref<CanvasGroup> popupGroup;
    Ref<Text> status;
    bool popupOpen = false;

    // Opens or closes the popup, from the P key and from the Open popup and Close buttons. A press
    // in the middle of a slide reverses it; with no popup set, the state stays as it is.
    void TogglePopup() {
        RectTransform* p = popup.get();
        if (!p) return;
        // Flipped before the old tweens are killed: if the callback of a closing slide runs at
        // that point, it already sees the popup as open and leaves it active.
        popupOpen = !popupOpen;
        DOKill(p, true);
        DOKill(popupGroup.get(), true);
        if (popupOpen) {
            p->gameObject()->SetActive(true);
            // Each opening starts from the same place and alpha, wherever the last slide was cut
            // off.
            p->SetAnchoredPosition({0, -900});
            popupGroup->SetAlpha(0);
            // Slide and fade run on unscaled time, so the popup still opens while Space has set
            // the time scale to 0.
            DOAnchorPos(p, {0, 0}, 0.4f).SetEase(Ease::OutCubic).SetUpdate(true);
            DOFade(popupGroup.get(), 1, 0.3f).SetUpdate(true);
        } else {
            // Closing slides only, with no fade; the next opening sets alpha back to 0. The object
            // is switched off at the end of the slide, since doing it at once would hide the
            // movement, and only if the popup has not been reopened meanwhile.
            DOAnchorPos(p, {0, -900}, 0.5f).SetEase(Ease::InCubic).SetUpdate(true).OnComplete([this] {
                if (popup && !popupOpen) popup->gameObject()->SetActive(false);
            });
        }
    }

    void Update() override {
        // Any running speed goes to 0, and from 0 it goes back to 1, not to an earlier speed.
        if (Input::GetKeyDown(KeyCode::Space)) Time::SetTimeScale(Time::timeScale() > 0 ? 0.0f : 1.0f);
        if (Input::GetKeyDown(KeyCode::P)) TogglePopup();
        if (Slider* s = slider.get()) {
            // SetValue, unlike SetValueWithoutNotify, tells the listeners, so the volume label
            // follows the keys: one press right from 40 shows 45.
            if (Input::GetKeyDown(KeyCode::LeftArrow)) s->SetValue(s->value() - 5);
            if (Input::GetKeyDown(KeyCode::RightArrow)) s->SetValue(s->value() + 5);
        }
        if (Text* t = status.get()) {
            // The check on the current event system comes first, so without one the line just says
            // "no".
            bool over = EventSystem::current() && EventSystem::current()->IsAnyPointerOverGameObject();
            t->SetText(Format("Space: pause   Left/Right: slider   P: popup      time scale {0}   pointer over UI: {1}",
                              Time::timeScale(), over ? "yes" : "no"));
        }
    }
};

void BuildWidgets(Transform* root, UiDemoController* ctl, const SpritePtr& rounded) {
    Image* card = Card(root, rounded, "Widgets", {620, 900}, {0, -20});
    Transform* c = card->transform();

    Text* clicks = Label(c, "Clicks: 0", 28, {260, 50}, {150, 330});
    // Shared, because the listener outlives this function and its copies have to count on the same
    // number.
    auto count = std::make_shared<int>(0);
    // Made without a callback, as the listener added next needs the pointer to the button itself.
    Button* click = MakeButton("Click", c, "Click me", {240, 70}, {-140, 330}, nullptr, kAccent);
    click->onClick.AddPersistentListener([clicks, count, click] {
        clicks->SetText(Format("Clicks: {0}", ++*count));
        // Ends a punch still running before starting the next. Otherwise quick clicks would start
        // each punch from a half-scaled button and its size could drift.
        DOKill(click->transform(), true);
        DOPunchScale(click->transform(), Vector3(0.15f), 0.3f, 6).SetUpdate(true);
    });
    // The cast is unchecked and relies on MakeButton using an Image as the button's target
    // graphic.
    static_cast<Image*>(click->targetGraphic.get())->sprite = rounded;
    static_cast<Image*>(click->targetGraphic.get())->type = ImageType::Sliced;

    Image* holdBg = MakePanel("Hold", c, kBlue, {240, 70}, {-140, 240});
    holdBg->sprite = rounded;
    holdBg->type = ImageType::Sliced;
    auto* hold = holdBg->gameObject()->AddComponent<HoldButton>();
    MakeLabel("Caption", holdBg->transform(), "Hold me", 30, {240, 70});
    Text* held = Label(c, "released", 28, {260, 50}, {150, 240});
    hold->onPress.AddPersistentListener([held] {
        held->SetText("<color=#7CFC00>held</color>");
    });
    hold->onRelease.AddPersistentListener([held] { held->SetText("released"); });

    // Three toggles in a group.
    auto* group = c->gameObject()->AddComponent<ToggleGroup>();
    // Starts with the text of the toggle switched on below, because that one is set without
    // notifying the label.
    Text* quality = Label(c, "Quality: Mid", 28, {260, 50}, {150, 150});
    const char* names[] = {"Low", "Mid", "High"};
    for (int i = 0; i < 3; ++i) {
        Image* box = MakePanel(names[i], c, Color(0.25f, 0.28f, 0.35f, 1), {44, 44}, {-250.0f + 95 * i, 150});
        box->sprite = rounded;
        box->type = ImageType::Sliced;
        auto* t = box->gameObject()->AddComponent<Toggle>();
        Image* check = MakePanel("Check", box->transform(), kAccent, {26, 26});
        t->graphic = check;
        // Set before joining the group, so the group meets just one toggle that is on, Mid.
        t->SetIsOnWithoutNotify(i == 1);
        t->SetGroup(group);
        Label(box->transform(), names[i], 20, {60, 30}, {0, -38}, TextAnchor::MiddleCenter);
        std::string n = names[i];
        t->onValueChanged.AddPersistentListener([quality, n](bool on) {
            // A change of choice can notify both the toggle going off and the one going on; only
            // the latter may write the label.
            if (on) quality->SetText("Quality: " + n);
        });
    }

    // A slider with a fill and a handle.
    Image* track = MakePanel("Slider", c, Color(0.08f, 0.09f, 0.12f, 1), {320, 20}, {-110, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* area = MakeFull("Fill Area", track->transform());
    Image* fill = MakePanel("Fill", area, kAccent, {0, 0});
    // The size is zero, so the fill's extent comes from its anchors alone, as a share of the
    // track.
    fill->rectTransform()->SetAnchors({0, 0}, {0.5f, 1});
    slider->fillRect = fill->rectTransform();
    RectTransform* handleArea = MakeFull("Handle Area", track->transform());
    Image* handle = MakePanel("Handle", handleArea, Color::white, {30, 44});
    handle->sprite = rounded;
    handle->type = ImageType::Sliced;
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    Text* volume = Label(c, "Volume 40", 28, {200, 50}, {190, 40});
    // The range comes before the value, so that 40 is measured against a maximum of 100 and not
    // against the one the slider starts with. The label's first text has to match that value,
    // since it is set without notifying.
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    slider->onValueChanged.AddPersistentListener([volume](float v) { volume->SetText(Format("Volume {0}", v)); });
    slider->SetValueWithoutNotify(40);
    ctl->slider = slider;

    // An input field with a placeholder, 12 letters at most.
    Image* fieldBg = MakePanel("Name", c, Color(0.95f, 0.95f, 0.97f, 1), {540, 64}, {0, -60});
    fieldBg->sprite = rounded;
    fieldBg->type = ImageType::Sliced;
    auto* field = fieldBg->gameObject()->AddComponent<InputField>();
    Text* typed = Label(fieldBg->transform(), "", 30, {500, 56}, {0, 0}, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.15f, 1));
    // Same box, size and alignment as the typed text, so the hint stands exactly where the typing
    // will appear.
    Text* hint = Label(fieldBg->transform(), "Type your name...", 30, {500, 56}, {0, 0}, TextAnchor::MiddleLeft,
                       Color(0.5f, 0.5f, 0.55f, 1));
    field->textComponent = typed;
    field->placeholder = hint;
    field->characterLimit = 12;
    Text* hello = Label(c, "", 28, {540, 50}, {0, -130}, TextAnchor::MiddleCenter);
    field->onEndEdit.AddPersistentListener([hello](const std::string& name) {
        // Ending the edit with an empty field clears the greeting instead of greeting nobody.
        hello->SetText(name.empty() ? "" : "Hello, <color=#FFB000>" + name + "</color>!");
    });

    // The animator of a countdown label: Default, or a red pulse in Warning.
    Text* timer = Label(c, "TIME 00:30", 44, {300, 60}, {-140, -230}, TextAnchor::MiddleCenter);
    auto* anim = timer->gameObject()->AddComponent<Animator>();
    // Keeps the pulse going while the game is paused.
    anim->updateMode = Animator::UpdateMode::Unscaled;
    // Sets colour and scale back, as Warning leaves them wherever its pulse was when it was
    // interrupted.
    anim->AddState("Default", [timer](Animator&, float) {
        timer->color = Color::white;
        timer->transform()->SetLocalScale(Vector3(1));
    });
    anim->AddState(
        "Warning",
        [timer](Animator&, float t) {
            // One full sine wave over the state's length of 1, so the loop joins without a jump.
            // At t = 0.25 k is 1: green 0.75 and scale 1.12. At t = 0.75 k is 0: green 0.25 and
            // scale 1.
            float k = 0.5f + 0.5f * std::sin(t * 2 * Mathf::PI);
            timer->color = Color(1, 0.25f + 0.5f * k, 0.2f, 1);
            timer->transform()->SetLocalScale(Vector3(1 + 0.12f * k));
        },
        1.0f, true);
    MakeButton("Warn", c, "Warning", {200, 60}, {160, -230}, [anim] {
        anim->Play(anim->IsInState("Warning") ? "Default" : "Warning");
    }, kBlue);

    MakeButton("Open popup", c, "Open popup", {300, 70}, {0, -340}, [ctl] { ctl->TogglePopup(); }, kAccent);
}

void BuildFills(Transform* root, const SpritePtr& rounded) {
    Image* card = Card(root, rounded, "Images and fills", {560, 900}, {-640, -20});
    Transform* c = card->transform();
    Image* pic = MakePanel("Picture", c, Color::white, {240, 150}, {-125, 280});
    pic->sprite = GradientSprite();
    // The picture is 128 by 64, so in its 240 by 150 box it is shown at 240 by 120.
    pic->preserveAspect = true;
    Image* sliced = MakePanel("Sliced", c, Color(0.35f, 0.75f, 0.45f, 1), {220, 150}, {125, 280});
    sliced->sprite = rounded;
    sliced->type = ImageType::Sliced;
    Label(sliced->transform(), "sliced", 26, {200, 40}, {0, 0}, TextAnchor::MiddleCenter);

    // Bars that fill and empty for ever, one per fill method.
    Image* h = MakeBar("Horizontal", c, {460, 36}, {0, 150}, kAccent);
    // Endless there-and-back loop: 2 s to fill and 2 s to empty.
    DOFillAmount(h, 1, 2).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    Image* v = MakeBar("Vertical", c, {40, 200}, {-200, -20}, kBlue);
    v->fillMethod = FillMethod::Vertical;
    DOFillAmount(v, 1, 1.5f).SetLoops(-1, LoopType::Yoyo);
    SpritePtr disc = DiscSprite();
    struct R {
        FillMethod m;
        int origin;
        float x;
        Color col;
        const char* name;
    };
    // The origin is a plain int because each fill method has its own set of origins; the two have
    // to be chosen as a pair.
    for (R r : {R{FillMethod::Radial360, FillOrigin::Top360, -60, kAccent, "Radial360"},
                R{FillMethod::Radial180, FillOrigin::Bottom180, 80, Color(0.9f, 0.3f, 0.5f, 1), "Radial180"},
                R{FillMethod::Radial90, FillOrigin::BottomLeft, 200, Color(0.4f, 0.9f, 0.6f, 1), "Radial90"}}) {
        Image* img = MakePanel(r.name, c, r.col, {110, 110}, {r.x, -20});
        img->sprite = disc;
        img->type = ImageType::Filled;
        img->fillMethod = r.m;
        img->fillOrigin = r.origin;
        img->SetFillAmount(0);
        // Restart jumps back to empty after each 2.5 s fill, where the bars above run backward.
        DOFillAmount(img, 1, 2.5f).SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear);
        Label(c, r.name, 20, {120, 30}, {r.x, -95}, TextAnchor::MiddleCenter);
    }

    // Two spinners: one in game time (stops on pause), one unscaled.
    for (int i = 0; i < 2; ++i) {
        Image* s = MakePanel(i ? "Spinner (unscaled)" : "Spinner", c, i ? kBlue : kAccent, {90, 90}, {-110.0f + 220 * i, -230});
        s->sprite = disc;
        s->type = ImageType::Filled;
        s->fillMethod = FillMethod::Radial360;
        // Three quarters of the ring: a full one would look the same at every angle and seem to
        // stand still.
        s->SetFillAmount(0.75f);
        // FastBeyond360 makes the full turn count; by the shortest way, -360 degrees would be no
        // movement at all. Linear easing and incremental loops join the turns without a stop.
        DOLocalRotate(s->transform(), {0, 0, -360}, 1, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetUpdate(i == 1);
        Label(c, i ? "unscaled" : "game time", 22, {180, 30}, {-110.0f + 220 * i, -300}, TextAnchor::MiddleCenter);
    }
    Label(c, "A <b>bold</b> word, <color=#FF5050>red</color>, <COLOR=cyan>cyan</color> and <size=40>big</size>.", 26,
          {500, 60}, {0, -380}, TextAnchor::MiddleCenter);
}

void BuildLists(Transform* root, const SpritePtr& rounded) {
    Image* card = Card(root, rounded, "Scroll list and grid", {560, 900}, {640, -20});
    Transform* c = card->transform();

    Image* view = MakePanel("Scroll View", c, Color(0.07f, 0.08f, 0.1f, 1), {500, 380}, {0, 150});
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Stretched across the top of the view with a pivot at its top edge, so the content grows
    // downward and the list begins at row 1.
    RectTransform* content = MakeRect("Content", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->SetPivot({0.5f, 1});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 6;
    list->padding = {10, 10, 10, 10};
    list->childControlWidth = true;
    list->childForceExpandHeight = false;
    // Without this the content would keep its height of 0 and there would be nothing to scroll.
    // The rows need 30 * 52 + 29 * 6 + 20 of padding = 1754, against a view of 380.
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    for (int i = 1; i <= 30; ++i) {
        Image* row = MakePanel("Row", content, i % 2 ? Color(0.2f, 0.23f, 0.3f, 1) : Color(0.16f, 0.18f, 0.24f, 1), {480, 52});
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 52;
        Label(row->transform(), Format("Row {0:00}   <color=#FFB000>{1}</color> gold", i, i * 125), 26, {440, 52}, {0, 0});
    }

    RectTransform* gridRt = MakeRect("Grid", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 250}, {0, -220});
    auto* grid = gridRt->gameObject()->AddComponent<GridLayoutGroup>();
    // Four cells with gaps take 4 * 110 + 3 * 12 = 476 of the 500 width and a fifth does not fit,
    // so the eight cells form two rows, 232 high in a box of 250.
    grid->cellSize = {110, 110};
    grid->spacing = {12, 12};
    grid->childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 8; ++i) {
        float hue = i / 8.0f;
        // Three cosine waves a third of a turn apart give a colour wheel. The hue stops at 7/8, as
        // 8/8 would repeat the first colour.
        Color col(0.5f + 0.5f * std::cos(6.283f * hue), 0.5f + 0.5f * std::cos(6.283f * (hue - 0.33f)),
                  0.5f + 0.5f * std::cos(6.283f * (hue - 0.66f)), 1);
        Image* cell = MakePanel("Cell", gridRt, col, {110, 110});
        cell->sprite = rounded;
        cell->type = ImageType::Sliced;
        Label(cell->transform(), std::to_string(i + 1), 40, {110, 110}, {0, 0}, TextAnchor::MiddleCenter, Color::black);
    }
}

void BuildPopup(Transform* root, UiDemoController* ctl, const SpritePtr& rounded) {
    Image* p = MakePanel("Popup", root, Color(0.98f, 0.97f, 0.94f, 1), {760, 420}, {0, -900});
    p->sprite = rounded;
    p->type = ImageType::Sliced;
    auto* group = p->gameObject()->AddComponent<CanvasGroup>();
    Label(p->transform(), "<b>A popup</b>", 48, {700, 80}, {0, 130}, TextAnchor::MiddleCenter, Color(0.15f, 0.15f, 0.2f, 1));
    Text* body = Label(p->transform(),
                       "It slides in and fades in unscaled time, so it works while the game is paused. "
                       "This text wraps inside its box and shrinks to fit when it has to.",
                       34, {680, 160}, {0, 10}, TextAnchor::MiddleCenter, Color(0.25f, 0.25f, 0.3f, 1));
    // The text may shrink from 34 down to 16 to stay inside its box.
    body->resizeTextForBestFit = true;
    body->resizeTextMinSize = 16;
    body->resizeTextMaxSize = 34;
    MakeButton("Close", p->transform(), "Close", {220, 70}, {0, -140}, [ctl] { ctl->TogglePopup(); }, kAccent);
    // The popup and its group are set as a pair: TogglePopup tests only the popup before it uses
    // both.
    ctl->popup = p->rectTransform();
    ctl->popupGroup = group;
    // Hidden, and placed at y = -900 above, to match popupOpen starting as false and the place
    // where a closing slide ends.
    p->gameObject()->SetActive(false);
}

} // namespace

void BuildUiDemoScene(Scene) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.05f, 0.06f, 0.09f, 1);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    Canvas* canvas = MakeCanvas("UI Demo", 0);
    Transform* root = canvas->transform();
    // Added before the builders run, because they store references in it and their buttons capture
    // its pointer. It sits on the canvas, above the widgets that call it.
    auto* ctl = canvas->gameObject()->AddComponent<UiDemoController>();
    SpritePtr rounded = RoundedSprite();

    Label(root, "<b>Turbolane</b> UI toolkit", 54, {1200, 80}, {0, 490}, TextAnchor::MiddleCenter);
    BuildFills(root, rounded);
    BuildWidgets(root, ctl, rounded);
    BuildLists(root, rounded);
    // Built after the three cards, as later siblings are drawn over earlier ones and the popup has
    // to cover them.
    BuildPopup(root, ctl, rounded);
    ctl->status = Label(root, "", 24, {1800, 40}, {0, -510}, TextAnchor::MiddleCenter, Color(0.7f, 0.75f, 0.8f, 1));
}
