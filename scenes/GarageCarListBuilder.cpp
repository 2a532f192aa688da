/*
 * Builds the garage screen's car strip, stats panel and upgrade panel as UI objects under a given
 * root, and stores the references the screen needs in pupGarage. Each builder adds the controlling
 * component (CarInfor, CarGarage or Upgrade) to its own panel, then creates the child widgets and
 * hands them over through that component's fields. Stars, padlocks and discs are not loaded but
 * drawn pixel by pixel through Shape. BuildUpgrade copies the garage's goldSprite into its price
 * buttons, so that sprite has to be set before the call.
 */
#include "scenes/GarageCarListBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/CarGarage.h"
#include "garage/CarInfor.h"
#include "garage/UISelectCar.h"
#include "garage/UIUpgradeItem.h"
#include "garage/Upgrade.h"
#include "garage/pupGarage.h"
#include "scenes/UiFactory.h"
#include "sdk/localization/LocalizedText.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace GarageCarListBuilder {
namespace {

const Color kStrip(0.06f, 0.07f, 0.10f, 0.82f);
const Color kCard(0.09f, 0.11f, 0.16f, 0.88f);
const Color kCell(0.16f, 0.18f, 0.25f, 1);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);
const Color kMuted(0.72f, 0.75f, 0.82f, 1);

// A square picture drawn by a coverage function of the point (-1..1 each way, y up).
SpritePtr Shape(int n, Color fill, const std::function<bool(float, float)>& inside) {
    // Four bytes per pixel in RGBA order, rows packed without padding; n is widened to size_t
    // before the multiplications.
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // 4 samples per pixel for smooth edges.
            int hits = 0;
            // The samples sit at one and three quarters of the pixel on both axes: s % 2 picks the
            // column, s / 2 the row. With n = 48, pixel 0 and sample 0 give u = 0.25 / 48 * 2 - 1,
            // about -0.99.
            for (int s = 0; s < 4; ++s) {
                float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / n * 2 - 1;
                // Flipped, since pixel rows run downwards while the coverage functions take y
                // upwards.
                float v = 1 - (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / n * 2;
                hits += inside(u, v) ? 1 : 0;
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            // The colour is written even where nothing is covered; only alpha carries the outline,
            // so filtering at the edge does not blend in black.
            p[0] = static_cast<uint8_t>(fill.r * 255);
            p[1] = static_cast<uint8_t>(fill.g * 255);
            p[2] = static_cast<uint8_t>(fill.b * 255);
            // Multiplied before dividing to keep the intermediate steps in integer maths: 1 hit
            // gives 63, 2 give 127, 4 give 255.
            p[3] = static_cast<uint8_t>(hits * 255 / 4);
        }
    return Sprite::Create(Texture::FromPixels(n, n, px));
}

bool InStar(float x, float y) {
    // Ten corners, outer and inner by turns from the top point; even-odd crossing test.
    constexpr float kPi = 3.14159265f;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart. Even ones lie on the outer radius and odd ones on the
        // inner, which makes five points.
        float r = i % 2 ? 0.42f : 0.98f, a = static_cast<float>(i) * kPi / 5;
        px[i] = r * std::sin(a);
        // Lowered a little because a star reaches higher than it hangs: the top point ends at 0.92
        // and the two bottom points near -0.85, all inside the picture.
        py[i] = r * std::cos(a) - 0.06f;
    }
    bool in = false;
    // An edge counts only if its ends lie on different sides of y, so the divisor py[j] - py[i] is
    // never zero here. j trails i by one and starts at 9 to close the outline.
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
    return in;
}

bool InPadlock(float x, float y) {
    bool body = std::fabs(x) <= 0.7f && y >= -0.9f && y <= 0.1f;
    // Distance from (0, 0.1), the middle of the body's top edge, so the shackle grows straight out
    // of the body.
    float r = std::sqrt(x * x + (y - 0.1f) * (y - 0.1f));
    // The upper half of a ring 0.22 thick; its top reaches y = 0.65.
    bool shackle = y >= 0.1f && r <= 0.55f && r >= 0.33f;
    return body || shackle;
}

// The radius is about 0.95 rather than 1, which leaves a thin margin for the smoothed edge.
bool InDisc(float x, float y) { return x * x + y * y <= 0.9f; }

// Hands back the same text, so a label can be made, aligned and stored in one expression.
Text* Aligned(Text* t, TextAnchor a) {
    t->alignment = a;
    return t;
}

// A stat bar: a track and a fill the slider sizes, the fill the first child of the
// slider's second child, as the stats panel reads it. Display only.
Slider* StatSlider(const std::string& name, Transform* parent, Vector2 size, Vector2 at) {
    Image* bg = MakePanel(name, parent, Color(0.1f, 0.1f, 0.12f, 0.9f), size, at);
    auto* slider = bg->gameObject()->AddComponent<Slider>();
    // Has to be created before the fill area: this makes the fill area the second child, and
    // swapping the two would break the lookup by child index.
    MakePanel("Background", bg->transform(), Color(0.2f, 0.22f, 0.28f, 1), size);
    RectTransform* area = UiFactory::MakeFull("Fill Area", bg->transform());
    RectTransform* fill = UiFactory::MakeFull("Fill", area);
    fill->gameObject()->AddComponent<Image>();
    slider->fillRect = fill;
    slider->SetInteractable(false);
    slider->SetValue(0);
    return slider;
}

} // namespace

