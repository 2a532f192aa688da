/*
 * Builds the event popup, with its prize ladder, car picker, top bar and race lock, and the
 * two-player result popup, then stores both in the UIManager. Screen creates the full-size object
 * with its component, and the Build functions add children and assign them to the component's
 * fields. Picture and Label wrap the factory calls for parts that must not catch the pointer.
 * LockGroups is shared by both popups and gives each its race and skip buttons. The ladder's rungs
 * are not made here at once: the popup receives a factory that appends one rung per call and
 * widens the scroll content to match.
 */
#include "scenes/EventScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "garage/CarInfor.h"
#include "garage/UISelectCar.h"
#include "garage/UITopBar.h"
#include "scenes/UiFactory.h"
#include "screens/SelectCarEvent.h"
#include "screens/UIEventInfor.h"
#include "screens/UIEventItem.h"
#include "screens/UILoseEventListener.h"
#include "screens/UIPlayerResultItem.h"
#include "screens/UIPopupEvent.h"
#include "screens/UIPopupResultEvent.h"

#include <cmath>
#include <vector>

using namespace engine;
using UiFactory::MakeButton;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace EventScreenBuilder {
namespace {

const Color kBackdrop(0.07f, 0.09f, 0.14f, 0.97f);
const Color kCard(0.13f, 0.16f, 0.23f, 1);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kDim(0.78f, 0.82f, 0.90f, 1);
const Color kBlue(0.16f, 0.42f, 0.85f, 1);
const Color kGreen(0.18f, 0.72f, 0.32f, 1);
const Color kGold(1.0f, 0.8f, 0.15f, 1);
const Color kDiamond(0.35f, 0.85f, 1.0f, 1);

// One rung takes 250 + 30 = 280 units of the ladder. MakeRung uses this step to place a card and
// the item factory uses it to size the content, so the two must stay in agreement.
constexpr float kRungWidth = 250, kRungGap = 30;

// A round picture of one colour with a darker rim and an optional lighter core.
SpritePtr Disc(Color fill, bool core = false) {
    constexpr int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the disc
            // symmetrical on an even-sized image.
            float dx = static_cast<float>(x) + 0.5f - n / 2.0f, dy = static_cast<float>(y) + 0.5f - n / 2.0f;
            // Distance from the centre as a share of the radius, so 1 is the edge. The pixel at
            // (63, 32) gives about 0.98 and falls in the rim; the corner (63, 63) gives about 1.39
            // and lies outside.
            float d = std::sqrt(dx * dx + dy * dy) / (n / 2.0f);
            float shade = d > 0.8f ? 0.7f : (core && d < 0.35f ? 1.25f : 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            // The lighter core can push a channel above 1: gold's red of 1.0 * 1.25 is 1.25. It is
            // clamped before scaling, because 318 does not fit a byte and converting such a float
            // to uint8_t is undefined.
            p[0] = static_cast<uint8_t>(std::fmin(fill.r * shade, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::fmin(fill.g * shade, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::fmin(fill.b * shade, 1.0f) * 255);
            // Opacity depends on the distance alone, giving a hard edge; the alpha of `fill` is
            // ignored.
            p[3] = d <= 1.0f ? 255 : 0;
        }
    return Sprite::Create(Texture::FromPixels(n, n, px));
}

// A sprite panel that ignores the pointer, so clicks reach whatever lies behind the picture. A
// null sprite is allowed for slots that are filled later.
Image* Picture(const std::string& name, Transform* parent, const SpritePtr& sprite, Vector2 size, Vector2 at) {
    Image* img = MakePanel(name, parent, Color::white, size, at);
    img->sprite = sprite;
    img->raycastTarget = false;
    return img;
}

// Adds alignment to the factory's label and takes it out of pointer hits, which matters for the
// texts laid over a button.
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at,
            Color color = Color::white, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = MakeLabel(name, parent, text, size, box, at, color);
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

// A screen rect built inactive, carrying the popup component T.
template <typename T>
T* Screen(Transform* canvas, const char* name) {
    // T is added before the object is switched off, so a creation hook in T can run before the
    // caller has filled its fields.
    RectTransform* rt = UiFactory::MakeFull(name, canvas);
    auto* popup = rt->gameObject()->AddComponent<T>();
    rt->gameObject()->SetActive(false);
    return popup;
}

// The loss lock's two groups: the race button (can play) and the skip offer with the
// countdown (locked).
UILoseEventListener* LockGroups(Transform* parent, Vector2 at, Ref<Button>& race, Ref<Button>& skip,
                                const std::string& raceCaption) {
    // The component sits on `parent` and not on either group, so switching a group on or off
    // leaves the listener itself alone.
    auto* lock = parent->gameObject()->AddComponent<UILoseEventListener>();
    RectTransform* active = UiFactory::MakeRect("ActiveGroup", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 130}, at);
    // Both buttons get a null click handler here and go back through `race` and `skip`, which the
    // callers bind to fields of their popup.
    race = MakeButton("Race", active, raceCaption, {420, 130}, {0, 0}, nullptr);
    // Both groups have the same place and size because one replaces the other. The screen starts
    // unlocked, with this group hidden.
    RectTransform* locked = UiFactory::MakeRect("LockedGroup", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 130}, at);
    Button* s = MakeButton("Skip", locked, "", {420, 130}, {0, 0}, nullptr, kGreen);
    Label("Offer", s->transform(), "AD: RACE NOW", 40, {400, 60}, {0, 26});
    // The countdown is a child of the skip button, so it disappears together with the locked
    // group.
    lock->eventCountText = Label("Countdown", s->transform(), "00:03:00", 40, {400, 56}, {0, -30}, Color(0.1f, 0.1f, 0.1f, 1));
    skip = s;
    locked->gameObject()->SetActive(false);
    lock->activeObject = active->gameObject();
    lock->deActiveObject = locked->gameObject();
    return lock;
}

// Builds one ladder card and places it by hand, without a layout group. The number of items
// already in uiList is taken as the new card's index, so a rung must be added to that list after
// this call and before the next one, or two cards would land on the same spot.
UIEventItem* MakeRung(Transform* parent, UIPopupEvent* popup) {
    const int n = static_cast<int>(popup->uiList.size());
    Image* card = MakePanel("Rung", parent, kCard, {kRungWidth, 300}, {0, 0});
    auto* rt = RectTransform::Of(card->transform());
    // Anchors and pivot sit at the middle of the left edge, so x is the distance from the start of
    // the content. The cards then keep their places when the content grows wider.
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    // Half a gap leads the row, then one step per earlier rung: the first card starts at 15, the
    // third at 15 + 2 * 280 = 575.
    rt->SetAnchoredPosition({kRungGap / 2 + n * (kRungWidth + kRungGap), 0});
    auto* item = card->gameObject()->AddComponent<UIEventItem>();
    Transform* t = card->transform();
    // Thumb and icon share one spot for two kinds of reward picture, and both start without a
    // sprite.
    item->rewardThumb = Picture("Thumb", t, nullptr, {110, 110}, {0, 70});
    item->rewardIcon = Picture("Icon", t, nullptr, {100, 100}, {0, 70});
    item->rewardText = Label("Reward", t, "", 38, {kRungWidth - 10, 60}, {0, -15});
    // Comes after the reward parts so that it darkens them, and before the tick and the claim
    // button so that those stay clear. It also lets the pointer through.
    Image* dim = MakePanel("Lock", t, Color(0, 0, 0, 0.55f), {kRungWidth, 300}, {0, 0});
    dim->raycastTarget = false;
    item->lockObject = dim->gameObject();
    Text* tick = Label("Tick", t, "CLAIMED", 40, {kRungWidth, 60}, {0, -100}, kGreen);
    item->tickObject = tick->gameObject();
    // Button and tick occupy the same place. Both are left active here, and the item holds an
    // object reference to each so that they can be switched separately.
    Button* claim = MakeButton("Claim", t, "", {210, 76}, {0, -100}, nullptr);
    item->claimBtn = claim;
    item->claimObject = claim->gameObject();
    // Found by child name, so this relies on MakeButton calling its text "Caption".
    item->claimText = claim->transform()->Find("Caption")->GetComponent<Text>();
    item->claimText->fontSize = 32;
    return item;
}

// The picker's cell template, kept inactive beside the strip and copied once per car.
UISelectCar* MakeCarCell(Transform* strip) {
    // Nearly transparent, since the visible backgrounds are children; this image gives the cell's
    // button an area to be hit.
    Image* bg = MakePanel("CarCell", strip, Color(0, 0, 0, 0.01f), {260, 130});
    auto* layout = bg->gameObject()->AddComponent<LayoutElement>();
    // The picker's row does not stretch its children, so the cell states the size it wants.
    layout->preferredWidth = 260;
    layout->preferredHeight = 130;
    auto* cell = bg->gameObject()->AddComponent<UISelectCar>();
    cell->selectCarBtn = bg->gameObject()->AddComponent<Button>();
    Transform* t = bg->transform();
    cell->bgDefault = MakePanel("BgDefault", t, kCard, {260, 130})->gameObject();
    Image* chosen = MakePanel("BgChoose", t, kAccent, {260, 130});
    // The inner panel is 12 units smaller each way than the accent one behind it, which leaves a
    // frame 6 units wide around the chosen car.
    MakePanel("Inner", chosen->transform(), Color(0.24f, 0.2f, 0.16f, 1), {248, 118});
    cell->bgChoose = chosen->gameObject();
    chosen->gameObject()->SetActive(false);
    Label("Name", t, "", 36, {240, 44}, {0, -40}, Color::white);
    cell->CarThumb = MakePanel("Thumb", t, Color::white, {240, 90}, {0, 12});
    cell->carLock = MakePanel("Lock", t, Color(0.85f, 0.87f, 0.92f, 1), {30, 30}, {100, -42})->gameObject();
    // The template belongs to the strip and not to the row inside it, so the row's layout does not
    // count it.
    bg->gameObject()->SetActive(false);
    return cell;
}

void BuildTopBar(UIPopupEvent* e, Transform* root, const SpritePtr& gold, const SpritePtr& diamond) {
    // The y follows from the reference height: the top edge is at 540, and half of the 110 bar
    // below that is 485. PinToTop then ties the bar to the upper edge.
    Image* bar = MakePanel("TopBar", root, Color(0.05f, 0.06f, 0.09f, 0.9f), {1920, 110}, {0, 485});
    UiFactory::PinToTop(bar->rectTransform(), 110);
    auto* top = bar->gameObject()->AddComponent<UITopBar>();
    Transform* t = bar->transform();
    top->playerFlag = MakePanel("Flag", t, Color(0.85f, 0.85f, 0.9f, 1), {96, 64}, {-880, 0});
    top->playerName = Label("PlayerName", t, "", 40, {360, 70}, {-620, 0}, Color::white, TextAnchor::MiddleLeft);
    Image* badge = MakePanel("Level", t, kAccent, {84, 84}, {-360, 0});
    top->playerLevel = Label("LevelText", badge->transform(), "1", 44, {84, 84}, {0, 0}, Color::black);
    Picture("GoldIcon", t, gold, {56, 56}, {360, 0});
    top->playerCoin = Label("Gold", t, "0", 40, {220, 70}, {510, 0}, Color::white, TextAnchor::MiddleLeft);
    Picture("DiamondIcon", t, diamond, {56, 56}, {660, 0});
    top->playerDiamond = Label("Diamond", t, "0", 40, {200, 70}, {800, 0}, Color::white, TextAnchor::MiddleLeft);
    e->topBar = top;
}

void BuildInfoPanel(UIPopupEvent* e, Transform* root, const SpritePtr& gold, const SpritePtr& diamond,
                    const SpritePtr& spin, const SpritePtr& car) {
    RectTransform* panel = UiFactory::MakeFull("EventInfor", root);
    panel->gameObject()->AddComponent<Image>()->color = kBackdrop;
    // Puts the opaque-looking backdrop behind its siblings, so that it cannot cover the bar, the
    // picker or the buttons whatever order they are built in.
    panel->SetAsFirstSibling();
    auto* info = panel->gameObject()->AddComponent<UIEventInfor>();
    info->eventName = Label("EventName", panel, "WEEKLY EVENT", 96, {1600, 120}, {0, 340}, kAccent);
    // Label and countdown meet around the centre: this right-aligned box ends at -215 + 200 = -15,
    // and the left-aligned one next to it starts at 235 - 220 = 15.
    info->timeString = Label("TimeString", panel, "Remaining:", 48, {400, 70}, {-215, 250}, kDim, TextAnchor::MiddleRight);
    info->eventCountText = Label("Countdown", panel, "", 56, {440, 70}, {235, 250}, Color::white, TextAnchor::MiddleLeft);

    // The week's prizes: four totals with their pictures.
    const struct {
        const char* name;
        const SpritePtr* picture;
        // A pointer to member lets the single loop below fill four different fields of the panel.
        // A new total needs a row here, a new loop bound and a new spacing.
        Ref<Text> UIEventInfor::*field;
    } totals[] = {{"TotalGold", &gold, &UIEventInfor::totalGold},
                  {"TotalDiamond", &diamond, &UIEventInfor::totalDiamond},
                  {"TotalSpin", &spin, &UIEventInfor::totalSpin},
                  {"TotalCar", &car, &UIEventInfor::totalCar}};
    RectTransform* row = UiFactory::MakeRect("Totals", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {1400, 80}, {0, 165});
    for (int i = 0; i < 4; ++i) {
        // Four columns 350 apart, centred on the row: -525, -175, 175 and 525. Within a column the
        // icon ends at x - 68 and the number starts at x - 60.
        float x = -525.0f + i * 350.0f;
        Picture(std::string(totals[i].name) + "Icon", row, *totals[i].picture, {64, 64}, {x - 100, 0});
        info->*(totals[i].field) = Label(totals[i].name, row, "0", 48, {200, 70}, {x + 40, 0}, Color::white,
                                         TextAnchor::MiddleLeft);
    }
    // Shown only while the event runs.
    Text* hint = Label("RaceHint", panel, "Win each race to claim its prize!", 40, {1200, 60}, {0, 95}, kDim);
    info->customForEvent.emplace_back(hint->gameObject());

    // The ladder: a horizontal scroll view of the rungs.
    Image* view = MakePanel("Ladder", panel, Color(0, 0, 0, 0.25f), {1800, 340}, {0, -110});
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Starts with zero width and is anchored and pivoted on the left, so it extends to the right
    // as the item factory enlarges it.
    RectTransform* content = UiFactory::MakeRect("Content", view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 320}, {0, 0});
    content->SetPivot({0, 0.5f});
    scroll->content = content;
    scroll->viewport = RectTransform::Of(view->transform());
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    info->levelList = view->gameObject();
    // The popup gets the same content and viewport as the scroll view, so it can work out scroll
    // positions on the very rects that move.
    e->scrollRect = scroll;
    e->contentPanel = content;
    e->viewport = RectTransform::Of(view->transform());
    e->contentParent = content;
    e->eventInfor = info;
}

void BuildPicker(UIPopupEvent* e, Transform* root) {
    RectTransform* rt = UiFactory::MakeFull("SelectCarEvent", root);
    auto* picker = rt->gameObject()->AddComponent<SelectCarEvent>();
    // The picker slides in from the bottom edge and leaves the same way, 0.3 each.
    picker->positionStart = MoveDirection::BottomScreenEdge;
    picker->positionOut = MoveDirection::BottomScreenEdge;
    picker->timeAnimationIn = 0.3f;
    picker->timeAnimationOut = 0.3f;
    // Narrow enough to clear the stats panel's corner.
    Image* banner = MakePanel("TitleBar", rt, Color(0.05f, 0.06f, 0.09f, 0.8f), {1040, 110}, {0, 330});
    Label("Title", banner->transform(), "CHOOSE YOUR EVENT CAR", 72, {1020, 100}, {0, 0}, kAccent);
    Image* strip = MakePanel("CarList", rt, Color(0.05f, 0.06f, 0.09f, 0.85f), {1100, 150}, {-80, -300});
    RectTransform* row = UiFactory::MakeRect("Content", strip->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 140});
    // Four cells take 4 * 260 + 3 * 12 = 1076 of the 1080 width, so a fifth car would run over the
    // row.
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 12;
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    picker->Content = row;
    picker->Item = MakeCarCell(strip->transform());

    // The left edge is at 740 - 210 = 530, just past the banner's right edge at 520. The gap is
    // needed because their heights overlap: this panel reaches up to 295 and the banner down to
    // 275.
    Image* stats = MakePanel("CarInfor", rt, Color(0.09f, 0.11f, 0.16f, 0.88f), {420, 330}, {740, 130});
    Transform* st = stats->transform();
    auto* info = stats->gameObject()->AddComponent<CarInfor>();
    info->name = Label("Name", st, "", 50, {380, 64}, {0, 120});
    info->rank = Label("Class", st, "", 30, {380, 44}, {0, 70}, kDim);
    const struct {
        const char* label;
        Ref<Text> CarInfor::*value;
    } stat[] = {{"SPEED", &CarInfor::speed}, {"ACCEL", &CarInfor::accel}, {"HANDLING", &CarInfor::handling},
                {"NITRO", &CarInfor::nitro}};
    for (int i = 0; i < 4; ++i) {
        // Rows at 10, -38, -86 and -134; the last one ends at -154, inside the panel's lower edge
        // at -165.
        float y = 10.0f - i * 48.0f;
        Label(std::string(stat[i].label) + "Label", st, stat[i].label, 28, {180, 40}, {-90, y}, kDim, TextAnchor::MiddleLeft);
        info->*(stat[i].value) = Label(std::string(stat[i].label) + "Value", st, "", 30, {140, 40}, {110, y},
                                       Color::white, TextAnchor::MiddleRight);
    }
    picker->carInfo = info;
    // Hidden separately from the popup, so opening the event screen does not bring up the picker.
    rt->gameObject()->SetActive(false);
    e->selectCarEvent = picker;
}

