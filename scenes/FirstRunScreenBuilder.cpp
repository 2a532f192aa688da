/*
 * Builds the language picker, the age picker and the rating popup, and stores each in the
 * UIManager. Build creates the first two on top of Screen, while BuildRate is a separate entry
 * point that assembles its own dimmed frame. Buttons call popup methods through On, which ties a
 * method and its arguments to a guarded reference. The language list is read from the catalogue
 * before the flags are collected, since those are looked up per listed language.
 */
#include "scenes/FirstRunScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIManager.h"
#include "scenes/PopupSprites.h"
#include "scenes/UiFactory.h"
#include "sdk/localization/LocalizedText.h"
#include "screens/PupAge.h"
#include "screens/pupRate.h"
#include "screens/pupSelectLanguage.h"

using namespace engine;
using UiFactory::MakeButton;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace FirstRunScreenBuilder {
namespace {

const Color kPanel(0.09f, 0.11f, 0.16f, 0.98f);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kDim(0.78f, 0.82f, 0.90f, 1);
const Color kBlue(0.16f, 0.42f, 0.85f, 1);
const Color kGreen(0.18f, 0.72f, 0.32f, 1);

// Runs `fn` on the popup while it exists.
template <typename T, typename... A>
std::function<void()> On(T* popup, void (T::*fn)(A...), A... args) {
    // The arguments are copied into the closure now and used on each click: On(age,
    // &PupAge::SetAge, -1) yields a callback that calls SetAge(-1). Their types must match the
    // method's parameters exactly, because A is deduced from both.
    Ref<T> ref(popup);
    return [ref, fn, args...] {
        if (T* p = ref.get()) (p->*fn)(args...);
    };
}

// A full-screen panel with a title carrying T, inactive before T is added so that T's
// creation hook runs at the first show, with its scene data in place.
template <typename T>
T* Screen(Transform* canvas, const char* name, const char* titleKey) {
    RectTransform* rt = UiFactory::MakeFull(name, canvas);
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<Image>()->color = kPanel;
    Localize(MakeLabel("Title", rt, "", 96, {1600, 140}, {0, 360}, kAccent), titleKey);
    return rt->gameObject()->AddComponent<T>();
}

// A missing or malformed catalogue is logged and the data is returned anyway, so the screen still
// gets built.
LanguageData LoadLanguages() {
    LanguageData data;
    auto text = Resources::LoadText("Catalogue/LanguageData");
    if (!text || !FromJson(*text, data))
        Log::Error("[FirstRunScreenBuilder] Catalogue/LanguageData is missing or not a JSON object");
    return data;
}

void BuildLanguage(UIManager* ui, Transform* canvas) {
    auto* lang = Screen<pupSelectLanguage>(canvas, "pupSelectLanguage", "language.title");
    Transform* t = lang->transform();
    lang->language = LoadLanguages();
    // Flags are keyed by the model's thumb name. A language without a picture gets no entry, so a
    // lookup in `thumbs` may find nothing.
    for (const LanguageModel& m : lang->language.listLanguage)
        if (SpritePtr flag = PopupSprites::Flag(m.thumb)) lang->thumbs[m.thumb] = flag;
    lang->bgNormal = PopupSprites::Solid(Color(0.2f, 0.24f, 0.33f, 1));
    lang->bgSelect = PopupSprites::Solid(kAccent);

    RectTransform* grid = UiFactory::MakeRect("Languages", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {1560, 330}, {0, 80});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    // Four columns fill the width exactly, 4 * 360 + 3 * 40 = 1560, and two rows take 320 of the
    // 330 height. More than eight languages would spill out below, towards the countdown line.
    layout->cellSize = {360, 140};
    layout->spacing = {40, 40};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    layout->childAlignment = TextAnchor::MiddleCenter;
    lang->Languages = grid;

    // The button to be copied per language, kept on the screen and not in the grid, so it takes up
    // no cell. It has no click handler yet.
    Image* button = MakePanel("LanguageButton", t, Color::white, {360, 140});
    button->gameObject()->AddComponent<Button>()->targetGraphic = button;
    MakePanel("Flag", button->transform(), Color::white, {90, 60}, {-115, 0});
    Text* name = MakeLabel("Name", button->transform(), "", 40, {230, 110}, {50, 0});
    // Long language names shrink from 40 down to 24 instead of overflowing the box beside the
    // flag.
    name->resizeTextForBestFit = true;
    name->resizeTextMaxSize = 40;
    name->resizeTextMinSize = 24;
    button->gameObject()->SetActive(false);
    lang->LanguagePrefab = button->gameObject();

    lang->txtAutoClose = MakeLabel("AutoClose", t, "", 40, {1500, 70}, {0, -200}, kDim);
    Button* save = MakeButton("Save", t, "", {420, 130}, {0, -360}, On(lang, &pupSelectLanguage::OnSaveLanguage), kGreen);
    Localize(save, "common.save");
    lang->saveBtn = save->gameObject();
    // The save button starts hidden; the popup holds its object so that it can be shown later.
    save->gameObject()->SetActive(false);
    ui->pupSelectLanguage = lang;
}

void BuildAge(UIManager* ui, Transform* canvas) {
    auto* age = Screen<PupAge>(canvas, "PupAge", "age.title");
    Transform* t = age->transform();
    Image* box = MakePanel("AgeBox", t, Color(0.2f, 0.24f, 0.33f, 1), {360, 220}, {0, 60});
    // This 18 is just the label's starting text; it does not set an age in the popup.
    age->txtAge = MakeLabel("Age", box->transform(), "18", 140, {340, 200}, {0, 0});
    // Both arrows share one method and differ in the argument: -1 here, 1 for the next button.
    age->btnPre = MakeButton("Pre", t, "<", {200, 200}, {-340, 60}, On(age, &PupAge::SetAge, -1), kBlue);
    age->btnNext = MakeButton("Next", t, ">", {200, 200}, {340, 60}, On(age, &PupAge::SetAge, 1), kBlue);
    RectTransform* countdown = UiFactory::MakeRect("Countdown", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {1500, 70}, {0, -160});
    age->txtAutoClose = MakeLabel("AutoClose", countdown, "", 40, {1500, 70}, {0, 0}, kDim);
    Button* done = MakeButton("Done", t, "", {420, 130}, {0, -340}, On(age, &PupAge::OnChooseAge), kGreen);
    Localize(done, "common.done");
    // Stored as an object and hidden, like the language screen's save button.
    age->btnDone = done->gameObject();
    done->gameObject()->SetActive(false);
    ui->pupSelectAge = age;
}

} // namespace

void Build(UIManager* ui, Transform* canvas) {
    BuildLanguage(ui, canvas);
    BuildAge(ui, canvas);
}

// Builds the rating popup apart from Build, so a caller has to ask for it. It does not use Screen
// because it shows a framed panel over a dimmed backdrop, but it keeps the same order: the object
// is off before the component is added.
void BuildRate(UIManager* ui, Transform* canvas) {
    RectTransform* rt = UiFactory::MakeFull("pupRate", canvas);
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    MakePanel("Frame", rt, kPanel, {1100, 640});
    Localize(MakeLabel("Title", rt, "", 76, {1000, 110}, {0, 220}, kAccent), "rate.title");
    // The five stars are a plain label without a handler; the choice is made with the two buttons
    // below.
    MakeLabel("Stars", rt, "\u2605\u2605\u2605\u2605\u2605", 96, {800, 120}, {0, 90}, Color(1, 0.8f, 0.2f, 1));
    Localize(MakeLabel("Hint", rt, "", 44, {1000, 100}, {0, -20}, kDim), "rate.hint");
    auto* rate = rt->gameObject()->AddComponent<pupRate>();
    rate->positionStart = MoveDirection::TopScreenEdge;
    rate->positionOut = MoveDirection::TopScreenEdge;
    rate->timeAnimationOut = 0.4f;
    Localize(MakeButton("Rate", rt, "", {380, 120}, {210, -180}, On(rate, &pupRate::OnClickRate)), "rate.rate");
    // Localize returns the button it was given, so the result can be registered as the back
    // button. Going back therefore counts as choosing later.
    Button* ignore = Localize(MakeButton("Ignore", rt, "", {380, 120}, {-210, -180}, On(rate, &pupRate::OnClickIgnore), kBlue),
                              "rate.later");
    rate->backButtons.emplace_back(ignore);  // Esc
    ui->_pupRate = rate;
}

} // namespace FirstRunScreenBuilder
