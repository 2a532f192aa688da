/*
 * Lays out the gift and rent-a-car dialogs and hands them to the UI manager. Build runs BuildGift
 * and then BuildRent, and each gets its backdrop, frame and popup component from Dialog, adds
 * widgets to the frame and stores them in the popup's fields. Buttons are made with a null
 * handler, as the popups bind them at their first show. The manager's pointer to a popup is set at
 * the end, when its fields are filled.
 */
#include "scenes/GiftPopupsBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIAnimBase.h"
#include "foundation/ui/UIManager.h"
#include "garage/ItemThumbs.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "scenes/UiFactory.h"

using namespace engine;
using UiFactory::MakeButton;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace GiftPopupsBuilder {
namespace {

const Color kPanel(0.09f, 0.11f, 0.16f, 0.97f);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kDim(0.78f, 0.82f, 0.90f, 1);
const Color kGreen(0.18f, 0.72f, 0.32f, 1);
const Color kBlue(0.22f, 0.45f, 0.85f, 1);
const Color kAd(0.35f, 0.9f, 0.35f, 1);

// A dimmed backdrop over the whole canvas and a framed panel, with the popup T; it slides
// in from the top edge and out again.
template <class T>
T* Dialog(Transform* canvas, const char* name, Vector2 size, Transform*& frame) {
    // The backdrop's object carries the popup component, so switching that one object shows or
    // hides the dimming and the frame together. The frame goes back through the reference
    // parameter, because the caller needs it as the parent for its widgets.
    RectTransform* rt = UiFactory::MakeFull(name, canvas);
    rt->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    frame = MakePanel("Frame", rt, kPanel, size)->transform();
    // Built inactive, so its creation hook (which binds the buttons) runs at the first
    // show, with every widget in place.
    rt->gameObject()->SetActive(false);
    auto* popup = rt->gameObject()->AddComponent<T>();
    popup->positionStart = MoveDirection::TopScreenEdge;
    popup->positionOut = MoveDirection::TopScreenEdge;
    popup->timeAnimationOut = 0.4f;
    return popup;
}

// Finds the label inside a button by its child name, "Caption". Gives null when that child or its
// Text is absent, so a renamed child would leave the popup's caption field empty.
Text* Caption(Button* b) {
    Transform* t = b->transform()->Find("Caption");
    return t ? t->GetComponent<Text>() : nullptr;
}

// A small "ad" mark on a button that plays a rewarded ad.
void AdMark(Button* b, Vector2 size) {
    // Measured from the button's centre: a 400 wide button puts the mark at -156, so its 64 units
    // span -188 to -124 and leave 12 units to the left edge. The size passed in must match the
    // button's own.
    Image* mark = MakePanel("AdMark", b->transform(), kAd, {64, 40}, {-size.x / 2 + 44, 0});
    MakeLabel("Text", mark->transform(), "AD", 26, {64, 40}, {0, 0}, Color(0.05f, 0.2f, 0.05f, 1));
}

void BuildGift(UIManager* ui, Transform* canvas) {
    Transform* f = nullptr;
    auto* gift = Dialog<PopupGift>(canvas, "PopupGift", {1000, 660}, f);
    gift->title = MakeLabel("Title", f, "", 76, {900, 100}, {0, 260}, kAccent);
    Image* icon = MakePanel("GiftIcon", f, Color::white, {150, 150}, {0, 80});
    icon->preserveAspect = true;
    gift->giftIcon = icon;
    // An upgrade is shown as a 190 unit tile with its icon inside, on the same spot as the plain
    // gift icon. It starts hidden so that the two don't cover each other.
    Image* up = MakePanel("IconUp", f, Color(0.16f, 0.19f, 0.26f, 1), {190, 190}, {0, 80});
    gift->upgradeIcon = MakePanel("UpgradeIcon", up->transform(), Color::white, {120, 120});
    gift->IconUp = up;
    up->gameObject()->SetActive(false);
    gift->giftTextCount = MakeLabel("Count", f, "x2", 60, {120, 80}, {140, 20}, Color::white);
    gift->description = MakeLabel("Description", f, "", 40, {900, 110}, {0, -100}, kDim);
    gift->nitroSprite = ItemThumbs::Nitro();

    // The popup gets both the button and the group around it: the button for its clicks, the
    // group's object to show or hide the whole choice.
    RectTransform* raceGroup = UiFactory::MakeRect("BtnRace", f, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 120}, {0, -235});
    Button* race = MakeButton("Race", raceGroup, "RACE", {400, 120}, {0, 0}, nullptr);
    gift->raceBtn = race;
    gift->nextText = Caption(race);
    gift->btnRace = raceGroup->gameObject();

    // Takes exactly the place of the race group, so the two are alternatives. The offer starts
    // hidden and the race button is the one seen by default.
    RectTransform* offer = UiFactory::MakeRect("Onbtn", f, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 120}, {0, -235});
    Button* free = MakeButton("Free", offer, "Free", {400, 120}, {0, 0}, nullptr, kGreen);
    AdMark(free, {400, 120});
    gift->mainBtn = free;
    gift->BtnTitle = Caption(free);
    gift->Onbtn = offer->gameObject();
    offer->gameObject()->SetActive(false);

    gift->closeBtn = MakeButton("Close", f, "X", {80, 80}, {450, 280}, nullptr, kBlue);
    // The same button is listed as a back button, so the back key and a click on X end in the same
    // action.
    gift->backButtons.emplace_back(gift->closeBtn.get());  // Esc
    ui->popupGift = gift;
}

