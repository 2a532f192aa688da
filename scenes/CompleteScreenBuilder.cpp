/*
 * Builds the race result screen, its level-up panel, its buttons and its gift box as one hidden
 * tree, and draws the icons in code. Build creates the pupComplete component first, and the
 * helpers then fill its fields with the labels, images and sprites they make. The small picture
 * functions share Drawn, which turns a colour function into a sprite. Nothing here decides what is
 * shown: texts hold placeholders, and the finished screen is handed over through the UI manager as
 * well as the return value.
 */
#include "scenes/CompleteScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIAnimBase.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "scenes/ScreenKit.h"
#include "scenes/UiFactory.h"
#include "screens/PopupLevelUp.h"
#include "screens/UIGiftBox.h"
#include "screens/pupComplete.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace CompleteScreenBuilder {
namespace {

using ScreenKit::kAccent;
using ScreenKit::kDim;
using ScreenKit::kPanel;
const Color kFrame(0.13f, 0.16f, 0.23f, 1);
const Color kGold(1.0f, 0.84f, 0.2f, 1);
const Color kSecondary = ScreenKit::kBlue;
const Color kAd(0.2f, 0.7f, 0.35f, 1);
constexpr Vector2 kButton{400, 130};

// A picture drawn in code: `shade` gives the colour of each point of the unit square
// (x right, y up, both -1..1); a clear colour leaves the pixel transparent.
SpritePtr Drawn(int n, const std::function<Color(float, float)>& shade) {
    // Four bytes a pixel, red first, top row first. The cast comes before the products so they are
    // worked out in size_t.
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // Samples the middle of the pixel: with n = 48 the first column is at -0.979 and the
            // last at 0.979. For y the sign is turned round, since rows run downwards and y runs
            // up.
            float x = (static_cast<float>(col) + 0.5f) / n * 2 - 1;
            float y = 1 - (static_cast<float>(row) + 0.5f) / n * 2;
            Color c = shade(x, y);
            uint8_t* p = &px[(static_cast<size_t>(row) * n + col) * 4];
            // Fractions are cut off, so 0.5 becomes 127. Nothing clamps the value, so `shade` has
            // to return channels within 0..1.
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = static_cast<uint8_t>(c.a * 255);
        }
    return Sprite::Create(Texture::FromPixels(n, n, px));
}

const Color kClear(0, 0, 0, 0);

// Scales the colour and leaves alpha alone, so a shaded part stays as opaque as the rest. Keep k
// within 0..1.
Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

SpritePtr Coin(Color fill) {
    return Drawn(48, [fill](float x, float y) {
        // Distance from the centre decides: up to 0.78 is the face, from there to 1 a darker rim,
        // and beyond that nothing.
        float d = std::sqrt(x * x + y * y);
        return d > 1 ? kClear : d > 0.78f ? Darker(fill, 0.7f) : fill;
    });
}

SpritePtr Diamond() {
    const Color c(0.5f, 0.85f, 1, 1);
    return Drawn(48, [c](float x, float y) {
        float d = std::abs(x) + std::abs(y);
        // |x| + |y| <= 1 is a square standing on its corner. The quarters where x and y differ in
        // sign, top left and bottom right, are darker to suggest facets.
        return d > 1 ? kClear : (x > 0) != (y > 0) ? Darker(c, 0.8f) : c;
    });
}

SpritePtr Arrow() {  // Next
    // A triangle pointing right: its half height is 0.8 at the left edge, x = -0.7, 0.4 at x =
    // 0.1, and reaches zero at x = 0.9.
    return Drawn(48, [](float x, float y) { return std::abs(y) < 0.8f * (1 - (x + 0.7f) / 1.6f) && x > -0.7f ? Color::white : kClear; });
}

SpritePtr Ring() {  // Replay: a ring open at the top right, with its arrow head
    return Drawn(48, [](float x, float y) {
        float d = std::sqrt(x * x + y * y);
        // The gap covers the upper right quarter except a sliver beside the vertical axis, where x
        // is at most 0.3 of y.
        bool ring = d > 0.55f && d < 0.85f && !(x > 0 && y > 0 && x > y * 0.3f);
        // A triangle centred on x = 0.7, where the ring's band crosses the axis: 0.5 to each side
        // at y = 0, narrowing to a point at y = 0.5.
        bool head = y > 0 && y < 0.5f && std::abs(x - 0.7f) < 0.5f - y;
        return ring || head ? Color::white : kClear;
    });
}

