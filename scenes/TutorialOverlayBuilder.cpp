#include "scenes/TutorialOverlayBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/core/TutorialIngameManager.h"
#include "race/core/TutorialManager.h"
#include "race/core/UIIngameController.h"
#include "scenes/TutorialSprites.h"
#include "scenes/UiFactory.h"

#include <cmath>

using namespace engine;

namespace TutorialOverlayBuilder {
namespace {

constexpr float kTwoPi = 6.2831853f;

Image* Picture(const char* name, Transform* parent, SpritePtr sprite, Vector2 size, Vector2 at) {
    Image* img = UiFactory::MakePanel(name, parent, Color::white, size, at);
    img->sprite = std::move(sprite);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

// A dimmer over the whole of `parent`, clear until a lesson fades it in; it takes every
// tap that misses the control the lesson points at.
Image* Dimmer(Transform* parent) {
    RectTransform* rt = UiFactory::MakeFull("BackGround", parent);
    auto* bg = rt->gameObject()->AddComponent<Image>();
    bg->color = Color(0, 0, 0, 0);
    return bg;
}

// The hand over a tap area the size of a race button, its fingertip at the area's middle.
// Its animator (real time, the race is frozen) taps the button, lifting the hand and
// bringing the fingertip back to the middle, so a button near the window's bottom edge
// keeps the whole hand inside at every point of the tap; or it rocks the tilt icon toward
// the lesson car.
Button* Hand(Transform* parent, Transform* tiltIcon) {
    Image* area = UiFactory::MakePanel("HandFocus", parent, Color(1, 1, 1, 0.0f), {220, 180});
    auto* button = area->gameObject()->AddComponent<Button>();
    button->targetGraphic = area;
    Image* hand = Picture("Hand", area->transform(), TutorialSprites::Hand(), {150, 150}, {30, -60});
    auto* anim = area->gameObject()->AddComponent<Animator>();
    anim->updateMode = Animator::UpdateMode::Unscaled;
    Ref<Transform> handRef(hand->transform());
    anim->AddState("point", [handRef](Animator&, float t) {
        float bob = 0.5f - 0.5f * std::cos(t * kTwoPi / 0.8f);
        if (Transform* h = handRef.get()) h->SetLocalPosition(Vector3(30, -35 - 25 * bob, 0));
    });
    Ref<Transform> iconRef(tiltIcon);
    auto rock = [iconRef](float sign) {
        return [iconRef, sign](Animator&, float t) {
            float swing = 0.5f - 0.5f * std::cos(t * kTwoPi / 1.2f);
            if (Transform* i = iconRef.get()) i->SetLocalEulerAngles(Vector3(0, 0, sign * 28 * swing));
        };
    };
    anim->AddState("tiltLeft", rock(1));    // counter-clockwise: the top goes left
    anim->AddState("tiltRight", rock(-1));
    anim->defaultState = "point";
    return button;
}

// A slow pulse in real time, for markers that must move while the race is frozen.
void Pulse(GameObject* go, float amount, float period) {
    auto* anim = go->AddComponent<Animator>();
    anim->updateMode = Animator::UpdateMode::Unscaled;
    Ref<Transform> self(go->transform());
    anim->AddState("Pulse", [self, amount, period](Animator&, float t) {
        float k = 1 + amount * (0.5f - 0.5f * std::cos(t * kTwoPi / period));
        if (Transform* s = self.get()) s->SetLocalScale(Vector3(k, k, 1));
    });
}

// Shows the plate behind the lesson text exactly while the text itself shows: the lesson
// hides only its text, and an empty plate must not stay over the race.
class ShownWithText : public Component {
public:
    Ref<GameObject> plate;
    void OnEnable() override { SetPlate(true); }
    void OnDisable() override { SetPlate(false); }

private:
    void SetPlate(bool on) {
        if (GameObject* p = plate.get()) p->SetActive(on);
    }
};

} // namespace

TutorialIngameManager* BuildIngame(UIIngameController* hud, Transform* screen) {
    RectTransform* rt = UiFactory::MakeFull("TutorialIngame", screen);
    GameObject* go = rt->gameObject();
    go->SetActive(false);
    auto* overlay = go->AddComponent<TutorialIngameManager>();
    overlay->uIIngameController = hud;
    overlay->backGround = Dimmer(rt);

    Image* marker = Picture("TargetAnim", rt, TutorialSprites::Ring(), {190, 190}, {0, 0});
    Pulse(marker->gameObject(), 0.18f, 0.9f);
    marker->gameObject()->SetActive(false);
    overlay->targetAnim = RectTransform::Of(marker->transform());

    // The plate is drawn first, under the text beside it.
    Image* plate = UiFactory::MakePanel("DescriptionPlate", rt, Color(0.05f, 0.06f, 0.1f, 0.85f), {1500, 130}, {0, 330});
    plate->raycastTarget = false;
    Text* text = UiFactory::MakeLabel("Description", rt, "", 60, {1460, 120}, {0, 330}, Color(1.0f, 0.85f, 0.2f, 1));
    text->raycastTarget = false;
    text->gameObject()->AddComponent<ShownWithText>()->plate = plate->gameObject();
    overlay->description = text;

    Image* tilt = Picture("TiltIcon", rt, TutorialSprites::TiltPhone(), {300, 240}, {0, -220});
    tilt->gameObject()->SetActive(false);
    overlay->tiltIcon = tilt->gameObject();

    Button* hand = Hand(rt, tilt->transform());
    hand->gameObject()->SetActive(false);
    overlay->handFocus = hand;
    hud->tutorialManager = overlay;
    return overlay;
}

TutorialManager* BuildGarage(Transform* canvas) {
    RectTransform* rt = UiFactory::MakeFull("TutorialManager", canvas);
    GameObject* go = rt->gameObject();
    go->SetActive(false);
    auto* tut = go->AddComponent<TutorialManager>();
    tut->backGround = Dimmer(rt);
    tut->fakeTransform = UiFactory::MakeFull("Fakes", rt);

    Image* face = UiFactory::MakePanel("PressButton", rt, Color(1.0f, 0.85f, 0.2f, 0.22f), {300, 110});
    auto* press = face->gameObject()->AddComponent<Button>();
    press->targetGraphic = face;
    // Turned to point down: the fingertip on the control's middle, the hand above it, so
    // it stays on screen for the rows and buttons along the garage's bottom edge.
    Image* hand = Picture("Hand", face->transform(), TutorialSprites::Hand(), {150, 150}, {8, 68});
    hand->transform()->SetLocalEulerAngles(Vector3(0, 0, 180));
    Pulse(hand->gameObject(), 0.12f, 0.8f);
    face->gameObject()->SetActive(false);
    tut->pressBtn = press;
    return tut;
}

} // namespace TutorialOverlayBuilder
