/*
 * The garage's shop interface is built under a given root and stored in the garage popup. Five
 * shops come from one panel template, each with a heading, a horizontally scrolling row and a
 * hidden cell that serves as the pattern for its items; a power readout and a plate number field
 * follow. The panels start below their resting height, which is read from the popup's bottom
 * object, so that object should be set before the build. Shops are appended to the popup's list in
 * the order they are built, and running the build twice would add them twice.
 */
#include "scenes/ShopScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/BodyKitShop.h"
#include "garage/ColorShop.h"
#include "garage/InputNumber.h"
#include "garage/ItemThumbs.h"
#include "garage/PlateShop.h"
#include "garage/RimShop.h"
#include "garage/UIItemPower.h"
#include "garage/WheelShop.h"
#include "garage/pupGarage.h"
#include "scenes/UiFactory.h"

using namespace engine;
using UiFactory::MakeLabel;
using UiFactory::MakePanel;

namespace ShopScreenBuilder {
namespace {

const Color kPanel(0.09f, 0.11f, 0.16f, 0.9f);
const Color kCell(0.16f, 0.19f, 0.26f, 1);
const Color kAccent(1.0f, 0.62f, 0.12f, 1);

// The 150 unit cells leave 10 units of panel above and below.
constexpr Vector2 kPanelSize{1440, 170};
constexpr float kPanelX = -220;
constexpr float kWaitBelow = 420;  // canvas units under the bottom anchor while closed
constexpr float kCellSize = 150;

// The cell template: normal and selected backgrounds, the picture, the lock.
template <class Cell>
Cell* CellTemplate(Transform* parent) {
    // The root is clear and carries the button; what the player sees are its children, drawn in
    // the order normal background, selected background, picture, lock.
    Image* root = MakePanel("Item", parent, Color(0, 0, 0, 0), {kCellSize, kCellSize});
    auto* layout = root->gameObject()->AddComponent<LayoutElement>();
    layout->preferredWidth = kCellSize;
    layout->preferredHeight = kCellSize;
    auto* button = root->gameObject()->AddComponent<Button>();
    button->targetGraphic = root;
    Image* normal = MakePanel("BgDefault", root->transform(), kCell, {kCellSize, kCellSize});
    Image* chosen = MakePanel("BgChoose", root->transform(), kAccent, {kCellSize, kCellSize});
    // 12 units smaller than the cell, so the accent colour shows as a rim 6 wide around the
    // selected item.
    MakePanel("Inner", chosen->transform(), Color(0.22f, 0.2f, 0.18f, 1), {kCellSize - 12, kCellSize - 12});
    chosen->gameObject()->SetActive(false);
    Image* thumb = MakePanel("Thumb", root->transform(), Color::white, {118, 118});
    thumb->preserveAspect = true;
    thumb->raycastTarget = false;
    // Spans 28 to 72 on both axes, inside the cell's edge at 75, which puts it in the top right
    // corner.
    Image* lock = MakePanel("Lock", root->transform(), Color::white, {44, 44}, {50, 50});
    lock->sprite = ItemThumbs::Lock();
    lock->raycastTarget = false;

    // Cell may be any component with these four fields; the shops differ in the type but share the
    // look.
    auto* cell = root->gameObject()->AddComponent<Cell>();
    cell->iconItemThumb = thumb;
    cell->iconItemLock = lock->gameObject();
    cell->bgChoose = chosen->gameObject();
    cell->bgDefault = normal->gameObject();
    // The pattern itself stays hidden, so what is made from it has to be switched on.
    root->gameObject()->SetActive(false);
    return cell;
}

template <class Shop, class Cell>
Shop* ShopPanel(pupGarage* g, Transform* root, const char* name, const char* heading) {
    // With the fallback the panel's centre starts at -455 - 420 = -875 and the heading's top at
    // -734, well below the lower edge at -540 of the 1080 high canvas.
    float restY = g->bottom ? g->bottom->localPosition().y : -455;
    Image* panel = MakePanel(name, root, kPanel, kPanelSize, {kPanelX, restY - kWaitBelow});
    Transform* p = panel->transform();
    // The tab's left edge lines up with the panel's (-720 + 150 for its centre), and it stands on
    // the top edge: 85 + 28 = 113. As a child it moves along with the panel.
    Image* tab = MakePanel("Heading", p, kPanel, {300, 56}, {-kPanelSize.x / 2 + 150, kPanelSize.y / 2 + 28});
    MakeLabel("Text", tab->transform(), heading, 34, {290, 56}, {0, 0}, kAccent);

    RectTransform* scrollRt = UiFactory::MakeRect("Scroll", p, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  {kPanelSize.x - 30, kCellSize + 10});
    auto* scroll = scrollRt->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // Clamped stops the row at its ends without letting it be pulled past them.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform* view = UiFactory::MakeFull("Viewport", scrollRt);
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.01f);  // takes the drags
    // The mask needs the image for its shape but does not draw it.
    view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    RectTransform* content = UiFactory::MakeRect("Content", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kCellSize});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 14;
    row->padding = {6, 6, 0, 0};
    row->childAlignment = TextAnchor::MiddleLeft;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // The width follows the number of cells: eight need 8 * 150 + 7 * 14 + 12 = 1310 and fit the
    // 1410 wide view, nine need 1474 and scroll.
    content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    scroll->viewport = view;