SpritePtr Cup(Color c) {
    return Drawn(96, [c](float x, float y) {
        // The half width grows from 0.35 at the bottom of the bowl to 0.7 at its rim.
        bool bowl = y > -0.1f && y < 0.85f && std::abs(x) < 0.35f + 0.35f * (y + 0.1f) / 0.95f;
        bool handles = y > 0.2f && y < 0.7f && std::abs(x) > 0.62f && std::abs(x) < 0.85f;
        bool stem = y > -0.6f && y <= -0.1f && std::abs(x) < 0.1f;
        bool base = y > -0.85f && y <= -0.6f && std::abs(x) < 0.5f;
        // The bowl is tested before the handles, so where they meet, near y = 0.7, the bowl's
        // brighter colour wins over the handle's inner edge.
        return bowl || stem || base ? c : handles ? Darker(c, 0.8f) : kClear;
    });
}

SpritePtr GiftPicture() {  // a wrapped box
    return Drawn(200, [](float x, float y) {
        if (std::abs(x) > 0.8f || y < -0.85f || y > 0.55f) {
            // Two lobes centred on x = -0.25 and 0.25, each 0.25 to either side where it meets the
            // lid and 0.09 at the top.
            bool bow = y >= 0.55f && y < 0.95f && std::abs(std::abs(x) - 0.25f) < 0.25f - (y - 0.55f) * 0.4f;
            return bow ? Color(0.95f, 0.2f, 0.25f, 1) : kClear;
        }
        // The ribbon is decided before the box colours so that it crosses both lid and body; its
        // horizontal band, y from 0.1 to 0.3, ends where the lighter lid begins.
        if (std::abs(x) < 0.12f || std::abs(y - 0.2f) < 0.1f) return Color(0.95f, 0.2f, 0.25f, 1);
        return y > 0.3f ? Color(0.55f, 0.35f, 0.95f, 1) : Color(0.45f, 0.28f, 0.85f, 1);
    });
}

SpritePtr NitroPicture() {  // a blue bottle
    return Drawn(200, [](float x, float y) {
        // Body, neck and cap meet at y = 0.35 and 0.75 with one side of each limit inclusive, so
        // no row falls between them.
        bool body = y < 0.35f && y > -0.9f && std::abs(x) < 0.45f;
        bool neck = y >= 0.35f && y < 0.75f && std::abs(x) < 0.18f;
        bool cap = y >= 0.75f && y < 0.95f && std::abs(x) < 0.25f;
        if (cap) return Color(0.85f, 0.85f, 0.9f, 1);
        if (!body && !neck) return kClear;
        // The white band runs from y = -0.43 to -0.07, well below the neck, so only the body
        // carries it.
        return std::abs(y + 0.25f) < 0.18f ? Color::white : Color(0.15f, 0.55f, 1, 1);
    });
}

Text* Label(Transform* parent, const char* name, const std::string& text, int size, Vector2 at,
            Color color = Color::white, Vector2 box = {400, 70}, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = UiFactory::MakeLabel(name, parent, text, size, box, at, color);
    t->alignment = align;
    return t;
}

Text* Caption(Button* b) {
    // Relies on the button's text being a child named "Caption"; gives null if there is none or it
    // has no Text.
    Transform* t = b->transform()->Find("Caption");
    return t ? t->GetComponent<Text>() : nullptr;
}

// One reward line: its label on the left, what was done in the middle, its gold on the right.
struct Line {
    Text* label;
    Text* value;
    Text* gold;
    // Kept so that a caller can hide the whole line, or add to it, as the mission line does with
    // its icon.
    GameObject* row;
};
Line RewardLine(Transform* parent, const char* name, const std::string& label, float y) {
    // `y` places the row's centre. Rows are 80 high and the callers space them 85 apart, from 130
    // down to -125.
    RectTransform* row = UiFactory::MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 80}, {0, y});
    Line l;
    l.row = row->gameObject();
    l.label = Label(row, "Label", label, 46, {-330, 0}, kDim, {460, 70}, TextAnchor::MiddleLeft);
    l.value = Label(row, "Value", "0", 46, {90, 0}, Color::white, {360, 70}, TextAnchor::MiddleCenter);
    // The box is 300 wide around x = 450, so right-aligned amounts end at 600, the row's edge, and
    // line up from row to row.
    l.gold = Label(row, "Gold", "0", 50, {450, 0}, kGold, {300, 70}, TextAnchor::MiddleRight);
    return l;
}