void BuildEventPopup(UIManager* ui, Transform* canvas) {
    auto* e = Screen<UIPopupEvent>(canvas, "UIPopupEvent");
    Transform* root = e->transform();
    SpritePtr gold = Disc(kGold), diamond = Disc(kDiamond), spin = Disc(Color(0.65f, 0.4f, 1.0f), true),
              car = Disc(Color(0.9f, 0.25f, 0.25f), true);
    // Sprites by resource path, reusing the discs of the totals row. The car disc has no entry and
    // appears in the totals alone.
    e->pictures = {{"Thumbs/Rewards/GOLD", gold}, {"Thumbs/Rewards/DIAMOND", diamond}, {"Thumbs/Rewards/SPIN", spin}};

    // Build order sets the stacking: the top bar and the buttons come after the picker and so stay
    // above it.
    BuildInfoPanel(e, root, gold, diamond, spin, car);
    BuildPicker(e, root);
    BuildTopBar(e, root, gold, diamond);
    e->backBtn = MakeButton("Back", root, "BACK", {300, 110}, {-760, -450}, nullptr, kBlue);
    e->backButtons.emplace_back(e->backBtn);
    e->loseEventListener = LockGroups(root, {720, -450}, e->raceBtn, e->skipBtn, "RACE");
    // The popup and the lock listener refer to the same countdown text.
    e->skipTimer = e->loseEventListener->eventCountText;

    Ref<UIPopupEvent> self(e);
    // Makes one rung per call and returns null once the popup is gone, so the caller has to allow
    // for that. `parent` should be the ladder's content, because its size is changed here.
    e->itemPrefab = [self](Transform* parent) -> UIEventItem* {
        UIPopupEvent* p = self.get();
        if (!p) return nullptr;
        UIEventItem* item = MakeRung(parent, p);
        if (auto* content = RectTransform::Of(parent))
            content->SetSizeDelta({(static_cast<float>(p->uiList.size()) + 1) * (kRungWidth + kRungGap), 320});
        return item;
    };
    ui->popupEvent = e;
}

