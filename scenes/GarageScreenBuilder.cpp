/*
 * Builds the whole garage screen under the canvas and returns its pupGarage, still inactive. Build
 * first creates the root, the screen component and the currency sprites, then the top bar, side
 * buttons, stats panel, car strip, race and buy buttons, shop and upgrade view. Every part is
 * stored in a field of pupGarage or UITopBar, and clicks go either to a pupGarage method bound
 * here or to a button reference left for others to bind. The sprites come first because the later
 * steps copy them into their images.
 */
#include "scenes/GarageScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "garage/UITopBar.h"
#include "garage/pupGarage.h"
#include "scenes/GarageCarListBuilder.h"
#include "scenes/ShopScreenBuilder.h"
#include "scenes/UiFactory.h"
#include "sdk/localization/LocalizedText.h"

#include <cmath>
#include <vector>

using namespace engine;
using UiFactory::MakeButton;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace GarageScreenBuilder {
namespace {

const Color kBar(0.06f, 0.07f, 0.10f, 0.82f);
const Color kPanel(0.09f, 0.11f, 0.16f, 0.88f);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kGreen(0.18f, 0.72f, 0.32f, 1);
const Color kBlue(0.16f, 0.42f, 0.85f, 1);

// A round currency icon (gold coin, diamond, ad) of one colour with a darker rim.
SpritePtr Disc(Color fill) {
    constexpr int n = 48;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's middle to the picture's centre, then divided by the radius
            // of 24, so d = 1 is the edge of the disc.
            float dx = static_cast<float>(x) + 0.5f - n / 2.0f, dy = static_cast<float>(y) + 0.5f - n / 2.0f;
            float d = std::sqrt(dx * dx + dy * dy) / (n / 2.0f);
            // The rim begins about 18.7 pixels out. A green of 0.8 becomes 204 inside and 142 on
            // the rim.
            float shade = d > 0.78f ? 0.7f : 1.0f;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = static_cast<uint8_t>(fill.r * shade * 255);
            p[1] = static_cast<uint8_t>(fill.g * shade * 255);
            p[2] = static_cast<uint8_t>(fill.b * shade * 255);
            // A hard edge: a corner pixel has d of about 1.38 and is fully transparent.
            p[3] = d <= 1.0f ? 255 : 0;
        }
    return Sprite::Create(Texture::FromPixels(n, n, px));
}

Image* Icon(const std::string& name, Transform* parent, const SpritePtr& sprite, Vector2 size, Vector2 at) {
    // White leaves the sprite's own colours untinted.
    Image* img = MakePanel(name, parent, Color::white, size, at);
    img->sprite = sprite;
    return img;
}

Text* Left(Text* t) {
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

// A titled panel for a view whose contents come later.
template <typename T>
T* TitledPanel(const std::string& name, Transform* parent, const std::string& title, Vector2 size, Vector2 at) {
    Image* bg = MakePanel(name, parent, kPanel, size, at);
    MakeLabel("Title", bg->transform(), title, 44, {size.x - 40, 70}, {0, size.y / 2 - 50}, kAccent);
    return bg->gameObject()->AddComponent<T>();
}

void BuildTopBar(pupGarage* g, Transform* root) {
    Image* bar = MakePanel("TopBar", root, kBar, {1920, 110}, {0, 485});
    // Ties the bar to the top edge, so it stays there on canvases taller than 1080. In the
    // reference space this agrees with y = 485, which is 540 less half of 110.
    UiFactory::PinToTop(bar->rectTransform(), 110);
    Transform* t = bar->transform();
    auto* top = bar->gameObject()->AddComponent<UITopBar>();
    g->topBar = top;

    Image* flag = MakePanel("Flag", t, Color(0.85f, 0.85f, 0.9f, 1), {96, 64}, {-880, 0});
    top->playerFlag = flag;
    top->playerName = Left(MakeLabel("PlayerName", t, "", 40, {360, 70}, {-620, 0}));
    // No click action is given here; the reference on the top bar is what others use to attach
    // one.
    top->playeNameEditBtn = Localize(MakeButton("EditName", t, "EDIT", {110, 60}, {-380, 0}, nullptr, kBlue), "garage.edit");

    // A child of the root rather than of the bar, so it needs its own top anchor below.
    Image* group = MakePanel("NameInputGroup", root, kPanel, {560, 110}, {-560, 360});
    group->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});  // just under the bar, wherever it is
    // Set after the anchors, because the offset is counted from them. -180 from the top edge puts
    // the group's upper side 125 down, 15 below the bar.
    group->rectTransform()->SetAnchoredPosition({-560, 360 - 540});
    Image* fieldBg = MakePanel("NameInput", group->transform(), Color(0.95f, 0.95f, 0.97f, 1), {520, 70}, {0, 0});
    auto* field = fieldBg->gameObject()->AddComponent<InputField>();
    Text* typed = Left(MakeLabel("Text", fieldBg->transform(), "", 36, {490, 60}, {0, 0}, Color(0.1f, 0.1f, 0.15f, 1)));
    // Markup typed into a name is shown as plain characters instead of being applied.
    typed->supportRichText = false;
    field->textComponent = typed;
    field->placeholder =
        Left(Localize(MakeLabel("Hint", fieldBg->transform(), "Your name...", 36, {490, 60}, {0, 0}, Color(0.5f, 0.5f, 0.55f, 1)), "garage.namehint"));
    // The listeners hold a plain pointer to the top bar; field and bar both live under the screen
    // root.
    field->onValueChanged.AddPersistentListener([top](const std::string&) { top->OnValueChange(); });
    field->onEndEdit.AddPersistentListener([top](const std::string&) { top->GetText(); });
    top->userInput = field;
    top->playeIputGroup = group->gameObject();
    // Stays hidden until a name edit opens it.
    group->gameObject()->SetActive(false);

    Image* levelBadge = MakePanel("Level", t, kAccent, {84, 84}, {-200, 0});
    top->playerLevel = MakeLabel("LevelText", levelBadge->transform(), "1", 44, {84, 84}, {0, 0}, Color::black);
    // Starts at x = -140, 18 units to the right of the level badge.
    top->playerLevelImage = UiFactory::MakeBar("LevelBar", t, {220, 22}, {-30, 0}, kAccent);

    Icon("GoldIcon", t, g->goldSprite, {56, 56}, {200, 0});
    top->playerCoin = Left(MakeLabel("Gold", t, "0", 40, {220, 70}, {350, 0}));
    Icon("DiamondIcon", t, g->diamondSprite, {56, 56}, {500, 0});
    top->playerDiamond = Left(MakeLabel("Diamond", t, "0", 40, {200, 70}, {640, 0}));
    top->btnLuckySpin = Localize(MakeButton("LuckySpin", t, "SPIN", {120, 70}, {770, 0}, nullptr, kGreen), "garage.spin");
    top->btnSetting = Localize(MakeButton("Settings", t, "SET", {100, 70}, {895, 0}, nullptr, kBlue), "garage.settings");
}

} // namespace