    auto* shop = panel->gameObject()->AddComponent<Shop>();
    shop->scrollRect = scroll;
    shop->contentPanel = content;
    shop->viewport = view;
    shop->parentObj = panel->gameObject();
    // The pattern hangs under the panel, not under the row's content, so it is not counted among
    // the row's items.
    shop->Item = CellTemplate<Cell>(p);
    shop->Content = content;
    g->ListShop.emplace_back(shop);
    return shop;
}

void BuildItemPower(pupGarage* g, Transform* root) {
    RectTransform* line = UiFactory::MakeRect("ItemPower", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 96}, {740, -30});
    auto* power = line->gameObject()->AddComponent<UIItemPower>();
    Image* panel = MakePanel("Infor", line, kPanel, {420, 96});
    Image* icon = MakePanel("Icon", panel->transform(), Color::white, {72, 72}, {-160, 0});
    Text* value = MakeLabel("Value", panel->transform(), "", 36, {310, 80}, {45, 0});
    value->alignment = TextAnchor::MiddleLeft;
    // Text too long for the box runs on to the right instead of wrapping to a second line.
    value->horizontalOverflow = HorizontalWrapMode::Overflow;
    power->icon = icon;
    power->valueText = value;
    power->infor = panel->gameObject();
    // The icons are stored in exactly this order, so code that picks one by index depends on it.
    for (ExtraPowerType type : {ExtraPowerType::Speed, ExtraPowerType::Accel, ExtraPowerType::Nitro, ExtraPowerType::Hadling})
        power->powerIconList.push_back(ItemThumbs::Power(type));
    // Panel and line are both switched off, and the readout shows only when both are on again.
    panel->gameObject()->SetActive(false);
    line->gameObject()->SetActive(false);
    g->iItemPower = power;
}

void BuildPlateInput(pupGarage* g, Transform* root) {
    Image* panel = MakePanel("InputNumber", root, kPanel, {640, 100}, {-100, -290});
    auto* input = panel->gameObject()->AddComponent<InputNumber>();
    Text* label = MakeLabel("Title", panel->transform(), "PLATE NUMBER", 28, {270, 80}, {-175, 0}, kAccent);
    label->alignment = TextAnchor::MiddleLeft;
    // The notice has the same place and width as the field. The field is built after it and covers
    // it, so hiding inputObj is enough to reveal the notice.
    MakeLabel("Locked", panel->transform(), "Buy the plate to write on it", 26, {330, 80}, {140, 0},
              Color(0.7f, 0.72f, 0.8f, 1));
    Image* fieldBg = MakePanel("Field", panel->transform(), Color(0.96f, 0.96f, 0.92f, 1), {330, 72}, {140, 0});
    auto* field = fieldBg->gameObject()->AddComponent<InputField>();
    Text* typed = MakeLabel("Text", fieldBg->transform(), "", 44, {310, 64}, {0, 0}, Color(0.08f, 0.08f, 0.1f, 1));
    typed->supportRichText = false;  // the player's own text is never markup
    field->textComponent = typed;
    field->placeholder = MakeLabel("Hint", fieldBg->transform(), "YOUR NUMBER", 34, {310, 64}, {0, 0},
                                   Color(0.55f, 0.55f, 0.6f, 1));
    // The limit comes from the input component itself, so the field and the code that reads it
    // can't disagree.
    field->characterLimit = InputNumber::kMaxCharacters;
    // The listeners hold a weak handle, so an edit that arrives after the component is gone is
    // ignored. They drop the string they receive; the component has the field through userInput,
    // set below.
    Ref<InputNumber> ref(input);
    field->onValueChanged.AddPersistentListener([ref](const std::string&) {
        if (InputNumber* i = ref.get()) i->OnValueChange();
    });
    field->onEndEdit.AddPersistentListener([ref](const std::string&) {
        if (InputNumber* i = ref.get()) i->GetText();
    });
    input->userInput = field;
    input->inputObj = fieldBg->gameObject();
    panel->gameObject()->SetActive(false);
    g->inputNumber = input;
}

} // namespace

void Build(pupGarage* g, Transform* root) {
    // On an empty list the shops get the indexes 0 paint, 1 tyres, 2 rims, 3 body kits and 4
    // plates. Code that picks a shop by index relies on this order, so a new shop is best added at
    // the end.
    ShopPanel<ColorShop, UISelectColor>(g, root, "ColorShopPanel", "PAINT");
    ShopPanel<WheelShop, UISelectWheel>(g, root, "WheelShopPanel", "TYRES");
    ShopPanel<RimShop, UISelectRim>(g, root, "RimShopPanel", "RIMS");
    ShopPanel<BodyKitShop, UISelectBodyKit>(g, root, "BodyKitShopPanel", "BODY KITS");
    ShopPanel<PlateShop, UISelectPlate>(g, root, "PlateShopPanel", "PLATES");
    BuildItemPower(g, root);
    BuildPlateInput(g, root);
}

} // namespace ShopScreenBuilder