// A pop-in on an element of the rent popup.
UIAnimBase* PopIn(Component* element, float delay) {
    // Puts the entry animation on the element's own object: after the delay it rises from 40 units
    // below its place in 0.35, overshooting a little because of the OutBack ease. The animation is
    // returned so that a caller can adjust it or put it in a list.
    auto* anim = element->gameObject()->AddComponent<UIAnimBase>();
    anim->delayIn = delay;
    anim->timeIn = 0.35f;
    anim->easeIn = Ease::OutBack;
    anim->offsetIn = Vector2(0.0f, -40.0f);
    return anim;
}

void BuildRent(UIManager* ui, Transform* canvas) {
    Transform* f = nullptr;
    auto* rent = Dialog<PopupRentCar>(canvas, "PopupRentCar", {1000, 660}, f);
    // Shifted 80 to the left and narrowed to 700, so it ends at x = 270 and leaves the top right
    // corner to the countdown ring, which begins at 350.
    MakeLabel("Title", f, "TRY THIS CAR", 76, {700, 100}, {-80, 260}, kAccent);
    Image* thumb = MakePanel("CarThumb", f, Color::white, {460, 300}, {-230, 10});
    thumb->preserveAspect = true;
    rent->carThumb = thumb;
    Text* speedLabel = MakeLabel("SpeedLabel", f, "TOP SPEED", 34, {380, 50}, {220, 110}, kDim);
    rent->carSpeed = MakeLabel("Speed", f, "", 60, {380, 80}, {220, 55});
    Text* forLabel = MakeLabel("ForLabel", f, "FREE FOR", 34, {380, 50}, {220, -20}, kDim);
    rent->carTime = MakeLabel("Time", f, "", 60, {380, 80}, {220, -75});

    Image* ring = MakePanel("CountRing", f, kAccent, {120, 120}, {410, 250});
    ring->sprite = ItemThumbs::Ring();
    // A radial fill from the top lets the ring be drawn as a partial arc, which a plain image
    // could not do as the countdown runs.
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = FillOrigin::Top360;
    rent->countImage = ring;
    // Made after the ring with the same place and size, so the number is drawn over it and centred
    // in it.
    Text* count = MakeLabel("Count", f, "5", 56, {120, 120}, {410, 250});
    // The offset is cleared so that the number stays inside the ring as it animates. It is also
    // left out of listAnim, unlike the widgets in the loop below.
    PopIn(count, 0)->offsetIn = Vector2(0.0f);
    rent->countText = count;

    Button* take = MakeButton("Rent", f, "RENT", {400, 120}, {200, -240}, nullptr, kGreen);
    AdMark(take, {400, 120});
    rent->rentButton = take;
    rent->backButton = MakeButton("Back", f, "NO THANKS", {340, 110}, {-250, -240}, nullptr, kBlue);
    rent->backButtons.emplace_back(rent->backButton.get());  // Esc
    float delay = 0;
    // The order of this list is the order of appearance. Each element starts 0.06 after the one
    // before, so the thumb starts at 0 and the Rent button, sixth, at 0.30. A widget added here
    // also delays those that follow it.
    for (Component* c : std::initializer_list<Component*>{thumb, speedLabel, rent->carSpeed.get(), forLabel,
                                                           rent->carTime.get(), take}) {
        rent->listAnim.emplace_back(PopIn(c, delay));
        delay += 0.06f;
    }
    ui->popupRentCar = rent;
}

} // namespace

void Build(UIManager* ui, Transform* canvas) {
    BuildGift(ui, canvas);
    BuildRent(ui, canvas);
}

} // namespace GiftPopupsBuilder
