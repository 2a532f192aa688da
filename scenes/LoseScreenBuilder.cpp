/*
 * Lays out the screen shown after a crash and fills the fields of its popup component. Everything
 * hangs on one card: the offer button in the middle, Home and Replay below. Widgets that change
 * with the situation are stored on the popup, and the buttons get no handler here.
 */
#include "scenes/LoseScreenBuilder.h"

#include "engine/ui/Button.h"
#include "scenes/ScreenKit.h"
#include "screens/pupFail.h"

using namespace engine;
using namespace ScreenKit;

namespace LoseScreenBuilder {
namespace {

// The three pictures share one spot on the offer button, so each starts hidden and one at a time
// is meant to be switched on. Raycasts are off so that a click on the picture reaches the button
// beneath.
GameObject* OfferPicture(const char* name, Transform* offer, Picture picture, Color tint) {
    Image* img = UiFactory::MakePanel(name, offer, tint, {170, 170}, {-140, 0});
    img->sprite = Draw(picture);
    img->raycastTarget = false;
    img->gameObject()->SetActive(false);
    return img->gameObject();
}

} // namespace

pupFail* Build(Transform* canvas) {
    // The race stays in sight behind the card.
    auto* s = Screen<pupFail>(canvas, "pupFail", Color(0, 0, 0, 0.55f));
    Transform* root = s->transform();
    Image* card = UiFactory::MakePanel("Card", root, kPanel, {1200, 780}, {0, 0});
    Transform* c = card->transform();
    s->title = Label(c, "Title", "CRASH!", 120, {1100, 150}, {0, 270}, kRed);

    Button* offer = UiFactory::MakeButton("Offer", c, "", {620, 300}, {0, 30}, nullptr, kGreen);
    Transform* o = offer->transform();
    s->reviveBtn = offer;
    s->timeObj = OfferPicture("Time", o, Picture::Clock, Color::white);
    s->riveObj = OfferPicture("Revive", o, Picture::Heart, Color(1, 0.35f, 0.4f, 1));
    s->tryCarObj = OfferPicture("SuperCar", o, Picture::Car, Color(1, 0.85f, 0.3f, 1));
    s->description = Label(o, "Description", "REVIVE", 70, {380, 120}, {110, 0});
    // Sits flush with the offer's top edge: its centre at 118 plus half its height, 32, makes 150,
    // half of the button's 300.
    Image* ad = UiFactory::MakePanel("AdsIcon", o, Color(1, 0.85f, 0.2f, 1), {110, 64}, {250, 118});
    ad->raycastTarget = false;
    Label(ad->transform(), "Text", "AD", 40, {110, 64}, {0, 0}, Color(0.1f, 0.1f, 0.1f, 1));
    s->adsIcon = ad->gameObject();

    Button* home = UiFactory::MakeButton("Home", c, "HOME", kSmall, {-250, -260}, nullptr, kBlue);
    if (Transform* caption = home->transform()->Find("Caption")) {
        // Moves the caption right to make room for the picture placed at -110 on its left.
        RectTransform::Of(caption)->SetAnchoredPosition({40, 0});
    }
    s->homeImage = UiFactory::MakePanel("HomeImage", home->transform(), Color::white, {70, 70}, {-110, 0});
    s->homeImage->raycastTarget = false;
    // Both sprites are drawn up front, so the button can change between house and arrow by
    // swapping the image's sprite; it starts as the house.
    s->homeSprite = Draw(Picture::House);
    s->nextSprite = Draw(Picture::Arrow);
    s->homeImage->sprite = s->homeSprite;
    s->homeBtn = home;
    s->replayBtn = UiFactory::MakeButton("Replay", c, "REPLAY", kSmall, {250, -260}, nullptr, kAccent);
    return s;
}

} // namespace LoseScreenBuilder