void BuildLevelPanel(pupComplete* s, Transform* content) {
    RectTransform* panel = UiFactory::MakeRect("PopupLevelUp", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 110},
                                               {0, -305});
    auto* level = panel->gameObject()->AddComponent<PopupLevelUp>();
    Label(panel, "Caption", "LEVEL", 40, {-530, 0}, kDim, {160, 60});
    level->levelText = Label(panel, "Level", "1", 60, {-400, 0}, kAccent, {120, 80});
    // Two bars of the same width, one above the other: the tall one at y = 8 and a thin one at
    // -22.
    level->levelProcess = UiFactory::MakeSlider("Process", panel, {760, 26}, {60, 8}, kAccent);
    level->levelProcess2 = UiFactory::MakeSlider("Process2", panel, {760, 8}, {60, -22}, Color(1, 0.85f, 0.45f, 1));
    // Tracks a shade lighter than the panel, so an empty bar still reads as a bar.
    for (Slider* bar : {level->levelProcess.get(), level->levelProcess2.get()})
        bar->GetComponent<Image>()->color = Color(0.26f, 0.3f, 0.38f, 1);
    Image* badge = UiFactory::MakePanel("LevelUpBadge", panel, kAccent, {250, 90}, {530, 0});
    Label(badge->transform(), "Caption", "LEVEL UP", 30, {0, 20}, Color::white, {240, 42});
    level->levelTextAnim = Label(badge->transform(), "Level", "", 38, {0, -20}, Color::white, {240, 46});
    auto* pop = badge->gameObject()->AddComponent<UIScaleAnimBase>();
    pop->startScale = 3;
    pop->easeIn = Ease::OutBack;
    pop->timeIn = 0.3f;
    // Repeats the position the badge was created with; move both together.
    pop->startPos = {530, 0};
    level->levelAnim = pop;
    // Switched off only after its parts are in place, so the badge is absent until something turns
    // it on.
    badge->gameObject()->SetActive(false);
    s->popupLevelUp = level;
}

void BuildButtons(pupComplete* s, Transform* content) {
    Button* home = UiFactory::MakeButton("Home", content, "HOME", kButton, {-460, -430}, nullptr, kSecondary);
    Button* ad = UiFactory::MakeButton("WatchAds", content, "X3 COIN", kButton, {0, -430}, nullptr, kAd);
    Button* next = UiFactory::MakeButton("Next", content, "NEXT", kButton, {460, -430}, nullptr);
    s->homeBtn = home;
    s->watchAdsBtn = ad;
    s->nextBtn = next;
    // This is the ad button's entire caption, so text written to it replaces "X3 COIN", not just
    // the number.
    s->scaleNumber = Caption(ad);
    if (Text* caption = Caption(next)) {
        // Shifts the caption right to make room for the picture at the button's left. Without a
        // caption, nextBtnText is left as it was.
        caption->rectTransform()->SetAnchoredPosition({30, 0});
        s->nextBtnText = caption;
    }
    // Both pictures are made now, so the button can change between Next and Replay by swapping the
    // sprite of nextBtnImage, which starts as the arrow.
    s->nextSprite = Arrow();
    s->replaySpite = Ring();
    Image* face = UiFactory::MakePanel("Face", next->transform(), Color::white, {56, 56}, {-140, 0});
    face->sprite = s->nextSprite;
    // The picture lies on top of the button and must not take the touches meant for it.
    face->raycastTarget = false;
    s->nextBtnImage = face;
}

void BuildGiftBox(pupComplete* s, Transform* root) {
    Image* frame = UiFactory::MakePanel("UIGiftBox", root, kFrame, {1000, 720}, {0, 0});
    auto* box = frame->gameObject()->AddComponent<UIGiftBox>();
    box->offsetIn = {0, 0};
    box->easeIn = Ease::OutBack;
    box->timeIn = 0.4f;
    Label(frame->transform(), "Caption", "GIFT BOX", 72, {0, 270}, kAccent, {900, 100});

    Image* progress = UiFactory::MakePanel("Process", frame->transform(), Color(0.05f, 0.06f, 0.09f, 1), {640, 150},
                                           {0, 20});
    // The fill, the number and the hint are children of this panel, so moving or hiding it takes
    // them along.
    box->processTransform = progress->transform();
    box->boxFill = UiFactory::MakeBar("Fill", progress->transform(), {600, 110}, {0, 0}, Color(0.55f, 0.35f, 0.95f, 1));
    box->processText = Label(progress->transform(), "Number", "0", 72, {0, 0}, Color::white, {600, 110});
    Label(progress->transform(), "Hint", "Finish races to fill the box", 40, {0, -170}, kDim, {900, 60});

    box->itemSprite = GiftPicture();
    box->nitroSprite = NitroPicture();
    // Shares the middle of the frame with the progress panel: this spans y from -30 to 170, the
    // panel from -55 to 95. Moving one changes how they overlap.
    Image* gift = UiFactory::MakePanel("Gift", frame->transform(), Color::white, {200, 200}, {0, 70});
    gift->sprite = box->itemSprite;
    gift->raycastTarget = false;
    box->giftImage = gift;
    box->giftNameText = Label(frame->transform(), "GiftName", "", 52, {0, -85}, Color::white, {900, 70});

    RectTransform* group = UiFactory::MakeRect("Buttons", frame->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 140},
                                               {0, -240});
    // The animation sits on the group, so both buttons travel together and keep their spacing.
    auto* groupAnim = group->gameObject()->AddComponent<UIAnimBase>();
    groupAnim->offsetIn = {0, -60};
    groupAnim->easeIn = Ease::OutBack;
    groupAnim->timeIn = 0.35f;
    box->btnGroupAnim = groupAnim;
    box->nothanksBtn = UiFactory::MakeButton("NoThanks", group, "NO THANKS", {380, 120}, {-210, 0}, nullptr, kSecondary);
    box->claimBtn = UiFactory::MakeButton("Claim", group, "CLAIM", {380, 120}, {210, 0}, nullptr, kAd);
    frame->gameObject()->SetActive(false);
    s->uIGiftBox = box;
}

} // namespace

