/*
 * One inactive popup is laid out to serve both as the settings screen and as the race's pause
 * screen. Both titles and both button groups are built in the same places, and the popup's fields
 * point at them so that one of each can be shown. The volume and steering rows between them are
 * common to both uses. The sound and music services are looked up once during the build, so they
 * must already exist in the scene to receive their sliders.
 */
#include "scenes/SettingScreenBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "scenes/ScreenKit.h"
#include "screens/ControlManager.h"
#include "screens/VolumeToggle.h"
#include "screens/pupSetting.h"
#include "vehicle/audio/MusicManager.h"
#include "vehicle/audio/SoundManager.h"

using namespace engine;
using namespace ScreenKit;

namespace SettingScreenBuilder {
namespace {

// Rows line up with the graphics row: caption on the left, controls from x = -90.
constexpr float kCaptionX = -290;
const Color kMuted(0.7f, 0.74f, 0.82f, 1);
const Color kTrack(0.05f, 0.06f, 0.09f, 1);

// Every row is centred on its parent and 110 high. The callers place them at 50, -70 and -190, 120
// apart, which leaves a gap of 10.
RectTransform* Row(Transform* parent, const char* name, const char* caption, float y) {
    RectTransform* row = UiFactory::MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 110}, {0, y});
    Label(row, "Caption", caption, 40, {300, 90}, {kCaptionX, 0}, kMuted);
    return row;
}

// A switch and a slider for one volume, the slider going to the service that keeps it.
Slider* VolumeRow(Transform* parent, const char* name, const char* caption, float y) {
    RectTransform* row = Row(parent, name, caption, y);
    Image* box = UiFactory::MakePanel("Toggle", row, kTrack, {90, 90}, {-40, 0});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    Image* check = UiFactory::MakePanel("Check", box->transform(), kAccent, {56, 56});
    check->raycastTarget = false;
    // The toggle shows this mark while it is on; the mark lets clicks through to the box.
    toggle->graphic = check;

    Image* track = UiFactory::MakePanel("Slider", row, kTrack, {380, 26}, {220, 0});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* area = UiFactory::MakeFull("Fill Area", track->transform());
    Image* fill = UiFactory::MakePanel("Fill", area, kAccent, {0, 0});
    // Stretched anchors and a size of 0 make the fill follow its area, so it has no fixed width of
    // its own.
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    fill->raycastTarget = false;
    slider->fillRect = fill->rectTransform();
    RectTransform* handleArea = UiFactory::MakeFull("Handle Area", track->transform());
    // The handle is 70 high on a track of 26, which makes it easier to grab, and it is what the
    // slider tints as its target.
    Image* handle = UiFactory::MakePanel("Handle", handleArea, Color::white, {34, 70});
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;

    // The component on the row joins the switch and the slider of one volume. Only the slider is
    // returned, because the services are handed nothing else.
    auto* link = row->gameObject()->AddComponent<VolumeToggle>();
    link->toggle = toggle;
    link->slider = slider;
    return slider;
}

// A step button whose arrow (its first child) hides at the end of the range.
Button* Arrow(Transform* row, const char* name, const char* glyph, float x) {
    // The button's own face is clear and the visible arrow is a child, so the arrow can vanish
    // while the button object stays active.
    Button* b = UiFactory::MakeButton(name, row, "", {100, 90}, {x, 0}, nullptr, Color(0, 0, 0, 0));
    Image* arrow = UiFactory::MakePanel("Arrow", b->transform(), kBlue, {100, 90});
    arrow->raycastTarget = false;
    // MakeButton may have made children of its own, so the arrow is moved ahead of them to be
    // found as the first child.
    arrow->transform()->SetAsFirstSibling();
    Label(arrow->transform(), "Glyph", glyph, 46, {100, 90}, {0, 0});
    return b;
}

void BuildSteering(Transform* parent, float y) {
    RectTransform* row = Row(parent, "Steering", "STEERING", y);
    auto* control = row->gameObject()->AddComponent<ControlManager>();
    // The arrows at -40 and 320 have their midpoint at 140, where the option texts are centred.
    control->btnPrev = Arrow(row, "Prev", "<", -40);
    control->btnNext = Arrow(row, "Next", ">", 320);
    // The texts lie on top of each other and all start hidden, so one at a time can be shown. An
    // option's index in the list follows the order written here, 0 for LEFT to 2 for TILT;
    // reordering the words changes what an index shows.
    for (const char* option : {"LEFT", "RIGHT", "TILT"}) {
        Text* t = Label(row, option, option, 48, {300, 90}, {140, 0});
        t->gameObject()->SetActive(false);
        control->listOptision.emplace_back(t->gameObject());
    }
}

} // namespace

pupSetting* Build(Transform* canvas) {
    auto* s = Screen<pupSetting>(canvas, "pupSetting");
    // The screen fades in and out at its parent's position instead of sliding.
    s->animationIn = UIAnimType::FadeIn;
    s->animationOut = UIAnimType::FadeOut;
    s->positionStart = MoveDirection::ParentPosition;
    s->timeAnimationIn = 0.25f;
    s->timeAnimationOut = 0.25f;
    Transform* root = s->transform();
    // Index 0 is the settings title and 1 the pause title. They share one position, so showing
    // both would print them over each other.
    s->title[0] = Label(root, "TitleSettings", "SETTINGS", 110, {1700, 160}, {0, 340}, kAccent)->gameObject();
    s->title[1] = Label(root, "TitlePause", "PAUSED", 110, {1700, 160}, {0, 340}, kAccent)->gameObject();
    s->Content = UiFactory::MakeFull("Content", root)->gameObject();
    Transform* content = s->Content->transform();

    Slider* sound = VolumeRow(content, "Sound", "SOUND", 50);
    Slider* music = VolumeRow(content, "Music", "MUSIC", -70);
    // The services of this scene wake up once it is built, so they are found by type.
    if (auto* m = FindObjectOfType<SoundManager>(true)) m->soundSlider = sound;
    // In a scene without the service the slider is still built and linked to its switch, just not
    // handed on.
    if (auto* m = FindObjectOfType<MusicManager>(true)) m->volumeSlider = music;
    BuildSteering(content, -190);

    RectTransform* pause = UiFactory::MakeFull("btnPause", root);
    // Esc continues the race, or saves in the garage: the shown one of the two.
    s->backButtons.emplace_back(
        UiFactory::MakeButton("Continue", pause, "CONTINUE", kBig, {260, -370}, On(s, &pupSetting::OnContinueGame)));
    // On keeps a weak handle, so a press after the popup is gone does nothing.
    UiFactory::MakeButton("Home", pause, "HOME", kBig, {-260, -370}, On(s, &pupSetting::BackToHome), kBlue);
    s->btnPause = pause->gameObject();
    RectTransform* settings = UiFactory::MakeFull("btnSettings", root);
    // Save has a group of its own, so switching btnPause and btnSettings swaps the whole set of
    // buttons. Both groups are left active here.
    s->backButtons.emplace_back(UiFactory::MakeButton("Save", settings, "SAVE", kBig, {0, -370}, On(s, &pupSetting::OnSave)));
    s->btnSettings = settings->gameObject();
    return s;
}

} // namespace SettingScreenBuilder
