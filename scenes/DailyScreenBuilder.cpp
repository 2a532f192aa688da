/*
 * Builds a reward list and a prize wheel as popups in code and stores each in a field of the
 * UIManager. Build makes one gold and one diamond disc and hands both to the two builders, so the
 * currencies look alike in each popup. A builder gets backdrop, frame, title and component from
 * Popup, then adds children and wires them into the component's public fields. Repeated parts, the
 * day tile and the wheel sector, are left as inactive templates on the popup. The wheel's data has
 * to be loaded before its face is painted, because the sector list decides the colours.
 */
#include "scenes/DailyScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UICurrency.h"
#include "foundation/ui/UIManager.h"
#include "scenes/PopupSprites.h"
#include "scenes/UiFactory.h"
#include "sdk/localization/LocalizedText.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardItem.h"
#include "screens/UIDailyRewardListView.h"

using namespace engine;
using UiFactory::MakeButton;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace DailyScreenBuilder {
namespace {

const Color kPanel(0.09f, 0.11f, 0.16f, 0.97f);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kDim(0.78f, 0.82f, 0.90f, 1);
const Color kBlue(0.16f, 0.42f, 0.85f, 1);
const Color kGoldColor(1.0f, 0.8f, 0.15f, 1);
const Color kDiamondColor(0.35f, 0.85f, 1.0f, 1);

// A dimmed full-screen backdrop with a framed panel and a title, inactive, carrying T.
// The object is inactive before T is added, so T's creation hook runs at the first
// show, with its scene data in place.
template <typename T>
T* Popup(Transform* canvas, const char* name, const char* titleKey, Vector2 size) {
    RectTransform* rt = UiFactory::MakeFull(name, canvas);
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.65f);
    MakePanel("Frame", rt, kPanel, size);
    // The title hangs 80 units below the frame's top edge whatever the size: a frame 900 high puts
    // it at 450 - 80 = 370 above the centre.
    Localize(MakeLabel("Title", rt, "", 80, {size.x - 80, 110}, {0, size.y / 2 - 80}, kAccent), titleKey);
    auto* popup = rt->gameObject()->AddComponent<T>();
    popup->positionStart = MoveDirection::TopScreenEdge;
    popup->positionOut = MoveDirection::TopScreenEdge;
    popup->timeAnimationOut = 0.4f;
    return popup;
}

// A white panel carrying a sprite. Templates pass a null sprite where the picture is not known at
// build time.
Image* Icon(const char* name, Transform* parent, const SpritePtr& sprite, Vector2 size, Vector2 at) {
    Image* img = MakePanel(name, parent, Color::white, size, at);
    img->sprite = sprite;
    return img;
}

// The tile template: background, day, picture, value line and the lock shade.
UIDailyRewardItem* BuildTile(Transform* parent, const SpritePtr& gold, const SpritePtr& diamond) {
    Image* bg = MakePanel("DailyRewardItem", parent, Color::white, {300, 270});
    // Switched off before the component goes on, the same order as in Popup, and left off because
    // this object serves as a template.
    bg->gameObject()->SetActive(false);
    auto* tile = bg->gameObject()->AddComponent<UIDailyRewardItem>();
    Transform* t = bg->transform();
    tile->backGround = bg;
    tile->chooseSprite = PopupSprites::Solid(Color(1.0f, 0.74f, 0.2f, 1));
    tile->clampedSprite = PopupSprites::Solid(Color(0.16f, 0.42f, 0.26f, 1));
    tile->lockedSprite = PopupSprites::Solid(Color(0.2f, 0.24f, 0.33f, 1));
    tile->goldSprite = gold;
    tile->diamondSprite = diamond;
    tile->nitroSprite = PopupSprites::Disc(Color(0.3f, 0.6f, 1.0f));
    tile->carSprite = PopupSprites::Disc(Color(0.9f, 0.25f, 0.3f));
    tile->dayText = MakeLabel("Day", t, "", 40, {280, 60}, {0, 100});
    tile->rewardIcon = Icon("RewardIcon", t, nullptr, {110, 110}, {0, 10});
    // Icon and number share one parent, so valueGroup can show or hide the pair with a single
    // switch.
    RectTransform* value = UiFactory::MakeRect("Value", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {280, 60}, {0, -88});
    tile->valueGroup = value->gameObject();
    tile->valueIcon = Icon("ValueIcon", value, gold, {44, 44}, {-90, 0});
    tile->valueText = MakeLabel("ValueText", value, "", 40, {200, 60}, {25, 0});
    Image* shade = MakePanel("Lock", t, Color(0, 0, 0, 0.35f), {300, 270});
    // The shade covers the whole 300x270 tile, so it must not take pointer hits meant for what
    // lies beneath it.
    shade->raycastTarget = false;
    tile->lockGroup = shade->gameObject();
    return tile;
}

void BuildDaily(UIManager* ui, Transform* canvas, const SpritePtr& gold, const SpritePtr& diamond) {
    auto* daily = Popup<UIDailyRewardListView>(canvas, "UIDailyRewardListView", "daily.title", {1560, 900});
    Transform* t = daily->transform();
    RectTransform* content = UiFactory::MakeRect("Content", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {1380, 580}, {0, 20});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    // Four columns need 4 * 300 + 3 * 30 = 1290 of the 1380 width, and two rows need 2 * 270 + 30
    // = 570 of the 580 height. Eight tiles therefore fit; a ninth would start a third row and
    // outgrow the area.
    grid->cellSize = {300, 270};
    grid->spacing = {30, 30};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::MiddleCenter;
    daily->contentParent = content;
    // The template hangs on the popup and not on Content, so the grid has no extra child to lay
    // out.
    daily->itemPrefab = BuildTile(t, gold, diamond);
    // The click handler holds a Ref instead of a raw pointer and tests it on each click, so a
    // click after the popup is gone does nothing.
    Ref<UIDailyRewardListView> self(daily);
    Button* claim = MakeButton("Claim", t, "", {420, 130}, {0, -350}, [self] {
        if (UIDailyRewardListView* d = self.get()) d->OnClaim();
    });
    Localize(claim, "daily.claim");
    daily->claimButton = claim;
    ui->dailyRewardUI = daily;
}

// Reads the sector list from the catalogue. A missing or malformed file is logged and does not
// stop the build: the data is still returned, with both currency icons set after the parse.
GachaData LoadSectors(const SpritePtr& gold, const SpritePtr& diamond) {
    GachaData data;
    auto text = Resources::LoadText("Catalogue/GachaData");
    if (!text || !FromJson(*text, data)) Log::Error("[DailyScreenBuilder] Catalogue/GachaData is missing or not a JSON object");
    data.goldIcon = gold;
    data.diamondIcon = diamond;
    return data;
}

void BuildWheel(UIManager* ui, Transform* canvas, const SpritePtr& gold, const SpritePtr& diamond) {
    auto* spin = Popup<PupGacha>(canvas, "PupGacha", "wheel.title", {1560, 940});
    Transform* t = spin->transform();
    spin->gachaData = LoadSectors(gold, diamond);
    spin->randomReward = true;  // a real wheel; off, every spin would land on the second sector

    // The wheel, its sectors and the pointer at the top.
    RectTransform* wheelArea = UiFactory::MakeRect("WheelArea", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {660, 660}, {-300, -40});
    // One colour per sector, in list order: reddish for gold, blue for any other type.
    std::vector<Color> faces;
    for (const RewardModel& m : spin->gachaData.listGacha)
        faces.push_back(m.type == GachaType::GOLD ? Color(0.55f, 0.2f, 0.12f, 1) : Color(0.12f, 0.22f, 0.5f, 1));
    // Brightens each second sector by half so that neighbours of the same type stay
    // distinguishable: a gold red of 0.55 becomes 0.825. The loop starts at 1, so an empty or
    // one-entry list passes through untouched. An even sector count also keeps the last and first
    // sectors apart.
    for (size_t i = 1; i < faces.size(); i += 2) faces[i] = Color(faces[i].r * 1.5f, faces[i].g * 1.5f, faces[i].b * 1.5f, 1);
    Image* circle = Icon("Circle", wheelArea, PopupSprites::WheelFace(faces), {640, 640}, {0, 0});
    spin->Circle = circle->gameObject();
    // The sectors' parent is a child of the circle, so turning the circle carries them along.
    RectTransform* sectors = UiFactory::MakeFull("GachaContent", circle->transform());
    spin->GachaContent = sectors;
    // The sector template is as large as the circle and centred, with its icon 232 and its value
    // 166 above the middle. Turning a copy about its centre therefore moves both around the wheel
    // while they keep their distance from the hub.
    RectTransform* sector = UiFactory::MakeRect("GachaItem", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 640});
    Icon("Icon", sector, nullptr, {64, 64}, {0, 232});
    MakeLabel("Value", sector, "", 46, {180, 60}, {0, 166});
    sector->gameObject()->SetActive(false);
    spin->GachaItem = sector->gameObject();
    // Hub and arrow belong to WheelArea and not to Circle, so they stay still while the circle
    // turns. They are added after it to lie on top.
    Icon("Hub", wheelArea, PopupSprites::Disc(Color(0.95f, 0.78f, 0.25f)), {110, 110}, {0, 0});
    RectTransform* arrow = UiFactory::MakeRect("Arrow", wheelArea, {0.5f, 0.5f}, {0.5f, 0.5f}, {70, 90}, {0, 330});
    // With the pivot on its top edge, the arrow swings from its upper end when rotated, not around
    // its middle.
    arrow->SetPivot({0.5f, 1});
    arrow->gameObject()->AddComponent<Image>()->sprite = PopupSprites::Pointer(Color(0.95f, 0.2f, 0.2f, 1));
    spin->Arrow = arrow;

    // This visit's winnings, the spin and close buttons.
    Localize(MakeLabel("WinningsTitle", t, "", 44, {560, 60}, {400, 260}, kDim), "wheel.winnings");
    RectTransform* purse = UiFactory::MakeRect("Currency", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 80}, {400, 180});
    auto* currency = purse->gameObject()->AddComponent<UICurrency>();
    Icon("GoldIcon", purse, gold, {60, 60}, {-240, 0});
    currency->goldValueText = MakeLabel("Gold", purse, "0", 48, {180, 70}, {-110, 0}, kGoldColor);
    Icon("DiamondIcon", purse, diamond, {60, 60}, {40, 0});
    currency->diaMondVaueText = MakeLabel("Diamond", purse, "0", 48, {180, 70}, {170, 0}, kDiamondColor);
    spin->currencyUI = currency;

    Ref<PupGacha> self(spin);
    Button* turn = MakeButton("TurnButton", t, "", {440, 150}, {400, -60}, [self] {
        if (PupGacha* p = self.get()) p->OnSpin();
    });
    Localize(turn, "wheel.spin");
    // Lifts the caption by 14 to make room for the free-spin line below it. The lookup goes by
    // child name and is skipped if no such child exists.
    if (Transform* caption = turn->transform()->Find("Caption")) RectTransform::Of(caption)->SetAnchoredPosition({0, 14});
    spin->spinFreeText = MakeLabel("Free", turn->transform(), "", 34, {200, 44}, {0, -46}, Color::black);
    // The mark straddles the button's top edge: centred at 60 and 52 high, it reaches 86, while
    // the button ends at 75.
    Image* ad = MakePanel("AdMark", turn->transform(), Color(0.2f, 0.75f, 0.3f, 1), {96, 52}, {170, 60});
    Localize(MakeLabel("Caption", ad->transform(), "", 30, {96, 52}), "wheel.ad");
    spin->iconVideo = ad->gameObject();
    spin->TurnButton = turn;
    Button* close = MakeButton("Close", t, "", {340, 110}, {400, -260}, [self] {
        if (PupGacha* p = self.get()) p->OnClose();
    }, kBlue);
    Localize(close, "common.close");
    spin->closeBtn = close;
    spin->backButtons.emplace_back(close);  // Esc

    // The win card over everything.
    RectTransform* panel = UiFactory::MakeFull("RewardPanel", t);
    panel->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
    Image* card = MakePanel("Reward", panel, Color(0.14f, 0.17f, 0.25f, 1), {520, 580});
    Localize(MakeLabel("Won", card->transform(), "", 56, {480, 80}, {0, 220}, kAccent), "wheel.won");
    spin->imgThumb = Icon("Thumb", card->transform(), nullptr, {220, 220}, {0, 40});
    spin->imgIcon = Icon("Icon", card->transform(), nullptr, {70, 70}, {-110, -170});
    spin->txtValue = MakeLabel("Value", card->transform(), "", 80, {300, 100}, {40, -170});
    // The card and its full-screen shade go into separate fields. Switching off the shade's object
    // hides the card too, as its child.
    spin->Reward = card->transform();
    spin->RewardPanel = panel->gameObject();
    panel->gameObject()->SetActive(false);
    ui->spinUI = spin;
}

} // namespace

void Build(UIManager* ui, Transform* canvas) {
    SpritePtr gold = PopupSprites::Disc(Color(1.0f, 0.8f, 0.15f));
    SpritePtr diamond = PopupSprites::Disc(Color(0.35f, 0.85f, 1.0f));
    BuildDaily(ui, canvas, gold, diamond);
    BuildWheel(ui, canvas, gold, diamond);
}

} // namespace DailyScreenBuilder