// `ui` must not be null, as it is written to at the end without a check.
pupComplete* Build(UIManager* ui, Transform* canvas) {
    RectTransform* rt = UiFactory::MakeFull("pupComplete", canvas);
    rt->gameObject()->AddComponent<Image>()->color = kPanel;
    auto* s = rt->gameObject()->AddComponent<pupComplete>();

    // Holds the results apart from the gift box, which hangs from the root instead. Switching
    // Content off therefore leaves the gift box usable.
    RectTransform* content = UiFactory::MakeFull("Content", rt);
    s->content = content->gameObject();

    Text* title = Label(content, "Title", "", 110, {0, 400}, kAccent, {1700, 150});
    auto* pop = title->gameObject()->AddComponent<UIScaleAnimBase>();
    pop->startScale = 2.5f;
    pop->easeIn = Ease::OutBack;
    pop->timeIn = 0.35f;
    // The same point the title label was created at; change the two together.
    pop->startPos = {0, 400};
    s->titleTextAnim = title;
    s->animTransform = pop;
    // Gold for a win and grey for a loss, both made ahead so that a result only has to choose one.
    s->dualWinSprite = Cup(kGold);
    s->dualFailSprite = Cup(Color(0.55f, 0.58f, 0.65f, 1));
    Image* cup = UiFactory::MakePanel("DualCup", content, Color::white, {150, 150}, {-760, 400});
    cup->raycastTarget = false;
    s->dualCupImage = cup;

    s->resultTitleText = Label(content, "Headline", "", 44, {0, 280}, kDim, {900, 60});
    // A child of the headline, 65 below it, so it moves and hides with it.
    s->resultInforText = Label(s->resultTitleText->transform(), "Value", "", 72, {0, -65}, Color::white, {900, 90});

    s->goldSprite = Coin(kGold);
    s->diamondSprite = Diamond();
    Line first = RewardLine(content, "Line1", "Mission", 130);
    s->line1Text = first.label;
    s->missionGold = first.gold;
    // This line has no middle figure, so its value label is hidden and not passed to the screen.
    first.value->gameObject()->SetActive(false);
    // Moves the label 40 to the right of its usual place: its text now starts at -520, clear of
    // the icon, which ends at -533.
    first.label->rectTransform()->SetAnchoredPosition({-290, 0});
    Image* icon = UiFactory::MakePanel("Icon", first.row->transform(), Color::white, {54, 54}, {-560, 0});
    icon->sprite = s->goldSprite;
    s->line1Image = icon;
    Line distance = RewardLine(content, "Distance", "Distance", 45);
    s->distanceText = distance.value;
    s->distanceGoldText = distance.gold;
    Line time = RewardLine(content, "TimeGroup", "Time remaining", -40);
    // The row itself is handed over as well as its texts, so the time line can be hidden as a
    // whole.
    s->timeGroup = time.row;
    s->line3Text = time.label;
    s->timeRemain = time.value;
    s->timeGold = time.gold;
    Line points = RewardLine(content, "Points", "Points", -125);
    s->point = points.value;
    s->pointGold = points.gold;
    // Lies along the lower edge of the Points row, -125 - 40 = -165, and separates the lines from
    // the total.
    UiFactory::MakePanel("Rule", content, Color(1, 1, 1, 0.25f), {1200, 4}, {0, -165});
    Label(content, "TotalLabel", "TOTAL", 54, {-330, -210}, Color::white, {460, 80}, TextAnchor::MiddleLeft);
    s->toltalGold = Label(content, "Total", "0", 72, {450, -210}, Color(0, 1, 0, 1), {400, 84}, TextAnchor::MiddleRight);

    BuildLevelPanel(s, content);
    BuildButtons(s, content);
    // Built last and under the root, which makes it a later sibling of Content, so it is drawn
    // over the results.
    BuildGiftBox(s, rt);

    // The screen is hidden before the UI manager receives it, so whoever opens it has to activate
    // it.
    rt->gameObject()->SetActive(false);
    ui->Complete = s;
    return s;
}

} // namespace CompleteScreenBuilder