void BuildCarInfor(pupGarage* g, Transform* root) {
    Image* bg = MakePanel("CarInfor", root, kCard, {440, 470}, {740, 80});
    Transform* t = bg->transform();
    auto* info = bg->gameObject()->AddComponent<CarInfor>();
    info->name = MakeLabel("Name", t, "", 50, {400, 64}, {0, 190});
    info->rank = MakeLabel("Class", t, "", 30, {400, 44}, {0, 135}, kMuted);
    // Both star pictures are made once here and kept on the panel, so the rank display can swap
    // sprites without drawing them again.
    info->goldStar = Shape(48, Color(1.0f, 0.8f, 0.15f), InStar);
    info->silverStar = Shape(48, Color(0.42f, 0.45f, 0.52f), InStar);
    GameObject* stars = UiFactory::MakeRect("Star", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 48}, {0, 85})->gameObject();
    for (int i = 0; i < 5; ++i) {
        // Centres run from -100 to 100 in steps of 50, leaving 6 units between the 44-unit stars.
        // All five start silver.
        Image* star = MakePanel("Star" + std::to_string(i + 1), stars->transform(), Color::white, {44, 44},
                                {static_cast<float>(i - 2) * 50, 0});
        star->sprite = info->silverStar;
    }
    info->Star = stars;

    // Pointers to members let one loop fill different CarInfor fields; a new stat needs a text
    // field, a slider field and a line in the table below.
    struct Row {
        const char* label;
        Ref<Text> CarInfor::*text;
        Ref<Slider> CarInfor::*slider;
    };
    const Row rows[] = {{"SPEED", &CarInfor::speed, &CarInfor::speedSlider},
                        {"ACCEL", &CarInfor::accel, &CarInfor::accelSlider},
                        {"HANDLING", &CarInfor::handling, &CarInfor::handLingSlider},
                        {"NITRO", &CarInfor::nitro, &CarInfor::nitroSlider}};
    float y = 20;
    for (const Row& r : rows) {
        // The label doubles as object name and localization key, giving "SPEEDLabel" and
        // "stats.SPEED"; rewording it here also changes the key.
        Aligned(Localize(MakeLabel(std::string(r.label) + "Label", t, r.label, 24, {140, 40}, {-130, y + 14}, kMuted),
                         std::string("stats.") + r.label),
                TextAnchor::MiddleLeft);
        info->*r.text = Aligned(MakeLabel(std::string(r.label) + "Value", t, "0.0", 28, {120, 40}, {140, y + 14}),
                                TextAnchor::MiddleRight);
        info->*r.slider = StatSlider(std::string(r.label) + "Slider", t, {340, 14}, {0, y - 14});
        // Rows are centred on y = 20, -42, -104 and -166, with the texts 14 above and the bar 14
        // below each centre.
        y -= 62;
    }
    Image* rent = MakePanel("RentGroup", t, Color(0.16f, 0.42f, 0.85f, 0.9f), {400, 44}, {0, -205});
    Aligned(Localize(MakeLabel("Rented", rent->transform(), "RENTED", 26, {180, 40}, {-100, 0}), "garage.rented"), TextAnchor::MiddleLeft);
    info->rentCount = Aligned(MakeLabel("RentCount", rent->transform(), "", 26, {180, 40}, {100, 0}), TextAnchor::MiddleRight);
    info->rentGroup = rent->gameObject();
    // Hidden from the start, so a car that is not rented shows no rent line.
    rent->gameObject()->SetActive(false);
    g->carInfor = info;
}