pupGarage* Build(Transform* canvas) {
    RectTransform* root = UiFactory::MakeFull("pupGarage", canvas);
    root->gameObject()->SetActive(false);  // created inactive, as every screen
    auto* g = root->gameObject()->AddComponent<pupGarage>();
    // Fades in place: a slide would carry the top bar across the bottom of the screen
    // while the settings (or any screen that takes over) fades over it.
    g->animationIn = UIAnimType::FadeIn;
    g->animationOut = UIAnimType::FadeOut;
    g->positionStart = MoveDirection::ParentPosition;
    g->positionOut = MoveDirection::ParentPosition;
    g->timeAnimationIn = 0.25f;
    g->timeAnimationOut = 0.25f;
    Transform* r = root;
    // Has to come before BuildTopBar, the buy button and BuildUpgrade: each copies the sprite
    // pointer when it makes its icon, so a later change here would not reach them.
    g->goldSprite = Disc(Color(1.0f, 0.8f, 0.15f));
    g->diamondSprite = Disc(Color(0.35f, 0.85f, 1.0f));
    g->adSprite = Disc(Color(0.35f, 0.9f, 0.35f));

    BuildTopBar(g, r);

    // Left: the shop buttons and the upgrade button.
    Image* left = MakePanel("ShopButtons", r, Color(0, 0, 0, 0), {300, 640}, {-780, -10});
    g->shop = left->transform();
    Transform* l = left->transform();
    // The actions capture g as a plain pointer; the buttons are descendants of the screen object
    // that owns it.
    Localize(MakeButton("ColorShop", l, "COLOR", {280, 90}, {0, 250}, [g] { g->OnColorShop(); }), "garage.color");
    // Localize returns the widget it was given, so the object can be stored straight away. The
    // wheel, rim and body kit buttons are kept so they can be addressed one by one.
    g->wheelShopBtn = Localize(MakeButton("WheelShop", l, "TYRES", {280, 90}, {0, 150}, [g] { g->OnWheelShop(); }), "garage.tyres")->gameObject();
    g->rimShopBtn = Localize(MakeButton("RimShop", l, "RIMS", {280, 90}, {0, 50}, [g] { g->OnRimShop(); }), "garage.rims")->gameObject();
    g->spoilerShopBtn = Localize(MakeButton("BodyKitShop", l, "BODY KIT", {280, 90}, {0, -50}, [g] { g->OnBodyKitShop(); }), "garage.bodykit")->gameObject();
    Localize(MakeButton("PlateShop", l, "PLATE", {280, 90}, {0, -150}, [g] { g->OnPlateShop(); }), "garage.plate");
    Button* upgrade = Localize(MakeButton("Upgrade", l, "UPGRADE", {280, 90}, {0, -270}, [g] { g->OnUpgrade(false); }, kGreen), "garage.upgrade");
    // Kept as a RectTransform, which gives access to its position and size on the canvas.
    g->upgradeBtn = RectTransform::Of(upgrade->transform());

    g->eventBtn = Localize(MakeButton("Event", r, "EVENT", {200, 80}, {820, 370}, nullptr, kBlue), "garage.event");
    // Placed at the centre of the shop button column, so it starts hidden to keep the two from
    // overlapping.
    g->backCarBtn = Localize(MakeButton("BackCar", r, "MY CAR", {240, 90}, {-780, -10}, nullptr, kBlue), "garage.mycar");
    g->backCarBtn.get()->gameObject()->SetActive(false);
    g->btnBack = Localize(MakeButton("Back", r, "BACK", {200, 80}, {-820, 360}, nullptr, kBlue), "garage.back");
    g->backButtons.emplace_back(g->btnBack.get());  // Esc leaves an open shop

    // Right: the stats panel; bottom: the car strip, docked at the bottom anchor.
    GarageCarListBuilder::BuildCarInfor(g, r);
    // A small marker without a picture at y = -455, the same height as the car strip; it gives the
    // panels a position to dock to.
    GameObject* bottom = UiFactory::MakeRect("Bottom", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, -455})->gameObject();
    g->bottom = bottom->transform();
    GarageCarListBuilder::BuildCarList(g, r);

    // Race, or Buy with the unlock price.
    g->btnRace = Localize(MakeButton("Race", r, "RACE", {340, 130}, {760, -440}, [g] { g->OnRace(); }), "garage.race")->gameObject();
    Button* buy = MakeButton("Buy", r, "", {340, 130}, {760, -440}, [g] { g->OnBuy(); }, kGreen);
    g->btnBuy = buy->gameObject();
    g->imageCoin = Icon("Coin", buy->transform(), g->goldSprite, {60, 60}, {-110, 0});
    g->priceText = Left(MakeLabel("Price", buy->transform(), "", 52, {220, 90}, {50, 0}));
    // Centred over the button, whereas priceText leaves room for the coin at the left. Both start
    // empty, and filling both at once would overlap them.
    g->priceLevelText = MakeLabel("PriceLevel", buy->transform(), "", 30, {330, 90}, {0, 0});
    g->btnBuy.get()->SetActive(false);

    ShopScreenBuilder::Build(g, r);

    // The upgrade view: its panel waits below the screen and docks at the bottom anchor.
    GarageCarListBuilder::BuildUpgrade(g, r);
    Image* nitro = MakePanel("Nitro", r, kPanel, {300, 100}, {760, -280});
    Localize(MakeLabel("Label", nitro->transform(), "NITRO", 36, {140, 80}, {-70, 0}, kAccent), "garage.nitro");
    g->coutNitroAds = MakeLabel("Count", nitro->transform(), "0", 40, {80, 80}, {40, 0});
    MakeButton("AddNitro", nitro->transform(), "+", {70, 70}, {110, 0}, [g] { g->addNitro(); }, kGreen);
    // Hidden by a scale of zero while the object stays active, so showing it means scaling it up;
    // SetActive(true) alone would change nothing.
    nitro->transform()->SetLocalScale(Vector3(0.0f));
    g->Nitro = nitro->gameObject();
    g->bottomInfor = Localize(MakeLabel("BottomInfor", r, "Upgrades raise your car's stats", 32, {1000, 50}, {-80, -320}), "garage.upgradehint")->gameObject();
    // Unlike the nitro panel, the hint is hidden by deactivation and must be activated to appear.
    g->bottomInfor.get()->SetActive(false);
    return g;
}

} // namespace GarageScreenBuilder