// One line of the result table. The place number is fixed by the caller, while name and time start
// empty.
UIPlayerResultItem* MakeRow(const char* name, Transform* parent, const char* place, float y) {
    Image* bg = MakePanel(name, parent, kCard, {1200, 120}, {0, y});
    auto* row = bg->gameObject()->AddComponent<UIPlayerResultItem>();
    Transform* t = bg->transform();
    row->backGround = bg;
    row->playerIndex = Label("Place", t, place, 64, {100, 110}, {-530, 0});
    row->playerFlag = MakePanel("Flag", t, Color(0.6f, 0.62f, 0.7f, 1), {120, 80}, {-400, 0});
    row->playerName = Label("Name", t, "", 52, {560, 100}, {-40, 0}, Color::white, TextAnchor::MiddleLeft);
    row->playerTime = Label("Time", t, "", 52, {300, 100}, {430, 0}, Color::white, TextAnchor::MiddleRight);
    return row;
}

void BuildResultPopup(UIManager* ui, Transform* canvas) {
    auto* r = Screen<UIPopupResultEvent>(canvas, "UIPopupResultEvent");
    r->gameObject()->AddComponent<Image>()->color = kBackdrop;
    RectTransform* content = UiFactory::MakeFull("Content", r->transform());
    r->contentTransform = content;
    r->eventLevelText = Label("EventLevel", content, "EVENT 1", 52, {800, 70}, {0, 420}, kDim);
    // Both cup pictures are made first, because the cup below starts out with the winning one.
    r->dualWinSprite = Disc(kGold, true);
    r->dualFailSprite = Disc(Color(0.55f, 0.58f, 0.65f), true);
    r->dualCupImage = Picture("Cup", content, r->dualWinSprite, {170, 170}, {0, 280});
    // The scale animations sit on the cup and the title themselves, so each can be played without
    // moving the rest.
    r->cupAnim = r->dualCupImage->gameObject()->AddComponent<UIScaleAnimBase>();
    r->title = Label("Title", content, "", 100, {1600, 130}, {0, 140}, kAccent);
    r->titleAnim = r->title->gameObject()->AddComponent<UIScaleAnimBase>();
    r->firstPlayer = MakeRow("FirstPlayer", content, "1", 0);
    // Rows are 120 high and 140 apart, which leaves 20 between them.
    r->secondPlayer = MakeRow("SecondPlayer", content, "2", -140);
    r->backBtn = MakeButton("Back", content, "BACK", {420, 130}, {-300, -380}, nullptr, kBlue);
    r->backButtons.emplace_back(r->backBtn);
    // Here the lock listener lives on Content, whereas the event popup carries it on its root.
    r->loseEventListener = LockGroups(content, {300, -380}, r->raceBtn, r->skipBtn, "NEXT RACE");
    // Must follow LockGroups, which is what fills raceBtn.
    r->raceBtnImage = r->raceBtn->GetComponent<Image>();
    ui->uIeventResult = r;
}

} // namespace

void Build(UIManager* ui, Transform* canvas) {
    BuildEventPopup(ui, canvas);
    BuildResultPopup(ui, canvas);
}

} // namespace EventScreenBuilder