void BuildCarList(pupGarage* g, Transform* root) {
    Image* strip = MakePanel("CarList", root, kStrip, {1100, 150}, {-80, -455});
    // The strip object carries the list and the scroll view together, so listCar and carList both
    // refer to this one object.
    auto* list = strip->gameObject()->AddComponent<CarGarage>();
    list->listCar = strip->gameObject();
    g->carList = strip->transform();
    g->carGarage = list;

    RectTransform* view = UiFactory::MakeFull("Viewport", strip->transform());
    auto* viewImage = view->gameObject()->AddComponent<Image>();
    viewImage->color = Color(0, 0, 0, 0.01f);  // catches drags between the cells
    // Clips the cells to the strip without drawing the mask's own picture.
    view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    auto* scroll = strip->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->viewport = view;
    // Anchored and pivoted at the left edge with zero width, so the row starts at the strip's left
    // end and grows to the right as cells are added.
    RectTransform* content = UiFactory::MakeRect("Content", view, {0, 0.5f}, {0, 0.5f}, {0, 140}, {0, 0});
    content->SetPivot({0, 0.5f});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12;
    // The 5 units above and below a 130-unit cell add up to the content height of 140.
    row->padding = {12, 12, 5, 5};
    row->childAlignment = TextAnchor::MiddleLeft;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // The width follows the cells: six cars need 24 + 6 * 190 + 5 * 12 = 1224 units, more than the
    // 1100-unit strip, so the row scrolls; five need 1022 and fit.
    content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    list->scrollRect = scroll;
    list->viewport = view;
    list->contentPanel = content;
    list->Content = content;

    // The cell template: kept inactive beside the list, copied once per car.
    Image* cellBg = MakePanel("CarCell", strip->transform(), Color(0, 0, 0, 0.01f), {190, 130});
    auto* layout = cellBg->gameObject()->AddComponent<LayoutElement>();
    // The layout group reads the cell size from here; keep it equal to the panel size above and to
    // both backgrounds below.
    layout->preferredWidth = 190;
    layout->preferredHeight = 130;
    auto* cell = cellBg->gameObject()->AddComponent<UISelectCar>();
    cell->selectCarBtn = cellBg->gameObject()->AddComponent<Button>();
    Transform* c = cellBg->transform();
    cell->bgDefault = MakePanel("BgDefault", c, kCell, {190, 130})->gameObject();
    Image* chosen = MakePanel("BgChoose", c, kAccent, {190, 130});
    // Leaves 6 units of the accent colour showing on every side, which forms the selection frame.
    MakePanel("Inner", chosen->transform(), Color(0.24f, 0.2f, 0.16f, 1), {178, 118});
    cell->bgChoose = chosen->gameObject();
    chosen->gameObject()->SetActive(false);
    cell->CarThumb = MakePanel("Thumb", c, Color::white, {180, 90}, {0, 4});
    Image* lock = MakePanel("Lock", c, Color::white, {40, 40}, {68, -42});
    lock->sprite = Shape(40, Color(0.85f, 0.87f, 0.92f), InPadlock);
    cell->carLock = lock->gameObject();
    cellBg->gameObject()->SetActive(false);
    list->Item = cell;
}

void BuildUpgrade(pupGarage* g, Transform* root) {
    // Parked below the bottom edge of a 4:3 window too (whose canvas is 1440 units tall)
    // until the garage docks it.
    Image* up = MakePanel("UiUpgrate", root, kCard, {1100, 170}, {-80, -900});
    auto* panel = up->gameObject()->AddComponent<Upgrade>();
    g->UiUpgrate = up->gameObject();
    g->upgrade = panel;
    // The colour ties a row together: icon, extra value and level bar all use it.
    struct RowSpec {
        const char* title;
        Color colour;
        Ref<UIUpgradeItem> Upgrade::*row;
    };
    const RowSpec rows[] = {{"SPEED", Color(0.95f, 0.35f, 0.3f), &Upgrade::speedUpgrade},
                            {"ACCEL", Color(0.3f, 0.8f, 0.4f), &Upgrade::accelUpgrade},
                            {"HANDLING", Color(0.35f, 0.6f, 1.0f), &Upgrade::handlingUpgrade},
                            {"NITRO", Color(0.75f, 0.45f, 1.0f), &Upgrade::nitroUpgrade}};
    float x = -405;
    for (const RowSpec& r : rows) {
        Image* bg = MakePanel(std::string(r.title) + "Row", up->transform(), kCell, {260, 156}, {x, 0});
        Transform* t = bg->transform();
        auto* item = bg->gameObject()->AddComponent<UIUpgradeItem>();
        Image* icon = MakePanel("Icon", t, Color::white, {36, 36}, {-104, 50});
        icon->sprite = Shape(36, r.colour, InDisc);
        item->upgradeIcon = icon;
        Aligned(Localize(MakeLabel("Title", t, r.title, 22, {120, 40}, {-20, 50}), std::string("stats.") + r.title), TextAnchor::MiddleLeft);
        item->valueExtra = Aligned(MakeLabel("Value", t, "", 22, {76, 40}, {86, 50}, r.colour), TextAnchor::MiddleRight);
        item->process = UiFactory::MakeBar("Level", t, {230, 14}, {0, 16}, r.colour);
        // No click action is attached here; the button is handed to the row component instead.
        Button* buy = UiFactory::MakeButton("Buy", t, "", {230, 62}, {0, -38}, nullptr, Color(0.18f, 0.72f, 0.32f, 1));
        item->m_button = buy;
        Image* coin = MakePanel("Coin", buy->transform(), Color::white, {40, 40}, {-60, 0});
        coin->sprite = g->goldSprite;
        item->goldIcon = coin->gameObject();
        item->priceText = MakeLabel("Price", buy->transform(), "", 34, {150, 60}, {25, 0});
        (panel->*r.row) = item;
        // Rows are 260 wide with a gap of 10; centres at -405, -135, 135 and 405 put the outer
        // edges at 535, within the panel's half width of 550.
        x += 270;
    }
}

} // namespace GarageCarListBuilder
